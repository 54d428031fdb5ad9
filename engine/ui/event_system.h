#pragma once
// Pointer events for interface elements.
//
// Every frame, in the input phase right after the input is latched (so before any Update), the
// event system puts the canvases' layout in step, hit-tests the primary pointer
// (Input::mousePosition(), screen pixels, y up) and delivers:
//   enter / exit    when the topmost element under the pointer changes;
//   down            on the frame the button goes down, to the nearest object (the hit or one of its
//                   parents) with a down handler (or else a click handler): the "press target";
//   begin drag / drag / end drag to the nearest drag handler, once the pointer moved past
//                   dragThreshold pixels (at once for handlers that opt out of the threshold);
//   up              on the frame the button goes up, to the press target, wherever the pointer is;
//   click           after up, when the nearest click handler under the pointer is the press target.
// An event goes to every component on the chosen object that handles it, in component order.
//
// Hit-testing: active, enabled graphics with raycastTarget on active root canvases; canvases with
// a higher sortingOrder first, and inside a canvas later siblings (drawn above) before earlier
// ones. A CanvasGroup with blocksRaycasts off hides its subtree from hits; a non-interactable group
// still takes hits (its selectables just do not react).
//
// Processing runs whether or not the scene holds an EventSystem component; the component is how
// game code reaches the queries (EventSystem::current()).
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/vector.h"

namespace engine {

class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    int sortingOrder = 0;
    Vector2 screenPosition;
};

struct PointerEventData {
    Vector2 position;       // screen pixels, y up
    Vector2 delta;          // since the previous frame
    Vector2 pressPosition;  // where the button went down
    int button = 0;
    int clickCount = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    GameObject* pointerEnter = nullptr;     // topmost hit object
    GameObject* pointerPress = nullptr;     // press target
    GameObject* rawPointerPress = nullptr;  // what was hit at the press
    GameObject* pointerDrag = nullptr;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
// Called on the press, before any drag: may clear eventData.useDragThreshold to drag at once.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class EventSystem : public Behaviour {
public:
    // Pixels the pointer must move from the press before a drag begins.
    int pixelDragThreshold = 10;

    // The most recently enabled EventSystem component, or null.
    static EventSystem* current();

    // Whether the pointer is over an interface element (a raycast target), as of this frame.
    bool IsPointerOverGameObject() const;
    // Every raycast target under `screenPosition` (pixels, y up), topmost first.
    std::vector<RaycastResult> RaycastAll(const PointerEventData& eventData) const;
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;

    void OnEnable() override;
    void OnDisable() override;

    ENGINE_FIELDS_WITH_BASE(Behaviour, pixelDragThreshold)
};

// The same hit-test without an EventSystem component.
std::vector<RaycastResult> UIRaycastAll(Vector2 screenPosition);

namespace ui {
// The frame's pointer work; installed as a frame hook by RegisterEngineTypes().
void ProcessPointer();
// The pointer state the processing keeps between frames (for tests and tools).
const PointerEventData& CurrentPointer();
}  // namespace ui

}  // namespace engine
