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
// code that sets localPosition / position (tweens, SetParent keeping the world position) moves
// anchoredPosition with it; otherwise anchoredPosition is kept and localPosition follows the
// parent's rect (a resized screen). The two are brought in step whenever the rect is asked for,
// and for every canvas at the start of each frame and before drawing.
//
// The rect is kept between syncs and worked out again only when something it rests on changed:
// this transform's anchors, pivot or size, its parent (another object, or the parent's rect), or
// for a root canvas the screen and the scale. A sync of a transform whose layout still holds costs
// a few comparisons per ancestor. The frame's pass goes through the shown parts of each canvas, and
// through the hidden ones only after some rect transform was made, changed or moved to a new parent.
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/json_codec.h"
#include "engine/math/rect.h"

namespace engine {

class Canvas;
class CanvasGroup;
class CanvasScaler;
class Graphic;

// The first component of type T on `go`, for final classes: a type comparison per component, which
// costs a fraction of a dynamic_cast.
template <class T>
T* FindFinalComponent(const GameObject& go) {
    static_assert(std::is_final_v<T>);
    for (const auto& c : go.components())
        if (typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
    return nullptr;
}

class RectTransform final : public Transform {
public:
    RectTransform();
    // Copies what the layout is made from; the copy works its own layout out.
    RectTransform(const RectTransform& other);

    // `t` as a rect transform, or null (the class is final, so this is a type comparison).
    static RectTransform* Of(Transform* t) {
        return t && typeid(*t) == typeid(RectTransform) ? static_cast<RectTransform*>(t) : nullptr;
    }
    static const RectTransform* Of(const Transform* t) {
        return t && typeid(*t) == typeid(RectTransform) ? static_cast<const RectTransform*>(t) : nullptr;
    }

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
    // Whether `t` or an object above it carries a Canvas.
    static bool CanvasAtOrAbove(const Transform* t);
    // Sync of this transform and everything below it, in one pass from the top. Inactive parts are
    // passed over while no rect transform was made and no rect changed since the last pass that
    // went through them: their layout still holds (and any query of their rect syncs them).
    void SyncHierarchy() const;

    // The interface components on this object, in component order, for the walks over the
    // interface. Valid until a component is attached or taken off: not to be kept.
    struct Parts {
        Canvas* canvas = nullptr;
        CanvasScaler* scaler = nullptr;
        std::vector<Graphic*> graphics;
        std::vector<CanvasGroup*> groups;
    };
    const Parts& parts() const {
        const GameObject* go = gameObject();
        return go && partsVersion_ == go->componentsVersion() ? parts_ : FindParts();
    }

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
        if constexpr (std::is_same_v<V_, JsonReader>) {
            synced_ = localPosition();
            Invalidate();
        }
    }

protected:
    // Under a parent, whose rect may have changed since the last sync. (A fresh copy, still without
    // one, keeps the values it was made with.)
    void BeforeWorldPlacementKept() const override {
        if (parent()) Sync();
    }
    // The layout changed, also where the frame's pass goes through hidden parts only after a change.
    // A kept world position is a move even where it leaves localPosition as it was.
    void ParentChanged(bool worldPositionStays) override {
        if (worldPositionStays) moved_ = true;
        Invalidate();
    }

private:
    Rect LocalRect(const Rect& parentRect) const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    // The parent when it is a rect transform. Instance ids are never reused, so an unchanged id
    // is the same parent, of the same type.
    const RectTransform* RectParent() const {
        Transform* p = parent();
        if ((p ? p->GetInstanceID() : 0) != parentId_) return NewParent();
        return parentIsRect_ ? static_cast<const RectTransform*>(p) : nullptr;
    }
    const RectTransform* NewParent() const;
    const Parts& FindParts() const;
    // Something the rect is made from changed.
    void Invalidate() const;
    // Sync of this transform alone, its parent being in step already.
    void SyncSelf(bool canvasAbove) const;
    static void SyncChildren(const Transform& t, bool canvasAbove, bool hiddenToo);
    void PlaceOnScreen() const;
    void ApplyAnchored() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    mutable Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    // localPosition as of the last Sync; a difference means someone moved the transform.
    mutable Vector3 synced_;
    mutable bool moved_ = false;  // moved by SetParent keeping its world position, since the last Sync

    // The layout as of the last sync and what it was made from.
    mutable Rect rect_;
    mutable Vector2 reference_;       // AnchorReference in the parent's rect
    mutable std::uint64_t stamp_ = 0;  // new whenever rect_ changes
    mutable std::uint64_t parentStamp_ = 0;
    mutable int parentId_ = -1;  // instance id of the parent laid out under (0: none)
    mutable bool parentIsRect_ = false;
    mutable bool dirty_ = true;  // anchors, pivot or size changed since
    mutable bool canvasAtOrAbove_ = false;
    mutable bool placed_ = false;  // laid out as a root canvas
    mutable std::uint64_t partsVersion_ = 0;  // the object's componentsVersion parts_ was found at
    mutable Parts parts_;
    // generation_ as of the last pass through the inactive parts below (on a root canvas).
    mutable std::uint64_t hiddenSyncedAt_ = 0;
    // Moves on whenever a rect transform is made, one is told to change or moved, or a rect changes.
    static inline std::uint64_t generation_ = 0;
};

}  // namespace engine
