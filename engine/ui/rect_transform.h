#pragma once
// The transform of interface elements: a rectangle placed by anchors in its parent's rectangle.
//
// Units: inside a canvas, local units are canvas (reference) units; the root canvas's transform
// sits at the screen's centre scaled by the canvas scale factor, so world positions of interface
// elements are screen pixels (origin bottom-left, y up), the same space as Input::mousePosition().
//
// Layout (as in the usual engines): the anchors are fractions of the parent's rect; the element's
// size is (anchorMax - anchorMin) * parentSize + sizeDelta; anchoredPosition is the position of
// the pivot relative to the point between the anchors picked by the pivot.
//
// localPosition and anchoredPosition describe the same thing. Whichever was written last wins:
// code that sets localPosition / position (tweens, SetParent) moves anchoredPosition with it;
// otherwise anchoredPosition is kept and localPosition follows the parent's rect (a resized
// screen). The two are brought in step whenever the rect is asked for, and for every canvas at
// the start of each frame and before drawing.
#include "engine/core/game_object.h"
#include "engine/core/json_codec.h"
#include "engine/math/rect.h"

namespace engine {

class RectTransform : public Transform {
public:
    RectTransform() = default;
    RectTransform(const RectTransform& other) = default;

    Vector2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vector2 v);
    Vector2 pivot() const { return pivot_; }
    void setPivot(Vector2 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vector2 v);
    Vector2 anchoredPosition() const;
    void setAnchoredPosition(Vector2 v);
    // Sets sizeDelta so the size along an axis (0 = x, 1 = y) is `size`.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // In local units, relative to the pivot: x, y is the bottom-left corner (y up).
    Rect rect() const;
    // Corners in world space (screen pixels inside a canvas): bottom-left, top-left, top-right,
    // bottom-right.
    void GetWorldCorners(Vector3 out[4]) const;
    // Axis-aligned bounds of the world corners in screen pixels, y up.
    Rect WorldRect() const;
    // Whether a world point (screen pixels, y up) falls inside the rect, honouring rotation.
    bool ContainsWorldPoint(Vector2 p) const;

    // Brings localPosition and anchoredPosition in step, parents first.
    void Sync() const;

    template <class V_>
    void Reflect(V_& v_) {
        if constexpr (std::is_same_v<V_, JsonWriter>) Sync();
        Transform::Reflect(v_);
        v_("anchorMin", anchorMin_);
        v_("anchorMax", anchorMax_);
        v_("pivot", pivot_);
        v_("anchoredPosition", anchoredPosition_);
        v_("sizeDelta", sizeDelta_);
        // What was read is in step (or anchoredPosition wins for authored content without a
        // position); moves made after reading win over it.
        if constexpr (std::is_same_v<V_, JsonReader>) synced_ = localPosition();
    }

private:
    friend class Canvas;
    Rect LocalRect(const Rect& parentRect) const;
    Rect ParentRect() const;  // of a parent already in step; empty without a rect parent
    Vector2 AnchorReference(const Rect& parentRect) const;
    void ApplyAnchored() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    mutable Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    // localPosition as of the last Sync; a difference means someone moved the transform.
    mutable Vector3 synced_;
};

}  // namespace engine
