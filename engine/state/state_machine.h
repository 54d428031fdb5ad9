#pragma once
// A small state machine of scene objects. A StateMachine lists its states; each State is a scene
// object of its own whose StateBehaviour components hear the machine:
//   OnStateAwake  once, just before the state is first entered
//   OnStateBegin  each time the state is entered
//   OnStateEnd    each time it is left
// The machine enters its start state before its first frame. A transition asked for while
// another is being made (from a begin or end hook) is made right after that one.
//
// Template form:
//   {"name": "Menu", "components": [{"type": "StateMachine", "startState": {"ref": "Menu/Title", "component": "State"},
//                                    "states": [{"ref": "Menu/Title", "component": "State"}, ...]}],
//    "children": [{"name": "Title", "components": [{"type": "State"}, {"type": "UIState", ...}]}, ...]}
#include <deque>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class StateMachine;
class StateBehaviour;

class State : public Behaviour {
public:
    // The machine that lists this state; null when none does.
    StateMachine* machine() const { return machine_.get(); }
    bool awakened() const { return awakened_; }
    bool isCurrent() const;

    ENGINE_NO_FIELDS(Behaviour)

private:
    friend class StateMachine;
    // The hooks of every StateBehaviour on this object, in component order.
    std::vector<StateBehaviour*> Behaviours() const;
    Ref<StateMachine> machine_;
    bool awakened_ = false;
};

class StateMachine : public Behaviour {
public:
    std::vector<Ref<State>> states;
    Ref<State> startState;

    ENGINE_FIELDS_WITH_BASE(Behaviour, states, startState)

    State* currentState() const { return current_.get(); }

    // Leaves the current state (its end hooks) and enters `next` (set-up hooks the first time,
    // then begin hooks). A null state or one this machine does not list is refused with an
    // error in the log; entering the current state again ends and begins it.
    void Transition(State* next);

    void Awake() override;
    void Start() override;

private:
    void Enter(State* next);
    Ref<State> current_;
    std::deque<Ref<State>> pending_;
    bool transitioning_ = false;
};

// A component on a state's object that the machine calls.
class StateBehaviour : public Behaviour {
public:
    virtual void OnStateAwake() {}
    virtual void OnStateBegin() {}
    virtual void OnStateEnd() {}

    // The state on the same object; null without one.
    State* state() const { return gameObject()->GetComponent<State>(); }
    StateMachine* machine() const;
    // Asks this state's machine to move to `next`; an error in the log without a machine.
    void Transition(State* next) const;
};

}  // namespace engine
