#pragma once
// Controls: the Selectable base (interactable flag, colour-tint transition), Button and Slider.
//
// The pointer handlers are virtual, so a derived control can add its own notifications around the
// base handling (call the base's handler from the override).
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace engine {

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1;

    ENGINE_FIELDS(normalColor, highlightedColor, pressedColor, disabledColor, colorMultiplier)
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None = 0, ColorTint = 1 };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic the transition tints; the Graphic on this object when unset.
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void setInteractable(bool value);
    // interactable and not switched off by a canvas group above.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPressed() const { return pointerDown_ && pointerInside_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Applies the transition for the current state (also run every frame by the event system, so
    // changes of interactable or of canvas groups show).
    void UpdateVisuals();

    template <class V_>
    void Reflect(V_& v_) {
        Behaviour::Reflect(v_);
        v_("interactable", interactable_);
        v_("transition", transition);
        v_("colors", colors);
        v_("targetGraphic", targetGraphic);
    }

private:
    bool interactable_ = true;
    bool pointerDown_ = false;
    bool pointerInside_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    using ButtonClickedEvent = UIEvent<>;
    ButtonClickedEvent onClick;

    // Runs onClick when the button is active and interactable.
    void OnPointerClick(PointerEventData& eventData) override;

    ENGINE_FIELDS_WITH_BASE(Selectable, onClick)
};

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    using SliderEvent = UIEvent<float>;

    // Its anchors are set to cover the part from the minimum to the value.
    Ref<RectTransform> fillRect;
    // Its anchors are set to the value's place.
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    SliderEvent onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void setMinValue(float v);
    void setMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool v);

    float value() const;
    // Clamped to the range (rounded, halves to even, with whole numbers); onValueChanged runs when
    // the value changes.
    void setValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float v);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnEnable() override;

    template <class V_>
    void Reflect(V_& v_) {
        Selectable::Reflect(v_);
        v_("fillRect", fillRect);
        v_("handleRect", handleRect);
        v_("direction", direction);
        v_("minValue", minValue_);
        v_("maxValue", maxValue_);
        v_("wholeNumbers", wholeNumbers_);
        v_("value", value_);
        v_("onValueChanged", onValueChanged);
        if constexpr (std::is_same_v<V_, JsonReader>) value_ = ClampValue(value_);
    }

private:
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateFillAndHandle();
    void SetFromPointer(const PointerEventData& eventData);

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

}  // namespace engine
