#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

// Components that take animation events implement this. When a state's event comes due, the
// animator offers its function name to every component on its own object that implements it, in
// component order; a component returns true when it knows the name (as a fighter's relay knows
// "HitTarget"). An event nobody handles is logged as a warning.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual bool OnAnimationEvent(std::string_view function) = 0;
};

// A call at `time` seconds into its state.
struct AnimationEvent {
    float time = 0;
    std::string function;
    ENGINE_FIELDS(time, function)
};

enum class AnimatorConditionMode { Equals, NotEqual, Greater, Less };

// An integer parameter compared with a threshold.
struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::Equals;
    int threshold = 0;
    ENGINE_FIELDS(parameter, mode, threshold)
};

// Taken when its trigger is set (if it names one) and all its conditions hold; taking it consumes
// the trigger. A transition with neither a trigger nor a condition is never taken.
struct AnimatorTransition {
    std::string to;
    std::string trigger;
    std::vector<AnimatorCondition> conditions;
    ENGINE_FIELDS(to, trigger, conditions)
};

struct AnimatorStateData {
    std::string name;
    // Seconds of one pass at speed 1.
    float length = 1;
    bool loop = false;
    std::vector<AnimationEvent> events;
    // Entered when a pass of a state that does not loop ends; empty: stay on its last frame.
    std::string next;
    std::vector<AnimatorTransition> transitions;
    ENGINE_FIELDS(name, length, loop, events, next, transitions)
};

struct AnimatorStateInfo {
    std::string name;
    // Passes completed plus the fraction of the current one; beyond 1 after a pass ends.
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

// A state machine of named animation states, advanced in game time once per frame after the
// tweens (FramePhase::Animation). Template JSON:
//   {"type": "Animator", "defaultState": "idle", "speed": 1,
//    "states": [{"name": "idle", "length": 1, "loop": true},
//               {"name": "attack", "length": 0.8, "next": "idle",
//                "events": [{"time": 0.4, "function": "HitTarget"}]},
//               {"name": "run", "length": 0.6, "loop": true,
//                "transitions": [{"to": "idle", "conditions": [{"parameter": "state", "mode": 0, "threshold": 0}]}]}],
//    "anyState": [{"to": "die", "trigger": "Die"}]}
// Condition modes: 0 equals, 1 not equal, 2 greater, 3 less.
class Animator : public Behaviour {
public:
    std::vector<AnimatorStateData> states;
    // Transitions checked from every state before the current state's own.
    std::vector<AnimatorTransition> anyState;
    // Entered when the animator is created; empty: the first state.
    std::string defaultState;
    // Multiplies the passage of time in every state; 0 holds the current frame.
    float speed = 1;

    // Enters the state at once. With no time given, a state already playing carries on; otherwise
    // the state starts at `normalizedTime` (a fraction of its length). An unknown name is logged
    // and changes nothing.
    void Play(std::string_view stateName, float normalizedTime = -1);
    bool HasState(std::string_view stateName) const;

    void SetInteger(std::string_view name, int value);
    // 0 for a parameter never set.
    int GetInteger(std::string_view name) const;
    // A trigger stays set until a transition takes it or ResetTrigger clears it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    const std::string& currentStateName() const;

    // Advances by `deltaTime` seconds (times `speed`): transitions, events, the end of a pass.
    // The frame loop calls it for every active and enabled animator.
    void Advance(float deltaTime);

    // Enters the default state and joins the frame loop; reports states that name missing states.
    void Awake() override;

    ENGINE_FIELDS_WITH_BASE(Behaviour, states, anyState, defaultState, speed)

    // Frame loop: advances every active animator by the frame's game time.
    static void UpdateAll();

private:
    int Find(std::string_view name) const;
    void Enter(int state, float timeInState);
    bool TryTransitions(const std::vector<AnimatorTransition>& list);
    bool Holds(const AnimatorTransition& t) const;
    // Fires the events of the current state due in (from, to] (or [from, to] on a fresh entry).
    // Returns false when an event changed the state or destroyed the animator.
    bool FireEvents(float from, float to, bool includeFrom);
    void Dispatch(const std::string& function);
    void EnsureState();

    // Index into `states`, or -1 before the first state is entered.
    int current_ = -1;
    std::string currentName_;
    float stateTime_ = 0;
    bool fresh_ = false;  // entered since the last advance: events at its start time are due
    unsigned serial_ = 0;  // counts state entries, so an event's handler that plays a state is seen
    std::map<std::string, int, std::less<>> integers_;
    std::map<std::string, bool, std::less<>> triggers_;
};

}  // namespace engine
