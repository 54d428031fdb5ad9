#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/ui/canvas.h"

namespace engine {

namespace {
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
Vector2 XY(const Vector3& v) { return {v.x, v.y}; }
}  // namespace

Rect RectTransform::ParentRect() const {
    auto* p = dynamic_cast<const RectTransform*>(parent());
    return p ? p->LocalRect(p->ParentRect()) : Rect{};
}

Rect RectTransform::LocalRect(const Rect& parentRect) const {
    const Vector2 size = Vector2::Scale(anchorMax_ - anchorMin_, parentRect.size()) + sizeDelta_;
    return Rect(-Vector2::Scale(pivot_, size), size);
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    const Vector2 lo = parentRect.min() + Vector2::Scale(anchorMin_, parentRect.size());
    const Vector2 hi = parentRect.min() + Vector2::Scale(anchorMax_, parentRect.size());
    return Lerp2(lo, hi, pivot_);
}

void RectTransform::Sync() const {
    auto* self = const_cast<RectTransform*>(this);
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) p->Sync();
    if (gameObject()) {
        if (auto* canvas = gameObject()->GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
            canvas->PlaceOnScreen(*self);
            return;
        }
    }
    const Vector2 ref = AnchorReference(ParentRect());
    Vector3 lp = localPosition();
    if (lp != synced_) {
        anchoredPosition_ = XY(lp) - ref;
    } else {
        lp.x = ref.x + anchoredPosition_.x;
        lp.y = ref.y + anchoredPosition_.y;
        self->setLocalPosition(lp);
    }
    synced_ = localPosition();
}

void RectTransform::ApplyAnchored() const {
    const Vector2 ref = AnchorReference(ParentRect());
    Vector3 lp = localPosition();
    lp.x = ref.x + anchoredPosition_.x;
    lp.y = ref.y + anchoredPosition_.y;
    const_cast<RectTransform*>(this)->setLocalPosition(lp);
    synced_ = localPosition();
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(Vector2 v) {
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
void RectTransform::setSizeDelta(Vector2 v) { sizeDelta_ = v; }

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const Rect pr = ParentRect();
    if (axis == 0) sizeDelta_.x = size - (anchorMax_.x - anchorMin_.x) * pr.width;
    else sizeDelta_.y = size - (anchorMax_.y - anchorMin_.y) * pr.height;
}

Rect RectTransform::rect() const {
    Sync();
    return LocalRect(ParentRect());
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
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
