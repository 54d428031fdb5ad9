/*
 * Wraps properties of transforms and fadeable objects in getter and setter lambdas and hands them
 * to the tween core. The lambdas hold weak references and check them on every call, and the target
 * is attached afterwards so that tweens can be found by object. Moves and scales share two
 * helpers, one for whole vectors and one for a single axis, which take the property as a pair of
 * member function pointers; rotation, shake and fade build their own lambdas. The two pointers of
 * a pair must name the same property in the same space.
 */
#include "engine/tween/shortcuts.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/reset.h"
#include "engine/math/random.h"

namespace engine {

namespace {

// The setters hold weak handles too: a tween never writes to a freed transform, whatever path reaches it.
Tween Vec3Tween(Transform* t, Vector3 end, float duration, Vector3 (Transform::*get)() const,
                void (Transform::*set)(const Vector3&)) {
    if (!t) return Tween();
    Ref<Transform> r(t);
    Tween tw = DOTween::To([r, get] { return r ? (r.get()->*get)() : Vector3(); },
                           [r, set](Vector3 v) {
                               if (r) (r.get()->*set)(v);
                           },
                           end, duration);
    return tw.SetTarget(t);
}

// One axis of a vector property; the other axes are read live, so other tweens may drive them.
Tween AxisTween(Transform* t, int axis, float end, float duration, Vector3 (Transform::*get)() const,
                void (Transform::*set)(const Vector3&)) {
    if (!t) return Tween();
    Ref<Transform> r(t);
    // Returns a reference, so the getter can read through it and the setter can write through it.
    // Any index other than 0 or 1 means z.
    auto component = [axis](Vector3& v) -> float& { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); };
    Tween tw = DOTween::To(
        [r, get, component] {
            if (!r) return 0.0f;
            Vector3 v = (r.get()->*get)();
            return component(v);
        },
        [r, get, set, component](float x) {
            if (!r) return;
            Vector3 v = (r.get()->*get)();
            component(v) = x;
            (r.get()->*set)(v);
        },
        end, duration);
    return tw.SetTarget(t);
}

// Each shake takes the next seed, so shakes differ from one another, yet the same series comes
// again after a world reset.
std::uint32_t shakeSeed = 1;
const ResetHook resetShake([] { shakeSeed = 1; });

}  // namespace

Tween DOMove(Transform* t, Vector3 endValue, float duration) {
    return Vec3Tween(t, endValue, duration, &Transform::position, &Transform::setPosition);
}
Tween DOMoveX(Transform* t, float v, float d) { return AxisTween(t, 0, v, d, &Transform::position, &Transform::setPosition); }
Tween DOMoveY(Transform* t, float v, float d) { return AxisTween(t, 1, v, d, &Transform::position, &Transform::setPosition); }
Tween DOMoveZ(Transform* t, float v, float d) { return AxisTween(t, 2, v, d, &Transform::position, &Transform::setPosition); }

Tween DOLocalMove(Transform* t, Vector3 endValue, float duration) {
    return Vec3Tween(t, endValue, duration, &Transform::localPosition, &Transform::setLocalPosition);
}
Tween DOLocalMoveX(Transform* t, float v, float d) {
    return AxisTween(t, 0, v, d, &Transform::localPosition, &Transform::setLocalPosition);
}
Tween DOLocalMoveY(Transform* t, float v, float d) {
    return AxisTween(t, 1, v, d, &Transform::localPosition, &Transform::setLocalPosition);
}
Tween DOLocalMoveZ(Transform* t, float v, float d) {
    return AxisTween(t, 2, v, d, &Transform::localPosition, &Transform::setLocalPosition);
}

Tween DOScale(Transform* t, Vector3 endValue, float duration) {
    return Vec3Tween(t, endValue, duration, &Transform::localScale, &Transform::setLocalScale);
}
Tween DOScale(Transform* t, float endValue, float duration) {
    return DOScale(t, Vector3(endValue, endValue, endValue), duration);
}
Tween DOScaleX(Transform* t, float v, float d) { return AxisTween(t, 0, v, d, &Transform::localScale, &Transform::setLocalScale); }
Tween DOScaleY(Transform* t, float v, float d) { return AxisTween(t, 1, v, d, &Transform::localScale, &Transform::setLocalScale); }
Tween DOScaleZ(Transform* t, float v, float d) { return AxisTween(t, 2, v, d, &Transform::localScale, &Transform::setLocalScale); }

Tween DORotate(Transform* t, Vector3 endValue, float duration, RotateMode mode) {
    if (!t) return Tween();
    Ref<Transform> r(t);
    // The tween blends from the rotation found at its start and writes a whole rotation at each
    // update. Two rotation tweens on one transform therefore overwrite each other, unlike the
    // single-axis moves.
    Tween tw = tween_detail::MakeRotation([r] { return r ? r->rotation() : Quaternion::identity(); },
                                          [r](Quaternion q) {
                                              if (r) r->setRotation(q);
                                          },
                                          endValue, duration, mode);
    return tw.SetTarget(t);
}
Tween DOLocalRotate(Transform* t, Vector3 endValue, float duration, RotateMode mode) {
    if (!t) return Tween();
    Ref<Transform> r(t);
    Tween tw = tween_detail::MakeRotation([r] { return r ? r->localRotation() : Quaternion::identity(); },
                                          [r](Quaternion q) {
                                              if (r) r->setLocalRotation(q);
                                          },
                                          endValue, duration, mode);
    return tw.SetTarget(t);
}

// All random directions are drawn here, at creation. The tween itself only runs a progress value
// from 0 to 1, and the setter turns that into a place on the path through the prepared points.
Tween DOShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    if (!t) return Tween();
    struct Shake {
        Vector3 base;
        std::vector<Vector3> points;  // offsets at the end of each shake; the last is zero
    };
    // Shared because the getter stores the base scale that the setter later reads; separate copies
    // in the two lambdas would not see each other's data.
    auto shake = std::make_shared<Shake>();
    // A generator of its own, so a shake does not move the game's random draws.
    Rng rng(shakeSeed++);
    // The count grows with the duration: vibrato 10 over 0.5 s gives 5 points. At least 2 are
    // needed, one shake and the return to zero, which also keeps the division by count - 1 below
    // valid.
    const int count = std::max(2, static_cast<int>(static_cast<float>(std::max(vibrato, 1)) * duration));
    Vector3 dir = Quaternion::Euler(rng.Range(0.0f, 360.0f), rng.Range(0.0f, 360.0f), 0) * Vector3::forward();
    for (int i = 0; i < count - 1; ++i) {
        if (i > 0) {
            const Vector3 axis(rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f));
            // Reverses the last direction and then turns it by a random angle, so shakes change
            // sides. With a randomness of 0 they swing back and forth along one line.
            dir = Quaternion::AngleAxis(rng.Range(-randomness, randomness), axis) * (-dir);
        }
        // With 5 points, strength 1 and fading, the four shakes have sizes 1, 0.75, 0.5 and 0.25.
        const float s = fadeOut ? strength * (1.0f - static_cast<float>(i) / static_cast<float>(count - 1)) : strength;
        shake->points.push_back(dir * s);
    }
    shake->points.push_back(Vector3());
    Ref<Transform> r(t);
    Tween tw = DOTween::To(
        [r, shake] {
            // The base is taken when the tween starts, not when it is made, so a scale changed
            // during a delay is respected. The returned 0 is the start of the progress value.
            if (r) shake->base = r->localScale();
            return 0.0f;
        },
        [r, shake](float p) {
            if (!r) return;
            const auto& pts = shake->points;
            // The whole part of `at` picks the segment and the fraction the place in it. With 5
            // points, progress 0.5 gives 2.5: halfway from point 1 to point 2, counted from 0.
            const float at = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(pts.size());
            // At progress 1 `at` equals the number of points, one past the last index; held to the
            // last segment, `k` becomes 1.
            const int i = std::min(static_cast<int>(at), static_cast<int>(pts.size()) - 1);
            const Vector3 from = i == 0 ? Vector3() : pts[static_cast<std::size_t>(i - 1)];
            const Vector3 to = pts[static_cast<std::size_t>(i)];
            const float k = std::clamp(at - static_cast<float>(i), 0.0f, 1.0f);
            // At the end of a segment the point is used directly, so the final scale is the base
            // without rounding error from the blend.
            r->setLocalScale(k >= 1 ? shake->base + to : shake->base + from + (to - from) * k);
        },
        1.0f, duration);
    // Linear gives every shake the same time; the default ease would crowd them towards the start.
    return tw.SetEase(Ease::Linear).SetTarget(t);
}

Tween DOFade(Fadeable* target, float endAlpha, float duration) {
    if (!target) return Tween();
    // A cross-cast from the interface to the engine object behind it. When it succeeds, the weak
    // reference to that object tells whether the raw `target` pointer may still be used.
    auto* object = dynamic_cast<Object*>(target);
    Tween tw;
    if (object) {
        Ref<Object> r(object);
        tw = DOTween::To([r, target] { return r ? target->fadeAlpha() : 0.0f; },
                         [r, target](float a) {
                             if (r) target->setFadeAlpha(a);
                         },
                         endAlpha, duration);
        tw.SetTarget(object);
    } else {
        // With no engine object there is nothing to watch and no target to find the tween by. The
        // caller must keep `target` alive until the tween has ended, and needs the returned handle
        // to stop it.
        tw = DOTween::To([target] { return target->fadeAlpha(); }, [target](float a) { target->setFadeAlpha(a); },
                         endAlpha, duration);
    }
    return tw;
}

}  // namespace engine
