/*
 * Carries a StateBehaviour's request for a state change, through its state's link to the machine,
 * into a queue that one loop drains. Awake sets those links, so a listed state can ask for a
 * transition before it was ever entered. Start then enters the start state.
 */
#include "engine/state/state_machine.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {

bool State::isCurrent() const {
    StateMachine* m = machine();
    return m && m->currentState() == this;
}

std::vector<StateBehaviour*> State::Behaviours() const { return gameObject()->GetComponents<StateBehaviour>(); }

void StateMachine::Awake() {
    for (const Ref<State>& s : states)
        if (State* st = s.get()) st->machine_ = this;
}

// A state entered before Start is kept; the start state applies only while none is current.
void StateMachine::Start() {
    if (!current_ && startState) Transition(startState.get());
}

void StateMachine::Transition(State* next) {
    if (!next) {
        Log::Error("StateMachine \"" + gameObject()->name() + "\": transition to no state");
        return;
    }
    const bool listed = std::any_of(states.begin(), states.end(), [next](const Ref<State>& s) { return s.get() == next; });
    if (!listed) {
        Log::Error("StateMachine \"" + gameObject()->name() + "\": \"" + next->gameObject()->name() +
                   "\" is not one of its states");
        return;
    }
    // If B's begin hook asks for C, the nested call only queues C and returns; the outer loop
    // enters C after B's remaining begin hooks.
    pending_.emplace_back(next);
    if (transitioning_) return;
    transitioning_ = true;
    while (!pending_.empty()) {
        State* s = pending_.front().get();
        pending_.pop_front();
        if (s) Enter(s);
    }
    transitioning_ = false;
}

void StateMachine::Enter(State* next) {
    next->machine_ = this;
    if (State* old = current_.get()) {
        for (StateBehaviour* b : old->Behaviours())
            World::Guard("OnStateEnd", b, [b] { b->OnStateEnd(); });
    }
    // Set between the hooks: isCurrent still holds for the old state in its end hooks, and for the
    // new one in its awake and begin hooks.
    current_ = next;
    if (!next->awakened_) {
        next->awakened_ = true;
        for (StateBehaviour* b : next->Behaviours())
            World::Guard("OnStateAwake", b, [b] { b->OnStateAwake(); });
    }
    for (StateBehaviour* b : next->Behaviours())
        World::Guard("OnStateBegin", b, [b] { b->OnStateBegin(); });
}

StateMachine* StateBehaviour::machine() const {
    State* s = state();
    return s ? s->machine() : nullptr;
}

void StateBehaviour::Transition(State* next) const {
    StateMachine* m = machine();
    if (!m) {
        Log::Error("\"" + gameObject()->name() + "\" asks for a transition but belongs to no state machine");
        return;
    }
    m->Transition(next);
}

}  // namespace engine
