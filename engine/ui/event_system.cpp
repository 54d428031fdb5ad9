/*
 * Turns the mouse position and button 0 into enter, exit, press, drag and click calls on interface
 * objects. One shared state holds the event data passed to handlers and the object handles kept
 * between frames. Each frame refreshes the data from those handles, hit-tests, then handles enter
 * and exit, press, drag and release in that order, and updates the selectables last. Hits are
 * gathered in drawing order and reversed per canvas, so the front one is topmost. Handlers are
 * found by climbing from the hit object to the nearest parent that has a live one.
 */
#include "engine/ui/event_system.h"

#include "engine/core/enabled_set.h"

#include <algorithm>

#include "engine/core/reset.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine {

namespace {

struct State {
    PointerEventData data;
    Vector2 lastPosition;
    bool seen = false;  // lastPosition is valid
    // rawPress is the object that was hit, while press and drag are the objects found to handle
    // it, which may be its parents.
    Ref<GameObject> enter, press, rawPress, drag;
    std::vector<Ref<EventSystem>> systems;  // enabled, oldest first
};
// Built on first use, so it does not depend on the order in which static objects are initialised.
State& S() {
    static State s;
    return s;
}
// Replacing the whole state also drops the hover, a press or drag in progress and the list of
// enabled systems.
const ResetHook reset([] { S() = State{}; });

template <class H>
std::vector<H*> HandlersOn(GameObject* go) {
    std::vector<H*> out;
    if (!go || !go->activeInHierarchy()) return out;
    for (auto& c : go->components()) {
        auto* h = dynamic_cast<H*>(c.get());
        if (!h) continue;
        // A Behaviour must be active and enabled to receive events; a component that is not a
        // Behaviour only needs an active object.
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
        out.push_back(h);
    }
    return out;
}

// The nearest object from `go` upward with a live handler of H.
template <class H>
GameObject* HandlerObject(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (!HandlersOn<H>(t->gameObject()).empty()) return t->gameObject();
    return nullptr;
}

template <class H, class Fn>
bool Execute(GameObject* go, Fn fn) {
    // The list is gathered before the first call, so a handler that adds components does not
    // disturb the loop.
    const auto handlers = HandlersOn<H>(go);
    for (H* h : handlers) {
        auto* c = dynamic_cast<Component*>(h);
        World::Guard("pointer event", c, [&] { fn(*h); });
    }
    return !handlers.empty();
}

template <class H, class Fn>
GameObject* ExecuteHierarchy(GameObject* go, Fn fn) {
    GameObject* target = HandlerObject<H>(go);
    if (target) Execute<H>(target, fn);
    return target;
}

// Top down, carrying whether the canvas groups above let hits through.
void CollectHits(Transform* t, Vector2 p, int sortingOrder, bool blocksAbove, std::vector<RaycastResult>& out) {
    GameObject* go = t->gameObject();
    // Checking activeSelf is enough, because the walk starts at an active root canvas and turns
    // back at the first inactive object.
    if (!go->activeSelf()) return;
    CanvasGroup::Effect own;
    const bool ignoreAbove = CanvasGroup::Combine(own, t);
    // A group that ignores its parents can let hits through again below one that hides them. The
    // walk therefore goes on into the children even when blocks is false.
    const bool blocks = own.blocksRaycasts && (ignoreAbove || blocksAbove);
    auto test = [&](Graphic* g) {
        if (g->enabled() && g->raycastTarget && blocks && g->Raycast(p)) out.push_back({go, g, sortingOrder, p});
    };
    if (const RectTransform* rt = RectTransform::Of(t)) {
        for (Graphic* g : rt->parts().graphics) test(g);
    } else {
        for (auto& c : go->components())
            if (auto* g = dynamic_cast<Graphic*>(c.get())) test(g);
    }
    for (Transform* child : t->children()) CollectHits(child, p, sortingOrder, blocks, out);
}

std::vector<GameObject*> Chain(GameObject* go) {
    std::vector<GameObject*> out;
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) out.push_back(t->gameObject());
    return out;
}

// Exit for the old chain's objects not under the new one, then enter for the new chain's others.
void HandleEnterExit(GameObject* over) {
    auto& s = S();
    GameObject* old = s.enter.get();
    if (old == over) return;
    // Moving from one child of a panel to another exits the first and enters the second; the panel
    // is in both chains and hears nothing. Exits run innermost first, enters outermost first.
    const auto oldChain = Chain(old), newChain = Chain(over);
    auto contains = [](const std::vector<GameObject*>& v, GameObject* g) { return std::find(v.begin(), v.end(), g) != v.end(); };
    for (GameObject* g : oldChain)
        if (!contains(newChain, g)) Execute<IPointerExitHandler>(g, [&](auto& h) { h.OnPointerExit(s.data); });
    // Set between the two loops, so exit handlers still see the old pointerEnter and enter
    // handlers see the new one.
    s.enter = over;
    s.data.pointerEnter = over;
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
        if (!contains(oldChain, *it)) Execute<IPointerEnterHandler>(*it, [&](auto& h) { h.OnPointerEnter(s.data); });
}

int DragThreshold() {
    EventSystem* es = EventSystem::current();
    return es ? es->pixelDragThreshold : 10;
}

}  // namespace

std::vector<RaycastResult> UIRaycastAll(Vector2 screenPosition) {
    // Layout is brought up to date first, so the rects tested match the current screen.
    Canvas::SyncAll();
    std::vector<RaycastResult> all;
    const auto canvases = Canvas::RootCanvasesInDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<RaycastResult> hits;  // in drawing order
        Transform* root = (*it)->transform();
        const GameObject* above = root->parent() ? root->parent()->gameObject() : nullptr;
        // A root canvas can still have parents that are not canvases, and groups on those apply
        // too. With no parent the effect keeps its defaults and hits pass.
        CollectHits(root, screenPosition, (*it)->sortingOrder, CanvasGroup::EffectOn(above).blocksRaycasts, hits);
        all.insert(all.end(), hits.rbegin(), hits.rend());
    }
    return all;
}

EventSystem* EventSystem::current() {
    auto& list = S().systems;
    std::erase_if(list, [](const Ref<EventSystem>& r) { return !r; });
    return list.empty() ? nullptr : list.back().get();
}

void EventSystem::OnEnable() {
    auto& list = S().systems;
    // Removing itself first moves a system that is enabled again to the end, rather than listing
    // it twice.
    std::erase_if(list, [this](const Ref<EventSystem>& r) { return !r || r.get() == this; });
    list.emplace_back(this);
}

void EventSystem::OnDisable() {
    std::erase_if(S().systems, [this](const Ref<EventSystem>& r) { return !r || r.get() == this; });
}

bool EventSystem::IsPointerOverGameObject() const {
    const Vector3 m = Input::mousePosition();
    // Each call runs a full hit-test instead of reusing the result from the frame's pointer work.
    return !UIRaycastAll({m.x, m.y}).empty();
}

std::vector<RaycastResult> EventSystem::RaycastAll(const PointerEventData& eventData) const {
    return UIRaycastAll(eventData.position);
}
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const { return UIRaycastAll(screenPosition); }

namespace ui {

const PointerEventData& CurrentPointer() { return S().data; }

void ProcessPointer() {
    auto& s = S();
    auto& d = s.data;
    const Vector3 m = Input::mousePosition();
    d.position = {m.x, m.y};
    // The first frame has no earlier position, and a zero delta keeps it from looking like a
    // movement.
    d.delta = s.seen ? d.position - s.lastPosition : Vector2::zero();
    s.lastPosition = d.position;
    s.seen = true;
    d.button = 0;
    // Raw pointers in the event data are refreshed from handles: a target may have been freed.
    d.pointerPress = s.press.get();
    d.rawPointerPress = s.rawPress.get();
    d.pointerDrag = s.drag.get();
    d.pointerEnter = s.enter.get();

    const auto hits = UIRaycastAll(d.position);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* over = d.pointerCurrentRaycast.gameObject;
    HandleEnterExit(over);

    if (Input::GetMouseButtonDown(0)) {
        d.pressPosition = d.position;
        d.eligibleForClick = true;
        d.dragging = false;
        d.useDragThreshold = true;
        d.pointerPressRaycast = d.pointerCurrentRaycast;
        GameObject* press =
            ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
        // Without a down handler in the chain, the nearest click handler becomes the press target,
        // so objects that only handle clicks still get them.
        if (!press) press = HandlerObject<IPointerClickHandler>(over);
        s.press = press;
        s.rawPress = over;
        s.drag = HandlerObject<IDragHandler>(over);
        d.pointerPress = press;
        d.rawPointerPress = over;
        d.pointerDrag = s.drag.get();
        // Runs before the drag step below, so a handler that clears useDragThreshold takes effect
        // on the first movement.
        if (GameObject* drag = s.drag.get())
            Execute<IInitializePotentialDragHandler>(drag, [&](auto& h) { h.OnInitializePotentialDrag(d); });
    }

    GameObject* drag = s.drag.get();
    // A pointer held still sends no drag calls, even in the middle of a drag.
    if (drag && Input::GetMouseButton(0) && d.delta != Vector2::zero()) {
        const float threshold = static_cast<float>(DragThreshold());
        // Squared lengths avoid a square root, and the limit itself counts: with a threshold of
        // 10, a move of (6, 8) gives 36 + 64 = 100 and starts the drag.
        if (!d.dragging && (!d.useDragThreshold || (d.position - d.pressPosition).sqrMagnitude() >= threshold * threshold)) {
            Execute<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(d); });
            d.dragging = true;
        }
        if (d.dragging) {
            // A drag away from the press target cancels its press: no click follows.
            if (GameObject* press = s.press.get(); press && press != drag) {
                Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(d); });
                s.press = nullptr;
                d.pointerPress = nullptr;
                d.eligibleForClick = false;
            }
            Execute<IDragHandler>(drag, [&](auto& h) { h.OnDrag(d); });
        }
    }

    if (Input::GetMouseButtonUp(0)) {
        GameObject* press = s.press.get();
        if (press) Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(d); });
        // Looked up under the pointer as it is now, so releasing over another click handler sends
        // up but no click.
        GameObject* clickTarget = HandlerObject<IPointerClickHandler>(over);
        if (press && press == clickTarget && d.eligibleForClick) {
            ++d.clickCount;
            Execute<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(d); });
        }
        // End drag is sent only if the drag really began, and comes after up and click.
        if (GameObject* dragged = s.drag.get(); dragged && d.dragging)
            Execute<IEndDragHandler>(dragged, [&](auto& h) { h.OnEndDrag(d); });
        // Cleared after the calls above, so the up, click and end drag handlers can still read the
        // press and drag data.
        s.press = s.rawPress = s.drag = nullptr;
        d.pointerPress = d.rawPointerPress = d.pointerDrag = nullptr;
        d.dragging = false;
        d.eligibleForClick = false;
    }

    // Comes last so that the selectables reflect what this frame's handlers changed.
    for (Selectable* sel : EnabledSet<Selectable>::Snapshot()) sel->UpdateVisuals();
}

}  // namespace ui

}  // namespace engine
