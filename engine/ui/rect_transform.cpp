/*
 * Works out where interface rectangles lie and keeps localPosition and anchoredPosition agreeing,
 * on demand, from const methods that write mutable state. Sync climbs the unbroken chain of rect
 * parents and settles them from the top down through SyncSelf; SyncHierarchy settles a whole
 * subtree in one walk. Stamps drawn from one shared counter tell a child whether its parent's rect
 * changed since its own layout. A parent has to be settled before its child, because SyncSelf
 * reads the parent's rect as it stands.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
Vector2 XY(const Vector3& v) { return {v.x, v.y}; }
}  // namespace

RectTransform::RectTransform() { ++generation_; }

// stamp_ stays 0 and dirty_ true in the copy, so its first sync lays it out; synced_ and moved_
// come along so that a move still unsynced in the source counts as one in the copy.
RectTransform::RectTransform(const RectTransform& other)
    : Transform(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      anchoredPosition_(other.anchoredPosition_),
      sizeDelta_(other.sizeDelta_),
      synced_(other.synced_),
      moved_(other.moved_) {
    ++generation_;
}

void RectTransform::Invalidate() const {
    dirty_ = true;
    ++generation_;
}

Rect RectTransform::LocalRect(const Rect& parentRect) const {
    const Vector2 size = Vector2::Scale(anchorMax_ - anchorMin_, parentRect.size()) + sizeDelta_;
    return Rect(-Vector2::Scale(pivot_, size), size);
}

// With anchors at 0.25 and 0.75 in a parent spanning -100 to 100, lo is -50 and hi is 50, so a
// pivot of 0.5 gives 0 and a pivot of 0 gives -50.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    const Vector2 lo = parentRect.min() + Vector2::Scale(anchorMin_, parentRect.size());
    const Vector2 hi = parentRect.min() + Vector2::Scale(anchorMax_, parentRect.size());
    return Lerp2(lo, hi, pivot_);
}

const RectTransform* RectTransform::NewParent() const {
    Transform* p = parent();
    parentId_ = p ? p->GetInstanceID() : 0;
    parentIsRect_ = Of(p) != nullptr;
    dirty_ = true;
    return parentIsRect_ ? static_cast<const RectTransform*>(p) : nullptr;
}

const RectTransform::Parts& RectTransform::FindParts() const {
    parts_ = Parts{};
    if (!gameObject()) return parts_;
    partsVersion_ = gameObject()->componentsVersion();
    // A component lands in one place at most, and the first canvas and scaler win over later ones.
    for (const auto& c : gameObject()->components()) {
        Component* raw = c.get();
        if (auto* g = dynamic_cast<Graphic*>(raw)) parts_.graphics.push_back(g);
        else if (auto* group = dynamic_cast<CanvasGroup*>(raw)) parts_.groups.push_back(group);
        else if (auto* canvas = dynamic_cast<Canvas*>(raw); canvas && !parts_.canvas) parts_.canvas = canvas;
        else if (auto* scaler = dynamic_cast<CanvasScaler*>(raw); scaler && !parts_.scaler) parts_.scaler = scaler;
    }
    return parts_;
}

void RectTransform::Sync() const {
    const RectTransform* p = RectParent();
    bool canvasAbove = false;
    if (p) {
        p->Sync();
        canvasAbove = p->canvasAtOrAbove_;
    } else {
        canvasAbove = CanvasAtOrAbove(parent());
    }
    SyncSelf(canvasAbove);
}

bool RectTransform::CanvasAtOrAbove(const Transform* t) {
    for (; t; t = t->parent()) {
        if (const RectTransform* rt = Of(t)) {
            if (rt->parts().canvas) return true;
        } else if (FindFinalComponent<Canvas>(*t->gameObject())) {
            return true;
        }
    }
    return false;
}

void RectTransform::SyncHierarchy() const {
    Sync();
    // Hidden parts are left alone while no rect anywhere changed since they were last brought in
    // step, for then theirs cannot have either.
    const bool hiddenToo = hiddenSyncedAt_ != generation_;
    SyncChildren(*this, canvasAtOrAbove_, hiddenToo);
    // Read again after the walk, since changed rects raise the counter themselves; keeping the
    // earlier number would send the next pass through hidden parts for nothing.
    if (hiddenToo) hiddenSyncedAt_ = generation_;
}

// Top down, so each transform finds its parent in step: one visit per transform. Below a rect that
// changed in this pass hidden parts are visited as well.
void RectTransform::SyncChildren(const Transform& t, bool canvasAbove, bool hiddenToo) {
    for (Transform* child : t.children()) {
        if (!hiddenToo && !child->gameObject()->activeSelf()) continue;
        if (const RectTransform* rt = Of(child)) {
            const std::uint64_t before = rt->stamp_;
            rt->SyncSelf(canvasAbove);
            SyncChildren(*rt, rt->canvasAtOrAbove_, hiddenToo || rt->stamp_ != before);
        } else {
            SyncChildren(*child, canvasAbove || FindFinalComponent<Canvas>(*child->gameObject()), hiddenToo);
        }
    }
}

void RectTransform::SyncSelf(bool canvasAbove) const {
    const RectTransform* p = RectParent();
    const Parts& own = parts();
    canvasAtOrAbove_ = canvasAbove || own.canvas;
    // Only the topmost canvas fills the screen; a nested one is laid out by its anchors like any
    // other rect.
    if (own.canvas && !canvasAbove) {
        PlaceOnScreen();
        return;
    }
    const std::uint64_t parentStamp = p ? p->stamp_ : 0;
    if (dirty_ || placed_ || parentStamp != parentStamp_) {
        const Rect parentRect = p ? p->rect_ : Rect{};
        const Rect r = LocalRect(parentRect);
        reference_ = AnchorReference(parentRect);
        // An unchanged rect keeps its stamp, so children are not laid out again when only the
        // position moved. A stamp of 0 means never laid out.
        if (stamp_ == 0 || placed_ || r != rect_) {
            rect_ = r;
            stamp_ = ++generation_;
        }
        parentStamp_ = parentStamp;
        dirty_ = placed_ = false;
    }
    Vector3 lp = localPosition();
    // A position that differs from the last sync was written since, so anchoredPosition follows:
    // with reference x 50, a move to 80 gives 30. Otherwise, if the reference shifts to 70,
    // localPosition.x becomes 100 and z stays.
    if (moved_ || lp != synced_) {
        anchoredPosition_ = XY(lp) - reference_;
    } else {
        lp.x = reference_.x + anchoredPosition_.x;
        lp.y = reference_.y + anchoredPosition_.y;
        const_cast<RectTransform*>(this)->setLocalPosition(lp);
    }
    synced_ = localPosition();
    moved_ = false;
}

// A root canvas covers the screen, scaled by its scaler; whatever was written to it is put back.
void RectTransform::PlaceOnScreen() const {
    // Runs on every sync of a root canvas, so a new screen size is picked up without a notice. At
    // 1920 by 1080 and scale 1.5 the size is 1280 by 720 and the rect starts at -640, -360.
    auto* self = const_cast<RectTransform*>(this);
    const CanvasScaler* scaler = parts_.scaler;
    const float s = scaler ? scaler->ScreenScale() : 1.0f;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    self->setLocalPosition({w * 0.5f, h * 0.5f, 0});
    self->setLocalRotation(Quaternion::identity());
    self->setLocalScale({s, s, 1});
    self->anchorMin_ = self->anchorMax_ = Vector2::zero();
    self->pivot_ = {0.5f, 0.5f};
    self->sizeDelta_ = {w / s, h / s};
    anchoredPosition_ = {w * 0.5f, h * 0.5f};
    synced_ = localPosition();
    moved_ = false;
    const Rect r = LocalRect(Rect{});
    if (stamp_ == 0 || !placed_ || r != rect_) {
        rect_ = r;
        stamp_ = ++generation_;
    }
    placed_ = true;
    dirty_ = false;
}

// After a change of anchors, pivot or anchoredPosition: the element goes where they put it.
void RectTransform::ApplyAnchored() const {
    Invalidate();
    Sync();
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(Vector2 v) {
    // Takes in a pending move before the write. Without it the sync in ApplyAnchored would see
    // localPosition differ from synced_ and overwrite v.
    Sync();
    anchoredPosition_ = v;
    ApplyAnchored();
}

// Anchors and pivot keep anchoredPosition, as content authors expect: the element moves with them.
void RectTransform::setAnchorMin(Vector2 v) {
    Sync();
    anchorMin_ = v;
    ApplyAnchored();
}
void RectTransform::setAnchorMax(Vector2 v) {
    Sync();
    anchorMax_ = v;
    ApplyAnchored();
}
void RectTransform::setPivot(Vector2 v) {
    Sync();
    pivot_ = v;
    ApplyAnchored();
}
void RectTransform::setSizeDelta(Vector2 v) {
    sizeDelta_ = v;
    // No sync is needed first: the anchor reference does not depend on sizeDelta, so a pending
    // move still resolves the same way later.
    Invalidate();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const RectTransform* p = RectParent();
    if (p) p->Sync();
    const Rect pr = p ? p->rect_ : Rect{};
    // Solves the size formula for sizeDelta: anchors 0 to 1 in a parent 200 wide and a wanted
    // width of 150 give -50.
    if (axis == 0) sizeDelta_.x = size - (anchorMax_.x - anchorMin_.x) * pr.width;
    else sizeDelta_.y = size - (anchorMax_.y - anchorMin_.y) * pr.height;
    Invalidate();
}

Rect RectTransform::rect() const {
    Sync();
    return rect_;
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    // Asked for first, because its sync can move localPosition, which TransformPoint builds on.
    const Rect r = rect();
    out[0] = TransformPoint({r.xMin(), r.yMin(), 0});
    out[1] = TransformPoint({r.xMin(), r.yMax(), 0});
    out[2] = TransformPoint({r.xMax(), r.yMax(), 0});
    out[3] = TransformPoint({r.xMax(), r.yMin(), 0});
}

Rect RectTransform::WorldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

bool RectTransform::ContainsWorldPoint(Vector2 p) const {
    const Rect r = rect();
    const Vector3 local = InverseTransformPoint({p.x, p.y, position().z});
    // Inclusive on every edge, so a tap on the shared edge of two buttons hits the upper one.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine
