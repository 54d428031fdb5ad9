/*
 * Plays the game from code by setting pointer state in InputFeed and then running frames, so the
 * game sees each change in a frame of its own. Press, MoveTo and Release are the basic steps, and
 * TapAt, Tap and Drag are built from them. All their frames pass through StepFrames, which also
 * calls the one shared observer.
 */
#include "app/scripted_input.h"

#include <utility>

#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "gameplay/board.h"

namespace app {

using engine::InputFeed;
using engine::Vector2;

namespace {
std::function<void()>& Observer() {
    // Created on first use, so setting an observer does not depend on the order in which files
    // initialise their globals.
    static std::function<void()> observer;
    return observer;
}
}  // namespace

std::function<void()> SetFrameObserver(std::function<void()> observer) {
    return std::exchange(Observer(), std::move(observer));
}

bool ShownWhole(const engine::GameObject* go) {
    if (!Shown(go)) return false;
    auto* rt = dynamic_cast<const engine::RectTransform*>(go->transform());
    if (!rt) return false;
    constexpr float kSlack = 1;
    const engine::Rect r = rt->WorldRect();
    return r.xMin() >= -kSlack && r.yMin() >= -kSlack && r.xMax() <= engine::Screen::width() + kSlack &&
           r.yMax() <= engine::Screen::height() + kSlack;
}

namespace {
void CollectOffScreen(const engine::Transform* t, const std::string& path, std::vector<std::string>& out) {
    const engine::GameObject* go = t->gameObject();
    // An inactive object hides its whole subtree, so the walk stops here.
    if (!go->activeSelf()) return;
    const auto* label = go->GetComponent<engine::TextLabel>();
    const bool counts = (go->GetComponent<engine::Selectable>() != nullptr) ||
                        (label && label->enabled() && !label->text.empty() && label->DrawColor().a > 0);
    // Transparency skips only this object; its children are still visited and judged by their own
    // effective alpha.
    if (counts && engine::CanvasGroup::EffectOn(go).alpha > 0 && !ShownWhole(go)) out.push_back(path);
    for (const engine::Transform* child : t->children())
        CollectOffScreen(child, path + "/" + child->gameObject()->name(), out);
}
}  // namespace

std::vector<std::string> ShownOffScreen() {
    // Canvases are synced before the walk starts reading rects.
    engine::Canvas::SyncAll();
    std::vector<std::string> out;
    for (engine::Canvas* c : engine::Canvas::RootCanvasesInDrawOrder())
        CollectOffScreen(c->transform(), c->gameObject()->name(), out);
    return out;
}

void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine::World::Step(kScriptFrame);
        if (Observer()) Observer()();
    }
}

bool ControlCenter(const engine::GameObject* control, Vector2& out) {
    if (!control) return false;
    auto* rt = dynamic_cast<const engine::RectTransform*>(control->transform());
    if (!rt) return false;
    out = rt->WorldRect().center();
    return true;
}

Vector2 ScreenOf(const engine::Vector3& world) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return {};
    const engine::Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

Vector2 CellPoint(const MergeController& board, int index) {
    GridCellController* c = board.cell(index);
    return c ? ScreenOf(c->transform()->position()) : Vector2{};
}

void Press(Vector2 p) {
    InputFeed::SetPointerPosition(p);
    // The position is set first, so the frame that sees the button go down already has the pointer
    // in place.
    InputFeed::SetMouseButton(0, true);
    StepFrames();
}

void MoveTo(Vector2 p) {
    InputFeed::SetPointerPosition(p);
    StepFrames();
}

void Release() {
    // The pointer stays where it last was, so the release lands on the last pressed or moved-to
    // point.
    InputFeed::SetMouseButton(0, false);
    StepFrames();
}

void TapAt(Vector2 p) {
    Press(p);
    Release();
}

bool Tap(const engine::GameObject* control) {
    Vector2 p;
    if (!control || !control->activeInHierarchy() || !ControlCenter(control, p)) return false;
    TapAt(p);
    return true;
}

void Drag(Vector2 from, Vector2 to, int moveFrames) {
    Press(from);
    // At least one move is needed: it avoids dividing by zero and makes sure the pointer reaches
    // `to`.
    if (moveFrames < 1) moveFrames = 1;
    for (int i = 1; i <= moveFrames; ++i) {
        // t ends at exactly 1. From x = 100 to 400 over 3 frames the pointer visits 200, 300 and
        // 400; with press and release the drag takes 5 frames.
        const float t = static_cast<float>(i) / static_cast<float>(moveFrames);
        MoveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    Release();
}

}  // namespace app
