/*
 * Runs value tweens, rotations and sequences from creation to removal. The registry owns each one
 * under an id, and an operation on an id that is no longer found does nothing. ManualUpdate walks
 * the root tweens, waits out delays and calls Goto, which turns time into a loop and a local time
 * for the subclass to render; a sequence renders by calling Goto on its children. Callbacks may
 * run other tween code halfway through, so a kill just sets a flag, which is tested again after
 * callbacks, and the sweep at the end of the update frees the memory.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/reset.h"
#include "engine/log/log.h"
#include "engine/math/mathf.h"

namespace engine::tween_detail {

namespace {

// The full length of an endless tween. Clamps and end tests then work unchanged, since no finite
// position reaches it.
constexpr double kInfinite = std::numeric_limits<double>::infinity();
// A single update crossing more loop ends than this (a tiny loop, a huge step) skips the ones in between.
constexpr int kMaxLoopsPerUpdate = 64;

// State common to all tweens. `started` stays set through rewinds and restarts, so the start
// values are read once and later loops run from the same ones.
struct Core {
    virtual ~Core() = default;

    Id id = 0;
    float duration = 0;  // one loop
    float delay = 0;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = EaseCurve::kDefaultOvershoot;
    float period = EaseCurve::kDefaultPeriod;
    EaseFunction customEase;
    bool relative = false;
    bool independent = false;
    std::string stringId;
    Ref<Object> target;
    // Tells a tween that never had a target from one whose target was freed; the reference is
    // empty in both cases.
    bool hasTarget = false;
    TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;
    Core* parent = nullptr;  // the sequence that runs this tween

    bool playing = true;
    bool killed = false;
    bool started = false;
    // Keeps a finished child from completing again at every later update of its sequence; moving
    // back or rewinding clears it.
    bool complete = false;
    bool delayDone = false;
    float delayElapsed = 0;
    double position = 0;  // within all loops, delay excluded
    int completedLoops = 0;

    // 3 loops of 0.5 s give 1.5 s.
    double FullDuration() const { return loops < 0 ? kInfinite : static_cast<double>(duration) * loops; }
    // Freed: nothing may touch it any more.
    bool TargetGone() const { return hasTarget && !target; }
    // Freed or being destroyed: updates leave it alone.
    bool TargetLost() const { return hasTarget && (!target || target->destroyRequested()); }
    float EaseAt(float t) const {
        if (customEase) return customEase(t);
        return EaseCurve::Evaluate(ease, t, overshoot, period);
    }

    // Takes the start values; false when there is nothing to tween any more.
    virtual bool Startup() { return true; }
    // Shows the state at `localTime` (0..duration, already mirrored for yoyo legs) of loop `loop`.
    virtual void Render(double localTime, int loop) = 0;
    // A new Restart loop of a sequence begins: put the children back to their start.
    virtual void Rewind() {}
};

// `roots` holds plain pointers into `owned`, so a tween has to leave `roots` before it is freed.
struct Registry {
    std::unordered_map<Id, std::unique_ptr<Core>> owned;  // every tween, nested ones included
    std::vector<Core*> roots;                              // the ones the update runs, in creation order
    bool updating = false;
};
Registry& R() {
    static Registry r;
    return r;
}
// Never reset, so a handle from before a world reset can never name a newer tween.
Id nextId = 1;

void FreeTree(Core* c);

const ResetHook reset([] {
    auto& r = R();
    if (r.updating) {
        // A callback reset the world mid-update: the sweep at the end of the update frees them.
        for (auto& [id, c] : r.owned) c->killed = true;
        // `roots` must keep its length here, because ManualUpdate is still indexing it.
        return;
    }
    r.roots.clear();
    r.owned.clear();
});

Core* Find(Id id) {
    // Ids start at 1, so 0 can stand for an empty handle.
    if (id == 0) return nullptr;
    auto& owned = R().owned;
    auto it = owned.find(id);
    if (it == owned.end()) return nullptr;
    // A tween inside a killed sequence ends with it.
    for (const Core* p = it->second.get(); p; p = p->parent)
        if (p->killed) return nullptr;
    return it->second.get();
}
// Only tweens the library runs itself may be controlled from outside.
Core* FindRoot(Id id) {
    Core* c = Find(id);
    return c && !c->parent ? c : nullptr;
}

// A callback that throws a standard exception is logged and its tween goes on. The same exception
// from a getter, setter or ease during an update is caught in ManualUpdate instead and ends the
// tween.
void Fire(const TweenCallback& fn) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in a tween callback: ") + e.what());
    }
}

// Every tween begins as a root. Insert later gives it a parent, and until the next sweep drops it
// from `roots` the loops over that list must skip entries with a parent.
Id Register(std::unique_ptr<Core> c) {
    auto& r = R();
    c->id = nextId++;
    Core* raw = c.get();
    r.owned.emplace(raw->id, std::move(c));
    r.roots.push_back(raw);
    return raw->id;
}

void Goto(Core& c, double pos);

// Odd yoyo loops run backwards: with a duration of 2, local time 0.5 of loop 1 is rendered as 1.5.
// The loop number is passed on only for Incremental, where each loop adds one more whole change.
void RenderLoop(Core& c, int loop, double local) {
    if (c.loopType == LoopType::Yoyo && loop % 2 == 1) local = c.duration - local;
    c.Render(local, c.loopType == LoopType::Incremental ? loop : 0);
}

void Finish(Core& c) {
    c.complete = true;
    Fire(c.onComplete);
    // A child is only marked complete, since its sequence may loop or run backwards and need it
    // again. A root is finished for good.
    if (!c.parent) {
        c.killed = true;
        Fire(c.onKill);
    }
}

// Moves the tween to `pos` (time within all loops, delay excluded), firing its callbacks on the way.
void Goto(Core& c, double pos) {
    // Start values are read on the first move, after any delay, so the tween begins from what the
    // property holds then. A target that is merely due for destruction does not stop this;
    // ManualUpdate and the sequences filter those out earlier.
    if (!c.started) {
        c.started = true;
        if (c.TargetGone() || !c.Startup()) {
            c.killed = true;
            return;
        }
        Fire(c.onStart);
        if (c.killed) return;
    }
    const double full = c.FullDuration();
    pos = std::clamp(pos, 0.0, full);

    if (c.duration <= 0) {
        // Nothing to interpolate: every update finishes one loop (all of them when they are finite).
        if (c.complete) return;
        // Finite loops are settled at once: with 3 loops, loop 2 is rendered, so an incremental
        // value lands on start plus three changes. An endless tween does one loop per update and
        // never finishes.
        const int loop = c.loops < 0 ? c.completedLoops : std::max(c.loops, 1) - 1;
        RenderLoop(c, loop, 0);
        c.completedLoops = loop + 1;
        Fire(c.onUpdate);
        if (c.killed) return;
        Fire(c.onStepComplete);
        if (c.killed || c.loops < 0) return;
        Finish(c);
        return;
    }

    const double d = c.duration;
    // Splits a position into loop and local time. With 3 loops of 2 s, 5 is loop 2 at 1 s; the
    // very end, 6, counts as loop 2 at 2 s rather than the start of a loop that does not exist.
    auto split = [&](double p, int& loop, double& local) {
        if (p >= full) {
            loop = c.loops - 1;
            local = d;
        } else {
            loop = static_cast<int>(std::floor(p / d));
            local = p - loop * d;
        }
    };
    int prevLoop = 0, newLoop = 0;
    double prevLocal = 0, newLocal = 0;
    split(c.position, prevLoop, prevLocal);
    split(pos, newLoop, newLocal);
    // Going back arms completion again, so reaching the end a second time fires the callbacks
    // again.
    if (pos < c.position) c.complete = false;

    if (newLoop > prevLoop) {
        // Finish each loop passed on the way, so sequences run their children to the end of it.
        int from = prevLoop;
        // Going from loop 0 to loop 100 handles loops 36 to 99; the earlier ones are neither
        // rendered nor reported to onStepComplete.
        if (newLoop - from > kMaxLoopsPerUpdate) from = newLoop - kMaxLoopsPerUpdate;
        for (int k = from; k < newLoop; ++k) {
            RenderLoop(c, k, d);
            if (c.killed) return;
            c.completedLoops = k + 1;
            Fire(c.onStepComplete);
            if (c.killed) return;
            // The next loop starts from the beginning, so a sequence resets its children. A yoyo
            // loop runs back from the end and needs them where they are.
            if (c.loopType != LoopType::Yoyo) c.Rewind();
        }
    }
    // At the very end `newLoop` is still the last index, so the total has to be taken from
    // `loops`.
    c.completedLoops = pos >= full ? c.loops : newLoop;
    c.position = pos;
    RenderLoop(c, newLoop, newLocal);
    if (c.killed) return;
    Fire(c.onUpdate);
    if (c.killed) return;
    // The loop above reports only loops before `newLoop`, so the last one is reported here. Two
    // loops passed in one step thus give two onStepComplete calls, then onComplete.
    if (pos >= full && !c.complete) {
        Fire(c.onStepComplete);
        if (c.killed) return;
        Finish(c);
    }
}

void DoComplete(Core& c) {
    // An endless tween has no end to jump to; a kill that asks for completion then just kills it.
    if (c.loops < 0 || c.killed) return;
    if (c.TargetGone()) {
        c.killed = true;
        return;
    }
    // Drops what is left of the delay. If the tween has not started, Goto still reads the start
    // values and fires onStart first.
    c.delayDone = true;
    Goto(c, c.FullDuration());
}

void DoKill(Core& c, bool complete) {
    if (c.killed) return;
    if (complete) DoComplete(c);
    // Completing a root already kills it and fires onKill; without this second test onKill would
    // fire twice.
    if (c.killed) return;
    c.killed = true;
    Fire(c.onKill);
}

// ---- tweens of values ----

template <class T>
T Interpolate(const T& start, const T& change, float k) {
    // `k` may lie outside 0..1, with overshooting eases or the added loops of Incremental.
    return start + change * k;
}
template <>
int Interpolate<int>(const int& start, const int& change, float k) {
    // Rounds rather than truncates, so a result that falls just short, such as 9.9999, still
    // becomes 10.
    return Mathf::RoundToInt(static_cast<float>(start) + static_cast<float>(change) * k);
}

template <class T>
struct ValueCore : Core {
    std::function<T()> getter;
    std::function<void(T)> setter;
    T endValue{};
    T startValue{};
    T change{};

    bool Startup() override {
        startValue = getter();
        // From a start of 3, an end value of 5 means a change of 2; as a relative tween the change
        // is 5 and it ends at 8. SetRelative has no effect after this point.
        change = relative ? endValue : endValue - startValue;
        return true;
    }
    void Render(double localTime, int loop) override {
        // With no duration there is nothing to divide by, so the value goes straight to its end.
        const float e = duration > 0 ? EaseAt(static_cast<float>(localTime / duration)) : 1.0f;
        // Halfway through incremental loop 2 of a linear tween from 0 to 10 the factor is 2.5 and
        // the value 25.
        setter(Interpolate(startValue, change, e + static_cast<float>(loop)));
    }
};

// Blends Euler angles instead of quaternions, which lets a rotation make more than one full turn.
struct RotationCore : Core {
    std::function<Quaternion()> getter;
    std::function<void(Quaternion)> setter;
    RotateMode mode = RotateMode::Fast;
    Vector3 endValue, startValue, change;

    bool Startup() override {
        startValue = getter().eulerAngles();
        // These cases keep the full difference, so going from 0 to 720 makes two turns.
        if (relative || mode == RotateMode::FastBeyond360) {
            change = relative ? endValue : endValue - startValue;
            return true;
        }
        // Shortest way on each axis.
        auto axis = [](float end, float start) {
            if (end > 360) end = std::fmod(end, 360.0f);
            float diff = end - start;
            const float a = std::fabs(diff);
            // A difference over 180 is replaced by the shorter way round: from 350 to 10 the
            // difference is -340, which becomes +20, and the tween ends at 370, the same
            // orientation as 10.
            if (a > 180) diff = diff > 0 ? -(360 - a) : 360 - a;
            return diff;
        };
        change = {axis(endValue.x, startValue.x), axis(endValue.y, startValue.y), axis(endValue.z, startValue.z)};
        return true;
    }
    void Render(double localTime, int loop) override {
        const float k = (duration > 0 ? EaseAt(static_cast<float>(localTime / duration)) : 1.0f) +
                        static_cast<float>(loop);
        setter(Quaternion::Euler(startValue + change * k));
    }
};

// Touches no value; it only lets time pass and fires callbacks, which is what DelayedCall needs.
struct EmptyCore : Core {
    void Render(double, int) override {}
};

// ---- sequences ----

struct SequenceCore : Core {
    // Holds either a child tween or a callback at a time on the sequence's own timeline. `fired`
    // matters for callbacks alone, as tweens keep their own state.
    struct Item {
        double at = 0;
        Core* tween = nullptr;  // or a callback
        TweenCallback callback;
        bool fired = false;
    };
    // Kept in order of insertion, not of time. Forward seeks follow this order and backward ones
    // reverse it.
    std::vector<Item> items;
    double lastInsert = 0;
    double seekTime = 0;  // where the children were last put, on the sequence's own timeline

    void Render(double localTime, int) override {
        double to = localTime;
        // Linear (the default) maps time to itself; skipping it keeps the timeline free of rounding.
        if (duration <= 0) to = 0;
        else if (customEase || ease != Ease::Linear) to = EaseAt(static_cast<float>(localTime / duration)) * duration;
        Seek(to);
    }
    void Seek(double to) {
        const double from = seekTime;
        seekTime = to;
        if (to >= from) {
            // A callback or child can kill the sequence on the way, so that is tested before each
            // item.
            for (std::size_t i = 0; i < items.size() && !killed; ++i) {
                Item& it = items[i];
                if (!it.tween) {
                    if (!it.fired && it.at <= to) {
                        it.fired = true;
                        Fire(it.callback);
                    }
                    continue;
                }
                Core& t = *it.tween;
                if (t.killed || to < it.at) continue;
                const double full = t.FullDuration();
                // A child past its end stays there: one placed at 1 with a length of 2 gets 2 when
                // the sequence is at 5.
                const double target = std::min(to - it.at, full);
                // Leaves a child alone that is already in place, so a finished one does not keep
                // overwriting a later tween of the same property. A child of 0 s always has equal
                // position and target; after a rewind only its cleared `complete` lets it run
                // again.
                if (t.started && t.position == target && (t.complete || target < full)) continue;
                if (t.TargetLost()) {
                    // Only this child is dropped; the others carry on and the sequence keeps its
                    // length.
                    t.killed = true;
                    continue;
                }
                Goto(t, target);
            }
        } else {
            // Reverse order, so when several children drive one property the earliest inserted
            // writes last and its value remains.
            for (std::size_t i = items.size(); i-- > 0 && !killed;) {
                Item& it = items[i];
                if (!it.tween) {
                    // Callbacks are not run on the way back, only armed again: one at 1 s is armed
                    // when time returns to 0.5 s and fires on the next forward pass.
                    if (it.at > to) it.fired = false;
                    continue;
                }
                Core& t = *it.tween;
                if (t.killed || !t.started) continue;
                // A child whose start now lies ahead is clamped to 0 and shows its start value.
                const double target = std::clamp(to - it.at, 0.0, t.FullDuration());
                if (t.position == target) continue;
                if (t.TargetLost()) {
                    t.killed = true;
                    continue;
                }
                Goto(t, target);
            }
        }
    }
    // Puts nested sequences back before moving each child to 0. The children stay `started`, so
    // they keep their first start values, and moving them to 0 also fires their onUpdate.
    void Rewind() override {
        for (std::size_t i = items.size(); i-- > 0;) {
            Item& it = items[i];
            it.fired = false;
            Core* t = it.tween;
            if (!t || !t->started || t->killed) continue;
            if (t->TargetLost()) {
                t->killed = true;
                continue;
            }
            t->Rewind();
            // A tween of 0 s has no start to go back to; it sets its end again when the timeline reaches it.
            if (t->duration > 0) Goto(*t, 0);
            t->complete = false;
            t->completedLoops = 0;
        }
        seekTime = 0;
    }
};

// Children go first, because erasing the sequence destroys the list that names them. The tweens
// must already be out of `roots`.
void FreeTree(Core* c) {
    auto& owned = R().owned;
    if (auto* s = dynamic_cast<SequenceCore*>(c)) {
        for (auto& it : s->items)
            if (it.tween) FreeTree(it.tween);
    }
    owned.erase(c->id);
}

}  // namespace

// ---- handle operations ----

bool IsActive(Id id) { return Find(id) != nullptr; }
// A child plays only while every sequence above it does. A tween waiting out its delay also counts
// as playing.
bool IsPlaying(Id id) {
    Core* c = Find(id);
    if (!c) return false;
    for (Core* p = c; p; p = p->parent)
        if (!p->playing) return false;
    return true;
}
float Duration(Id id, bool includeLoops) {
    Core* c = Find(id);
    if (!c) return 0;
    return includeLoops ? static_cast<float>(c->FullDuration()) : c->duration;
}
float Elapsed(Id id, bool includeLoops) {
    Core* c = Find(id);
    if (!c) return 0;
    if (includeLoops || c->duration <= 0) return static_cast<float>(c->position);
    // At the very end the remainder would be 0, so the full duration is returned: with 3 loops of
    // 2 s, position 5 gives 1 and position 6 gives 2.
    if (c->loops > 0 && c->position >= c->FullDuration()) return c->duration;
    return static_cast<float>(std::fmod(c->position, static_cast<double>(c->duration)));
}
int CompletedLoops(Id id) {
    Core* c = Find(id);
    return c ? c->completedLoops : 0;
}
// Like the other setters, this also reaches children of a sequence, while Kill, Pause, Restart and
// the like accept roots only.
void SetEase(Id id, Ease ease, float overshootOrAmplitude, float period) {
    if (Core* c = Find(id)) {
        c->ease = ease == Ease::Unset ? Ease::OutQuad : ease;
        c->overshoot = overshootOrAmplitude;
        c->period = period;
        // EaseAt prefers a custom function, which would otherwise hide the ease chosen here.
        c->customEase = nullptr;
    }
}
void SetEaseFunction(Id id, EaseFunction fn) {
    if (Core* c = Find(id)) c->customEase = std::move(fn);
}
void SetDelay(Id id, float delay) {
    Core* c = Find(id);
    // A sequence has already placed its tweens on its timeline.
    if (c && !c->parent && !c->started) c->delay = std::isfinite(delay) && delay > 0 ? delay : 0;
}
void SetLoops(Id id, int loops, LoopType type) {
    if (Core* c = Find(id)) {
        if (c->started || c->parent) return;  // a running timeline stays as it started
        // 0 becomes 1 and any negative number means forever.
        c->loops = loops < 0 ? (c->parent ? 1 : -1) : std::max(loops, 1);
        c->loopType = type;
    }
}
void SetRelative(Id id, bool relative) {
    if (Core* c = Find(id)) c->relative = relative;
}
void SetUpdate(Id id, bool independentUpdate) {
    // ManualUpdate reads this flag from roots, so a child follows the clock of its outermost
    // sequence.
    if (Core* c = Find(id)) c->independent = independentUpdate;
}
void SetId(Id id, std::string stringId) {
    if (Core* c = Find(id)) c->stringId = std::move(stringId);
}
void SetTarget(Id id, Object* target) {
    if (Core* c = Find(id)) {
        c->target = Ref<Object>(target);
        c->hasTarget = target != nullptr;
    }
}
void SetCallback(Id id, Callback which, TweenCallback fn) {
    Core* c = Find(id);
    if (!c) return;
    switch (which) {
        case Callback::Start: c->onStart = std::move(fn); break;
        case Callback::Update: c->onUpdate = std::move(fn); break;
        case Callback::StepComplete: c->onStepComplete = std::move(fn); break;
        case Callback::Complete: c->onComplete = std::move(fn); break;
        case Callback::Kill: c->onKill = std::move(fn); break;
    }
}
void Kill(Id id, bool complete) {
    if (Core* c = FindRoot(id)) DoKill(*c, complete);
}
void Complete(Id id) {
    if (Core* c = FindRoot(id)) DoComplete(*c);
}
void Pause(Id id) {
    if (Core* c = FindRoot(id)) c->playing = false;
}
void Play(Id id) {
    if (Core* c = FindRoot(id)) c->playing = true;
}
void Restart(Id id) {
    Core* c = FindRoot(id);
    if (!c) return;
    // Shows the start state at once, even if a delay follows. An unstarted tween has nothing to
    // put back.
    if (c->started && !c->TargetLost()) {
        c->Rewind();
        c->complete = false;
        Goto(*c, 0);
    }
    // A tween of 0 s with finite loops finishes inside that Goto and is already killed.
    if (c->killed) return;
    c->position = 0;
    c->completedLoops = 0;
    c->complete = false;
    // The delay is waited out again.
    c->delayElapsed = 0;
    c->delayDone = false;
    c->playing = true;
}

void Insert(Id sequence, float atPosition, Id tween, bool join, bool append) {
    auto* s = dynamic_cast<SequenceCore*>(FindRoot(sequence));
    Core* t = FindRoot(tween);
    // Both must be roots, so a tween belongs to at most one sequence and sequences cannot contain
    // each other in a circle.
    if (!s || !t || t == s) return;
    if (s->started) {
        Log::Warning("A sequence cannot take new tweens once it has started");
        return;
    }
    if (t->started) {
        Log::Warning("A tween that has started cannot be added to a sequence");
        return;
    }
    // Appending a 2 s tween and joining another puts both at 0; the next appended one starts at 2.
    double at = append ? s->duration : (join ? s->lastInsert : std::max(0.0f, atPosition));
    // The delay becomes part of the place on the timeline and is cleared, so it is not counted
    // twice.
    at += t->delay;
    t->delay = 0;
    t->delayDone = true;
    // An endless child would give the sequence an infinite length, so it runs once.
    if (t->loops < 0) t->loops = 1;
    t->parent = s;
    t->playing = true;
    s->items.push_back({at, t, nullptr, false});
    s->lastInsert = at;
    s->duration = std::max(s->duration, static_cast<float>(at + t->FullDuration()));
}
void InsertInterval(Id sequence, float interval) {
    auto* s = dynamic_cast<SequenceCore*>(FindRoot(sequence));
    // Written this way round so that NaN is refused too.
    if (!s || s->started || !(interval > 0)) return;
    // A tween joined after the interval starts together with the gap, not behind it.
    s->lastInsert = s->duration;
    s->duration += interval;
}
void InsertCallback(Id sequence, float atPosition, TweenCallback fn, bool append) {
    auto* s = dynamic_cast<SequenceCore*>(FindRoot(sequence));
    if (!s || s->started) return;
    const double at = append ? s->duration : std::max(0.0f, atPosition);
    s->items.push_back({at, nullptr, std::move(fn), false});
    s->lastInsert = at;
    // A callback takes no time itself, but one placed at 3 s makes a 2 s sequence 3 s long.
    s->duration = std::max(s->duration, static_cast<float>(at));
}

template <class T>
Tween MakeValue(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
    if (!getter || !setter) return Tween();
    auto c = std::make_unique<ValueCore<T>>();
    c->getter = std::move(getter);
    c->setter = std::move(setter);
    c->endValue = endValue;
    // Negative, infinite and NaN durations become 0, which sets the end value on the first update.
    c->duration = std::isfinite(duration) && duration > 0 ? duration : 0;
    return Tween(Register(std::move(c)));
}
// The template body is in this file, so callers elsewhere can link only against the types
// instantiated here.
template Tween MakeValue<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween MakeValue<int>(std::function<int()>, std::function<void(int)>, int, float);
template Tween MakeValue<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
template Tween MakeValue<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
template Tween MakeValue<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);

Tween MakeRotation(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Vector3 endEuler,
                   float duration, RotateMode mode) {
    if (!getter || !setter) return Tween();
    auto c = std::make_unique<RotationCore>();
    c->getter = std::move(getter);
    c->setter = std::move(setter);
    c->endValue = endEuler;
    c->mode = mode;
    c->duration = std::isfinite(duration) && duration > 0 ? duration : 0;
    return Tween(Register(std::move(c)));
}

Tween MakeEmpty(float duration) {
    auto c = std::make_unique<EmptyCore>();
    c->duration = std::isfinite(duration) && duration > 0 ? duration : 0;
    c->ease = Ease::Linear;
    return Tween(Register(std::move(c)));
}

Sequence MakeSequence() {
    auto c = std::make_unique<SequenceCore>();
    // Any other ease would bend the timeline and with it the timing of all children.
    c->ease = Ease::Linear;
    return Sequence(Register(std::move(c)));
}

}  // namespace engine::tween_detail

namespace engine {

using namespace tween_detail;

Tween DOTween::ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                       float duration) {
    if (!getter || !setter) return Tween();
    auto get = [getter] { return getter().a; };
    auto set = [getter, setter](float a) {
        // Reads the colour again at each write, so changes others make to red, green and blue are
        // kept.
        Color c = getter();
        c.a = a;
        setter(c);
    };
    return MakeValue<float>(get, set, endAlpha, duration);
}

Sequence DOTween::Sequence() { return MakeSequence(); }

namespace {
template <class Pred, class Op>
int ForEachRoot(Pred pred, Op op) {
    // Copy first: an operation may complete a tween whose callback starts or kills others.
    std::vector<Core*> matches;
    for (Core* c : R().roots)
        if (!c->killed && !c->parent && pred(*c)) matches.push_back(c);
    for (Core* c : matches)
        if (!c->killed) op(*c);
    // Counts what matched, including tweens that an earlier callback killed before their turn.
    return static_cast<int>(matches.size());
}
auto ByTarget(const Object* target) {
    // A null target matches nothing, not the tweens without a target. Children are not searched,
    // so a sequence is found by its own target alone.
    return [target](const Core& c) { return target && c.hasTarget && c.target.get() == target; };
}
}  // namespace

int DOTween::Kill(const Object* target, bool complete) {
    return ForEachRoot(ByTarget(target), [complete](Core& c) { DoKill(c, complete); });
}
int DOTween::Kill(std::string_view id, bool complete) {
    return ForEachRoot([id](const Core& c) { return !c.stringId.empty() && c.stringId == id; },
                       [complete](Core& c) { DoKill(c, complete); });
}
int DOTween::KillAll(bool complete) {
    return ForEachRoot([](const Core&) { return true; }, [complete](Core& c) { DoKill(c, complete); });
}
int DOTween::Complete(const Object* target) {
    return ForEachRoot(ByTarget(target), [](Core& c) { DoComplete(c); });
}
int DOTween::Pause(const Object* target) {
    return ForEachRoot(ByTarget(target), [](Core& c) { c.playing = false; });
}
int DOTween::Play(const Object* target) {
    return ForEachRoot(ByTarget(target), [](Core& c) { c.playing = true; });
}
bool DOTween::IsTweening(const Object* target, bool alsoCheckIfIsPlaying) {
    for (Core* c : R().roots)
        if (!c->killed && !c->parent && ByTarget(target)(*c) && (!alsoCheckIfIsPlaying || c->playing)) return true;
    return false;
}
int DOTween::TotalPlayingTweens() {
    int n = 0;
    for (Core* c : R().roots) n += !c->killed && !c->parent && c->playing;
    return n;
}
int DOTween::TotalActiveTweens() {
    int n = 0;
    for (Core* c : R().roots) n += !c->killed && !c->parent;
    return n;
}

void DOTween::ManualUpdate(float deltaTime, float unscaledDeltaTime) {
    auto& r = R();
    if (r.updating) return;  // an update from inside a callback would run tweens twice
    r.updating = true;
    // Tweens created by callbacks during this pass wait for the next update.
    const std::size_t n = r.roots.size();
    // Uses an index because a callback may create a tween and make the vector move its storage.
    for (std::size_t i = 0; i < n; ++i) {
        Core* c = r.roots[i];
        if (c->killed || c->parent || !c->playing) continue;
        if (c->TargetLost()) {
            c->killed = true;  // no callbacks: they would likely reach the destroyed object
            continue;
        }
        try {
            float dt = c->independent ? unscaledDeltaTime : deltaTime;
            // Negative and NaN steps count as 0; time never runs backwards from here.
            if (!(dt >= 0)) dt = 0;
            if (!c->delayDone) {
                c->delayElapsed += dt;
                if (c->delayElapsed < c->delay) continue;
                // Time beyond the delay goes to the tween: with a delay of 0.5, 0.4 waited and a
                // step of 0.3, it starts 0.2 s in.
                dt = c->delayElapsed - c->delay;
                c->delayElapsed = c->delay;
                c->delayDone = true;
            }
            Goto(*c, c->position + dt);
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in a tween, killed: ") + e.what());
            c->killed = true;
        }
    }
    std::vector<Core*> dead;
    // Drops killed tweens and those now run by a sequence; the latter stay owned and are freed
    // with their tree.
    std::erase_if(r.roots, [&](Core* c) {
        if (c->killed) dead.push_back(c);
        return c->killed || c->parent;
    });
    r.updating = false;
    for (Core* c : dead) FreeTree(c);
}

namespace DOVirtual {
Tween DelayedCall(float delay, TweenCallback fn, bool ignoreTimeScale) {
    // The wait is the duration, not a delay, so killing the tween cancels the call and completing
    // it makes the call at once. A delay of 0 fires on the next update.
    Tween t = MakeEmpty(delay);
    t.OnComplete(std::move(fn)).SetUpdate(ignoreTimeScale);
    return t;
}
Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
    if (!onUpdate) return Tween();
    // The start is the fixed `from`, and `onUpdate` serves as the setter, so it receives the value
    // at every step.
    return MakeValue<float>([from] { return from; }, std::move(onUpdate), to, duration).SetEase(Ease::OutQuad);
}
}  // namespace DOVirtual

}  // namespace engine
