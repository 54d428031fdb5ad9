/*
 * Runs animation state machines on the frame clock. UpdateAll walks a shared list that animators
 * join in Awake, and Advance takes at most one transition, moves the time on and fires the events
 * it passed. Game code steers an animator through integers, triggers and Play, even from inside an
 * event handler. The current state is kept as an index and a name, so it can be found again when
 * the state list changes. Enter raises a serial number, by which event firing notices that a
 * handler has moved the animator on.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reset.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {

namespace {
// A chain of states that end at once (zero length, each naming a next one) stops here per advance.
constexpr int kMaxHopsPerAdvance = 16;
// Events of a looping state are looked for in at most this many passes per advance.
constexpr int kMaxPassesPerAdvance = 1000;
// Frame times summed in single precision drift by a hair; a moment due within this many seconds
// of the clock counts as reached, so an event at 0.25 s fires on the frame that reaches 0.25 s.
constexpr float kReached = 1e-5f;

std::vector<Ref<Animator>>& Animators() {
    static std::vector<Ref<Animator>> list;
    return list;
}
ResetHook resetAnimators([] { Animators().clear(); });

std::string OwnerName(const Animator& a) { return a.gameObject() ? a.gameObject()->name() : a.name(); }
}  // namespace

// Entries whose animator is gone are dropped before the walk, not during it, so the indices stay
// steady while events run.
void Animator::UpdateAll() {
    auto& list = Animators();
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Animator>& a) { return !a; }), list.end());
    const float dt = Time::deltaTime();
    // By index: events may create animators (they wait for the next frame) or destroy them.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n && i < list.size(); ++i) {
        Animator* animator = list[i].get();
        if (!animator || animator->destroyRequested() || !animator->isActiveAndEnabled()) continue;
        World::Guard("Animator", animator, [animator, dt] { animator->Advance(dt); });
    }
}

// Unknown names are reported here and tolerated later: a bad transition is skipped, a bad next
// state is ignored and a bad default falls back to the first state.
void Animator::Awake() {
    for (const AnimatorStateData& s : states) {
        if (!s.next.empty() && Find(s.next) < 0)
            Log::Error("Animator on " + OwnerName(*this) + ": state \"" + s.name + "\" goes on to unknown state \"" +
                       s.next + "\"");
        for (const AnimatorTransition& t : s.transitions)
            if (Find(t.to) < 0)
                Log::Error("Animator on " + OwnerName(*this) + ": state \"" + s.name +
                           "\" has a transition to unknown state \"" + t.to + "\"");
    }
    for (const AnimatorTransition& t : anyState)
        if (Find(t.to) < 0)
            Log::Error("Animator on " + OwnerName(*this) + ": transition to unknown state \"" + t.to + "\"");
    if (!defaultState.empty() && Find(defaultState) < 0)
        Log::Error("Animator on " + OwnerName(*this) + ": unknown default state \"" + defaultState + "\"");
    EnsureState();
    Animators().emplace_back(this);
}

// With duplicate names the first state wins; -1 means there is none.
int Animator::Find(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animator::HasState(std::string_view stateName) const { return Find(stateName) >= 0; }

void Animator::EnsureState() {
    // The name is compared as well as the index, because an edited list may hold another state at
    // the same place. A state found again by name keeps its time and does not restart.
    if (current_ >= 0 && current_ < static_cast<int>(states.size()) && states[current_].name == currentName_) return;
    // First use, or the state list was changed under us: find the state again by name.
    int index = currentName_.empty() ? -1 : Find(currentName_);
    if (index < 0) {
        if (states.empty()) {
            current_ = -1;
            return;
        }
        index = defaultState.empty() ? 0 : std::max(0, Find(defaultState));
        Enter(index, 0);
        return;
    }
    current_ = index;
}

// Needs a valid index. The fresh flag lets events at the exact starting time fire on the next
// advance, and the serial rises even when a state is entered again.
void Animator::Enter(int state, float timeInState) {
    current_ = state;
    currentName_ = states[state].name;
    stateTime_ = timeInState;
    fresh_ = true;
    ++serial_;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    const int index = Find(stateName);
    if (index < 0) {
        Log::Warning("Animator on " + OwnerName(*this) + ": no state named \"" + std::string(stateName) + "\"");
        return;
    }
    EnsureState();
    // A negative time means "play unless already playing", while 0 or more restarts the state.
    // Play with 0.5 on a 2 s state starts it at 1 s.
    if (normalizedTime < 0 && index == current_) return;
    Enter(index, std::max(0.0f, normalizedTime) * states[index].length);
}

void Animator::SetInteger(std::string_view name, int value) { integers_[std::string(name)] = value; }

// An integer never set reads as 0, so a condition that asks for 0 holds from the start.
int Animator::GetInteger(std::string_view name) const {
    auto it = integers_.find(name);
    return it == integers_.end() ? 0 : it->second;
}

// Stays raised until a transition that uses it is taken or ResetTrigger lowers it, so it may be
// set before the state that waits for it.
void Animator::SetTrigger(std::string_view name) { triggers_[std::string(name)] = true; }

void Animator::ResetTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it != triggers_.end()) it->second = false;
}

const std::string& Animator::currentStateName() const { return currentName_; }

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    AnimatorStateInfo info;
    if (current_ < 0 || current_ >= static_cast<int>(states.size())) return info;
    const AnimatorStateData& s = states[current_];
    info.name = s.name;
    info.length = s.length;
    info.loop = s.loop;
    // Not wrapped or capped: 2.5 s into a 1 s loop reads 2.5. A state without length reads as
    // finished.
    info.normalizedTime = s.length > 0 ? stateTime_ / s.length : 1.0f;
    return info;
}

// The trigger and all conditions must hold together, and a transition with neither never fires.
// The trigger is just read here; TryTransitions lowers it.
bool Animator::Holds(const AnimatorTransition& t) const {
    if (t.trigger.empty() && t.conditions.empty()) return false;
    if (!t.trigger.empty()) {
        auto it = triggers_.find(t.trigger);
        if (it == triggers_.end() || !it->second) return false;
    }
    for (const AnimatorCondition& c : t.conditions) {
        const int v = GetInteger(c.parameter);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
            case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
            case AnimatorConditionMode::Less: ok = v < c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::TryTransitions(const std::vector<AnimatorTransition>& list) {
    if (list.empty()) return false;
    // Compares addresses, not contents, so callers have to pass the member itself and not a copy.
    const bool fromAnyState = &list == &anyState;
    for (const AnimatorTransition& t : list) {
        if (!Holds(t)) continue;
        const int target = Find(t.to);
        if (target < 0) continue;  // reported at creation
        // A standing condition would otherwise restart its state on every frame.
        if (fromAnyState && target == current_) continue;
        // Lowered only for the transition taken; a trigger whose transition was skipped above
        // stays raised.
        if (!t.trigger.empty()) triggers_[t.trigger] = false;
        Enter(target, 0);
        return true;
    }
    return false;
}

void Animator::Dispatch(const std::string& function) {
    GameObject* go = gameObject();
    if (!go) return;
    // Collected before any call, because a handler may add or remove components while the owner's
    // list is being walked.
    std::vector<Component*> receivers;
    for (auto& c : go->components())
        if (dynamic_cast<AnimationEventReceiver*>(c.get())) receivers.push_back(c.get());
    bool handled = false;
    for (Component* c : receivers) {
        if (c->destroyRequested()) continue;
        auto* r = dynamic_cast<AnimationEventReceiver*>(c);
        World::Guard("OnAnimationEvent", c, [&] {
            if (r->OnAnimationEvent(function)) handled = true;
        });
    }
    if (!handled)
        Log::Warning("Animation event \"" + function + "\" of state \"" + currentName_ + "\" on " + go->name() +
                     " has no receiver");
}

bool Animator::FireEvents(float from, float to, bool includeFrom) {
    const AnimatorStateData& s = states[current_];
    if (s.events.empty()) return true;
    struct Due {
        float at;
        std::size_t index;
    };
    std::vector<Due> due;
    // The start is normally excluded and the end included, so neighbouring frames share no event.
    // With an event at 0.25, a frame ending at 0.249995 fires it within the tolerance, and the
    // next frame's lower bound of 0.250005 rules it out.
    auto inWindow = [&](float at) { return (includeFrom ? at >= from : at > from + kReached) && at <= to + kReached; };
    if (s.loop && s.length > 0) {
        // Events are placed on the unwrapped clock, pass by pass. For a 1 s loop going from 0.9 to
        // 2.3, passes 0 to 2 are searched, and an event at 0.25 fires at 1.25 and 2.25.
        const int first = static_cast<int>(std::floor(from / s.length));
        const int last = std::min(static_cast<int>(std::floor((to + kReached) / s.length)), first + kMaxPassesPerAdvance);
        for (int k = first; k <= last; ++k)
            for (std::size_t i = 0; i < s.events.size(); ++i) {
                const float at = static_cast<float>(k) * s.length + s.events[i].time;
                if (inWindow(at)) due.push_back({at, i});
            }
    } else {
        for (std::size_t i = 0; i < s.events.size(); ++i)
            if (inWindow(s.events[i].time)) due.push_back({s.events[i].time, i});
    }
    // Events may be listed in any order; those due at the same moment keep their list order.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });

    const Ref<Animator> self(this);
    const unsigned serial = serial_;
    for (const Due& d : due) {
        // Copied: a handler may change the state list.
        const std::string function = states[current_].events[d.index].function;
        Dispatch(function);
        // The handler may have destroyed this animator or entered a state, so self is tested
        // before any member is read. The remaining events belonged to the old state and are
        // dropped.
        if (!self || serial_ != serial) return false;
    }
    return true;
}

void Animator::Advance(float deltaTime) {
    EnsureState();
    if (current_ < 0) return;
    if (TryTransitions(anyState) || TryTransitions(states[current_].transitions)) {
        // The new state starts now and takes this frame's time below.
    }
    // A negative speed holds the state still; time does not run backwards.
    float remaining = std::max(0.0f, deltaTime * speed);
    for (int hop = 0; hop < kMaxHopsPerAdvance; ++hop) {
        const AnimatorStateData& s = states[current_];
        const float from = stateTime_;
        const bool includeFrom = fresh_;
        fresh_ = false;
        // The pass's end first: most frames fall inside it and need not look the next state up.
        const bool passEnds = !s.loop && !s.next.empty() && from + remaining >= s.length - kReached;
        const int next = passEnds ? Find(s.next) : -1;
        if (next >= 0) {
            // Time left over goes to the next state: from 0.95 with 0.1 to spend in a 1 s state,
            // 0.05 remains. The inner maximum covers a state started beyond its end, whose time
            // must not jump back.
            const float rest = std::max(0.0f, from + remaining - std::max(from, s.length));
            stateTime_ = std::max(from, s.length);
            // A handler has already chosen another state, or the animator is gone, so going on to
            // the next one would override that choice.
            if (!FireEvents(from, stateTime_, includeFrom)) return;
            Enter(next, 0);
            remaining = rest;
            continue;
        }
        stateTime_ = from + remaining;
        FireEvents(from, stateTime_, includeFrom);
        return;
    }
}

}  // namespace engine
