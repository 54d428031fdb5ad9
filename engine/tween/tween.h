#pragma once
// The tween library: values driven from a start to an end over time.
//
// Shape of the API:
//   engine::DOMove(transform, {1, 2, 3}, 0.5f).SetEase(Ease::OutSine).SetDelay(0.2f).OnComplete(fn);
//   engine::DOTween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 2.0f);
//   engine::Sequence s = engine::DOTween::Sequence();  s.Append(a).Join(b).AppendInterval(1).AppendCallback(fn);
//   engine::DOTween::Kill(transform, /*complete=*/false);
//
// Tweens are owned by the library. `Tween` and `Sequence` are small handles (copy them freely); a handle of
// a tween that has ended or been killed does nothing and reads as inactive, and a default handle is empty.
//
// Timing: every frame, after the per-frame callbacks, routines and delayed calls, each playing tween advances
// by the game's delta time (or the real one after SetUpdate(true)). A tween takes its start value when its
// delay is over (at its first update when it has none); a tween of 0 s takes its end value at the next
// update, whatever the time scale. Settings are read when the tween starts, so chain them at creation.
// A tween whose target (the object it writes to) is destroyed is killed without touching the target and
// without callbacks. Finished tweens are removed; World::Reset kills them all.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"

namespace engine {

enum class LoopType {
    Restart,      // every loop runs from the start to the end
    Yoyo,         // loops run forwards and backwards in turn
    Incremental,  // every loop carries on from the previous end by the same change
};

enum class RotateMode {
    Fast,           // each Euler angle takes the shorter way (at most 180 degrees)
    FastBeyond360,  // Euler angles run to the given values as numbers: 0 -> 720 is two full turns
};

using TweenCallback = std::function<void()>;

class Tween;
class Sequence;

namespace tween_detail {
using Id = std::uint64_t;
bool IsActive(Id id);
bool IsPlaying(Id id);
float Duration(Id id, bool includeLoops);
float Elapsed(Id id, bool includeLoops);
int CompletedLoops(Id id);
void SetEase(Id id, Ease ease, float overshootOrAmplitude, float period);
void SetEaseFunction(Id id, EaseFunction fn);
void SetDelay(Id id, float delay);
void SetLoops(Id id, int loops, LoopType type);
void SetRelative(Id id, bool relative);
void SetUpdate(Id id, bool independentUpdate);
void SetId(Id id, std::string stringId);
void SetTarget(Id id, Object* target);
enum class Callback { Start, Update, StepComplete, Complete, Kill };
void SetCallback(Id id, Callback which, TweenCallback fn);
void Kill(Id id, bool complete);
void Complete(Id id);
void Pause(Id id);
void Play(Id id);
void Restart(Id id);
// Sequences.
void Insert(Id sequence, float atPosition, Id tween, bool join, bool append);
void InsertInterval(Id sequence, float interval);
void InsertCallback(Id sequence, float atPosition, TweenCallback fn, bool append);

template <class T>
Tween MakeValue(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration);
Tween MakeRotation(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Vector3 endEuler,
                   float duration, RotateMode mode);
Tween MakeEmpty(float duration);
Sequence MakeSequence();
}  // namespace tween_detail

// Chainable operations shared by tweens and sequences. Every call on an inactive handle does nothing.
template <class Self>
class TweenApi {
public:
    bool IsActive() const { return tween_detail::IsActive(id_); }
    bool IsPlaying() const { return tween_detail::IsPlaying(id_); }
    // One loop's length, or all loops' (infinite for endless loops); the delay is not counted.
    float Duration(bool includeLoops = true) const { return tween_detail::Duration(id_, includeLoops); }
    float Elapsed(bool includeLoops = true) const { return tween_detail::Elapsed(id_, includeLoops); }
    int CompletedLoops() const { return tween_detail::CompletedLoops(id_); }

    Self& SetEase(Ease ease) { return Ease3(ease, EaseCurve::kDefaultOvershoot, EaseCurve::kDefaultPeriod); }
    // Overshoot for the back curves, amplitude for the elastic ones.
    Self& SetEase(Ease ease, float overshootOrAmplitude) {
        return Ease3(ease, overshootOrAmplitude, EaseCurve::kDefaultPeriod);
    }
    Self& SetEase(Ease ease, float amplitude, float period) { return Ease3(ease, amplitude, period); }
    // A curve of its own on normalised time (0 -> 0, 1 -> 1).
    Self& SetEase(EaseFunction curve) { return Do(tween_detail::SetEaseFunction, std::move(curve)); }
    Self& SetDelay(float delay) { return Do(tween_detail::SetDelay, delay); }
    // loops: 1 plays once, -1 forever (treated as 1 inside a sequence).
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        tween_detail::SetLoops(id_, loops, type);
        return self();
    }
    // The end value is an offset from the start value.
    Self& SetRelative(bool relative = true) { return Do(tween_detail::SetRelative, relative); }
    // true: advances in real time, unaffected by the time scale.
    Self& SetUpdate(bool independentUpdate) { return Do(tween_detail::SetUpdate, independentUpdate); }
    Self& SetId(std::string id) { return Do(tween_detail::SetId, std::move(id)); }
    // The object DOTween::Kill(target) and friends find this tween by; its destruction kills the tween.
    Self& SetTarget(Object* target) { return Do(tween_detail::SetTarget, target); }

    Self& OnStart(TweenCallback fn) { return On(tween_detail::Callback::Start, std::move(fn)); }
    Self& OnUpdate(TweenCallback fn) { return On(tween_detail::Callback::Update, std::move(fn)); }
    Self& OnStepComplete(TweenCallback fn) { return On(tween_detail::Callback::StepComplete, std::move(fn)); }
    Self& OnComplete(TweenCallback fn) { return On(tween_detail::Callback::Complete, std::move(fn)); }
    Self& OnKill(TweenCallback fn) { return On(tween_detail::Callback::Kill, std::move(fn)); }

    // complete = true first jumps to the end (with OnComplete); an endless tween is killed where it stands.
    // Tweens inside a sequence are run by the sequence: Kill, Complete, Pause, Play and Restart on them do
    // nothing.
    void Kill(bool complete = false) const { tween_detail::Kill(id_, complete); }
    // Jumps to the end of the last loop, calls OnComplete and ends the tween; endless tweens do not complete.
    void Complete() const { tween_detail::Complete(id_); }
    void Pause() const { tween_detail::Pause(id_); }
    void Play() const { tween_detail::Play(id_); }
    void TogglePause() const { IsPlaying() ? Pause() : Play(); }
    // Back to the start values, the delay included, and playing.
    void Restart() const { tween_detail::Restart(id_); }

    tween_detail::Id handleId() const { return id_; }
    friend bool operator==(const TweenApi& a, const TweenApi& b) { return a.id_ == b.id_; }

protected:
    TweenApi() = default;
    explicit TweenApi(tween_detail::Id id) : id_(id) {}
    Self& self() { return static_cast<Self&>(*this); }
    template <class F, class A>
    Self& Do(F f, A&& a) {
        f(id_, std::forward<A>(a));
        return self();
    }
    Self& On(tween_detail::Callback which, TweenCallback fn) {
        tween_detail::SetCallback(id_, which, std::move(fn));
        return self();
    }
    Self& Ease3(Ease e, float a, float p) {
        tween_detail::SetEase(id_, e, a, p);
        return self();
    }
    tween_detail::Id id_ = 0;
};

class Tween : public TweenApi<Tween> {
public:
    Tween() = default;
    explicit Tween(tween_detail::Id id) : TweenApi(id) {}
};

// A timeline of tweens, intervals and callbacks. Tweens added to it leave the library's own list and play
// only as part of it; their delay moves their place on the timeline. Sequences ease linearly by default.
class Sequence : public TweenApi<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(tween_detail::Id id) : TweenApi(id) {}
    operator Tween() const { return Tween(id_); }  // NOLINT: a sequence is a tween

    // At the current end of the timeline.
    Sequence& Append(const Tween& t) { return Add(0, t.handleId(), false, true); }
    Sequence& Append(const Sequence& s) { return Add(0, s.handleId(), false, true); }
    // At the start of the last appended or inserted item.
    Sequence& Join(const Tween& t) { return Add(0, t.handleId(), true, false); }
    Sequence& Join(const Sequence& s) { return Add(0, s.handleId(), true, false); }
    Sequence& Insert(float atPosition, const Tween& t) { return Add(atPosition, t.handleId(), false, false); }
    Sequence& Insert(float atPosition, const Sequence& s) { return Add(atPosition, s.handleId(), false, false); }
    Sequence& AppendInterval(float interval) {
        tween_detail::InsertInterval(id_, interval);
        return *this;
    }
    Sequence& AppendCallback(TweenCallback fn) {
        tween_detail::InsertCallback(id_, 0, std::move(fn), true);
        return *this;
    }
    Sequence& InsertCallback(float atPosition, TweenCallback fn) {
        tween_detail::InsertCallback(id_, atPosition, std::move(fn), false);
        return *this;
    }

private:
    Sequence& Add(float at, tween_detail::Id t, bool join, bool append) {
        tween_detail::Insert(id_, at, t, join, append);
        return *this;
    }
};

namespace tween_detail {
template <class G>
using ValueOf = std::decay_t<std::invoke_result_t<G>>;
}

class DOTween {
public:
    // A tween of any float, int, Vector2, Vector3 or Color reached through a getter and a setter.
    template <class Getter, class Setter>
    static Tween To(Getter getter, Setter setter, std::type_identity_t<tween_detail::ValueOf<Getter>> endValue,
                    float duration) {
        using T = tween_detail::ValueOf<Getter>;
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vector2> ||
                          std::is_same_v<T, Vector3> || std::is_same_v<T, Color>,
                      "DOTween::To tweens float, int, Vector2, Vector3 or Color");
        return tween_detail::MakeValue<T>(std::function<T()>(std::move(getter)),
                                          std::function<void(T)>(std::move(setter)), endValue, duration);
    }
    // Only the alpha of a colour.
    static Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                         float duration);
    static engine::Sequence Sequence();

    // Every tween whose target is `target` (tweens inside sequences are left to their sequence); returns how
    // many there were.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(std::string_view id, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(const Object* target);
    static int Pause(const Object* target);
    static int Play(const Object* target);
    // Whether the target has an active tween (playing only, when alsoCheckIfIsPlaying).
    static bool IsTweening(const Object* target, bool alsoCheckIfIsPlaying = false);
    static int TotalPlayingTweens();
    static int TotalActiveTweens();

    // The library's update: the frame hook calls it with the frame's deltas; tests and benchmarks may too.
    static void ManualUpdate(float deltaTime, float unscaledDeltaTime);
};

// Kills the target's tweens (`transform->DOKill()` in the common libraries).
inline int DOKill(const Object* target, bool complete = false) { return DOTween::Kill(target, complete); }

namespace DOVirtual {
// Calls `fn` after `delay` seconds; in real time unless ignoreTimeScale is false (as the common libraries).
Tween DelayedCall(float delay, TweenCallback fn, bool ignoreTimeScale = true);
// A float from `from` to `to`, handed to `onUpdate` at every update.
Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate);
}  // namespace DOVirtual

}  // namespace engine
