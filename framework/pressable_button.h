#pragma once
// A button with press-and-hold notifications besides its click: onPointerDown when the pointer
// goes down on it, onPointerUp when it comes up, and onPointerHover every frame in between.
// The notifications go out for every press the interface delivers, interactable or not; the
// base button then applies its own rules (pressed look, click).
#include "engine/ui/selectable.h"

namespace Tavo::UI {

class Button : public engine::Button {
public:
    // True from a pointer-down on this button to the next pointer-up.
    bool isPointerDown = false;
    ButtonClickedEvent onPointerDown;
    ButtonClickedEvent onPointerUp;
    ButtonClickedEvent onPointerHover;

    ENGINE_FIELDS_WITH_BASE(engine::Button, isPointerDown, onPointerDown, onPointerUp, onPointerHover)

    // Flag first, own event second, base handling last: listeners see the flag already set and
    // the pressed look comes after them.
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void Update() override;
};

}  // namespace Tavo::UI
