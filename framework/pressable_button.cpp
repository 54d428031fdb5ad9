/*
 * Turns the pointer callbacks into a held flag that Update polls, which is how one press yields a
 * hover event on every update.
 */
#include "framework/pressable_button.h"

namespace Tavo::UI {

void Button::OnPointerDown(engine::PointerEventData& eventData) {
    isPointerDown = true;
    onPointerDown.Invoke();
    engine::Button::OnPointerDown(eventData);
}

void Button::OnPointerUp(engine::PointerEventData& eventData) {
    isPointerDown = false;
    onPointerUp.Invoke();
    engine::Button::OnPointerUp(eventData);
}

void Button::Update() {
    if (isPointerDown) onPointerHover.Invoke();
}

}  // namespace Tavo::UI
