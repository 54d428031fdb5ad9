/*
 * Turns pointer events and interactability into a tint on a graphic, with button clicks and slider
 * values built on top. The base pointer handlers record a flag and then let UpdateVisuals work the
 * state out afresh, so no state is stored that could go stale. Slider setters and drags meet in
 * Set, which clamps, stores, moves the fill and handle anchors and then notifies; a pointer
 * position first becomes a fraction of the track's rect.
 */
#include "engine/ui/selectable.h"

#include "engine/core/enabled_set.h"

#include <cmath>

#include "engine/ui/canvas.h"

namespace engine {

void Selectable::setInteractable(bool value) {
    interactable_ = value;
    UpdateVisuals();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::EffectOn(gameObject()).interactable;
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // Disabled outranks a held press. A press whose pointer has slid off shows as Normal and turns
    // Pressed again on return, since pointerDown_ stays set until release or disabling.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPressed()) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateVisuals() {
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic ? targetGraphic.get() : (gameObject() ? GetComponent<Graphic>() : nullptr);
    if (!g) return;
    Color c = colors.normalColor;
    if (isActiveAndEnabled()) {
        switch (currentSelectionState()) {
            case SelectionState::Normal: c = colors.normalColor; break;
            case SelectionState::Highlighted: c = colors.highlightedColor; break;
            case SelectionState::Pressed: c = colors.pressedColor; break;
            case SelectionState::Disabled: c = colors.disabledColor; break;
        }
        c = c * colors.colorMultiplier;
    } else {
        c = Color::white();  // a disabled control leaves its graphic as it is
    }
    g->tint = c;
}

void Selectable::Awake() { UpdateVisuals(); }
void Selectable::OnEnable() {
    EnabledSet<Selectable>::Add(this);
    UpdateVisuals();
}
void Selectable::OnDisable() {
    EnabledSet<Selectable>::Remove(this);
    // Dropped so that a control switched off under a held pointer does not come back pressed or
    // highlighted.
    pointerDown_ = false;
    pointerInside_ = false;
    UpdateVisuals();
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != 0) return;
    if (IsInteractable()) pointerDown_ = true;
    UpdateVisuals();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != 0) return;
    // Cleared without asking for interactability, so a press cannot stick when the control stopped
    // being interactable in the meantime.
    pointerDown_ = false;
    UpdateVisuals();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    UpdateVisuals();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    UpdateVisuals();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != 0) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

// ---- Slider ----

float Slider::ClampValue(float v) const {
    // NaN is unequal even to itself, so if let through, Set would take it for a change each time.
    if (std::isnan(v)) v = minValue_;
    v = Mathf::Clamp(v, minValue_, maxValue_);
    if (wholeNumbers_) v = Mathf::Round(v);
    return v;
}

float Slider::value() const { return wholeNumbers_ ? Mathf::Round(value_) : value_; }

void Slider::Set(float v, bool notify) {
    const float next = ClampValue(v);
    if (next == value_) {
        // The range may have changed though the value did not: value 5 on 0 to 10 fills half, and
        // after the maximum becomes 20 it fills a quarter.
        UpdateFillAndHandle();
        return;
    }
    value_ = next;
    UpdateFillAndHandle();
    // Comes last, so listeners find the value and the anchors already updated.
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::setValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::setMinValue(float v) {
    minValue_ = v;
    // Pushes the other end along so the range does not invert: a minimum of 5 on 0 to 1 gives 5 to
    // 5, and the value becomes 5.
    if (maxValue_ < minValue_) maxValue_ = minValue_;
    Set(value_, true);
}
void Slider::setMaxValue(float v) {
    maxValue_ = v;
    if (minValue_ > maxValue_) minValue_ = maxValue_;
    Set(value_, true);
}
void Slider::setWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    return minValue_ == maxValue_ ? 0.0f : Mathf::InverseLerp(minValue_, maxValue_, value());
}
void Slider::setNormalizedValue(float v) { setValue(Mathf::Lerp(minValue_, maxValue_, v)); }

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Corrected without running onValueChanged, unlike in the setters.
    value_ = ClampValue(value_);
    UpdateFillAndHandle();
}

// At 0.3, LeftToRight fills 0 to 0.3, while RightToLeft fills 0.7 to 1 with the handle at 0.7. The
// anchors on the other axis are left as they were.
void Slider::UpdateFillAndHandle() {
    const float t = normalizedValue();
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo = fill->anchorMin(), hi = fill->anchorMax();
        if (reverse) {
            lo[axis] = 1 - t;
            hi[axis] = 1;
        } else {
            lo[axis] = 0;
            hi[axis] = t;
        }
        fill->setAnchorMin(lo);
        fill->setAnchorMax(hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
        lo[axis] = hi[axis] = reverse ? 1 - t : t;
        handle->setAnchorMin(lo);
        handle->setAnchorMax(hi);
    }
}

void Slider::SetFromPointer(const PointerEventData& eventData) {
    // The track is the fill's (or handle's) parent: the area the value spans.
    RectTransform* track = nullptr;
    if (fillRect && fillRect->parent()) track = dynamic_cast<RectTransform*>(fillRect->parent());
    if (!track && handleRect && handleRect->parent()) track = dynamic_cast<RectTransform*>(handleRect->parent());
    if (!track) track = dynamic_cast<RectTransform*>(transform());
    if (!track) return;
    const Rect r = track->rect();
    const Vector3 local = track->InverseTransformPoint({eventData.position.x, eventData.position.y, 0});
    const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    const float size = axis == 0 ? r.width : r.height;
    if (size <= 0) return;
    // The rect is relative to the pivot, hence the subtraction: a track 200 wide starting at -100
    // with the pointer at 50 gives 0.75, which RightToLeft turns into 0.25.
    float t = ((axis == 0 ? local.x : local.y) - (axis == 0 ? r.xMin() : r.yMin())) / size;
    t = Mathf::Clamp01(t);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    setNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    // The base does not report whether it took the press, so the conditions are checked here again
    // before the value jumps to the pointer.
    Selectable::OnPointerDown(eventData);
    if (eventData.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
    SetFromPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
    SetFromPointer(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

}  // namespace engine
