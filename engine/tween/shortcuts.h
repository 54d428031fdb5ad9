#pragma once
// Tweens of transforms and fadeable components, with the target set so DOTween::Kill(target) finds them.
// A null target gives an empty handle.
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace engine {

Tween DOMove(Transform* t, Vector3 endValue, float duration);
Tween DOMoveX(Transform* t, float endValue, float duration);
Tween DOMoveY(Transform* t, float endValue, float duration);
Tween DOMoveZ(Transform* t, float endValue, float duration);
Tween DOLocalMove(Transform* t, Vector3 endValue, float duration);
Tween DOLocalMoveX(Transform* t, float endValue, float duration);
Tween DOLocalMoveY(Transform* t, float endValue, float duration);
Tween DOLocalMoveZ(Transform* t, float endValue, float duration);

// Local scale.
Tween DOScale(Transform* t, Vector3 endValue, float duration);
Tween DOScale(Transform* t, float endValue, float duration);  // the same value on every axis
Tween DOScaleX(Transform* t, float endValue, float duration);
Tween DOScaleY(Transform* t, float endValue, float duration);
Tween DOScaleZ(Transform* t, float endValue, float duration);

// Euler angles in degrees.
Tween DORotate(Transform* t, Vector3 endValue, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, Vector3 endValue, float duration, RotateMode mode = RotateMode::Fast);

// Shakes the local scale around its value at the start: `vibrato` shakes over the duration, each of
// `strength` on every axis at most, in directions that turn by up to `randomness` degrees from one shake to
// the next (engine::Random); with fadeOut the shakes shrink to nothing. Ends on the start value.
Tween DOShakeScale(Transform* t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                   bool fadeOut = true);

// Anything with an alpha to fade: canvas groups, labels, images and sprites implement this so DOFade reaches
// them. The object that implements it should also be an engine::Object, so its destruction kills the tween.
class Fadeable {
public:
    virtual ~Fadeable() = default;
    virtual float fadeAlpha() const = 0;
    virtual void setFadeAlpha(float alpha) = 0;
};

Tween DOFade(Fadeable* target, float endAlpha, float duration);

}  // namespace engine
