// The state machine: set-up once before the first entry, begin and end on each change, the
// start state before the first frame, transitions asked for from inside hooks, refusals.
#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/log/log.h"
#include "engine/state/state_machine.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// Entries have the form "object.hook". The fixture clears the list in SetUp, so a test sees only
// its own calls.
std::vector<std::string> calls;

class Hooked : public StateBehaviour {
public:
    Ref<State> next;  // where OnStateBegin moves on to, when set
    void OnStateAwake() override { calls.push_back(gameObject()->name() + ".awake"); }
    void OnStateBegin() override {
        calls.push_back(gameObject()->name() + ".begin");
        // The transition is asked for after the begin entry is logged and while the machine is
        // still busy entering this state.
        if (next) Transition(next.get());
    }
    void OnStateEnd() override { calls.push_back(gameObject()->name() + ".end"); }
};

// Builds a Menu object that carries the machine, with children A, B and C that each have a State
// and a Hooked. The vectors share the same index, so hooks[1] sits on the same object as
// states[1]. A is the start state, but nothing is entered until a test runs a frame.
class StateMachineTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        calls.clear();
        root = GameObject::Create("Menu");
        for (const char* n : {"A", "B", "C"}) {
            GameObject* s = GameObject::Create(n);
            s->transform()->SetParent(root->transform(), false);
            State* st = s->AddComponent<State>();
            hooks.push_back(s->AddComponent<Hooked>());
            states.push_back(st);
        }
        machine = root->AddComponent<StateMachine>();
        for (State* s : states) machine->states.emplace_back(s);
        machine->startState = states[0];
    }
    GameObject* root = nullptr;
    StateMachine* machine = nullptr;
    std::vector<State*> states;
    std::vector<Hooked*> hooks;
};

// Going A, B, A, B shows that awake comes once per state, just before its first begin, while begin
// and end come with each visit. C is never entered and so is never set up.
TEST_F(StateMachineTest, EntersTheStartStateBeforeTheFirstFrameAndSetsUpEachStateOnce) {
    EXPECT_EQ(machine->currentState(), nullptr);
    Step();
    EXPECT_EQ(machine->currentState(), states[0]);
    EXPECT_TRUE(states[0]->isCurrent());
    hooks[0]->Transition(states[1]);
    hooks[1]->Transition(states[0]);
    hooks[0]->Transition(states[1]);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.awake", "A.begin", "A.end", "B.awake", "B.begin", "B.end",
                                               "A.begin", "A.end", "B.begin"}));
    EXPECT_FALSE(states[2]->awakened());
}

TEST_F(StateMachineTest, ATransitionAskedForInsideABeginHookFollowsTheOneUnderWay) {
    hooks[1]->next = states[2];
    Step();
    calls.clear();
    machine->Transition(states[1]);
    // Both changes are finished when the single Transition call returns. B is fully entered before
    // it is left, so its begin and end stay paired.
    EXPECT_EQ(machine->currentState(), states[2]);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.end", "B.awake", "B.begin", "B.end", "C.awake", "C.begin"}));
}

// Each of the three requests is refused with its own log message, and A stays the current state
// throughout.
TEST_F(StateMachineTest, RefusesNoStateAndAStateOfAnotherMachine) {
    Step();
    GameObject* stray = GameObject::Create("Stray");
    State* other = stray->AddComponent<State>();
    // This hook has a State beside it but no machine above it. Its request fails even though the
    // target is a proper state of the fixture's machine.
    Hooked* strayHooks = stray->AddComponent<Hooked>();
    LogCapture log;
    machine->Transition(nullptr);
    machine->Transition(other);
    strayHooks->Transition(states[1]);  // belongs to no machine
    EXPECT_EQ(log.Count("transition to no state"), 1u);
    EXPECT_EQ(log.Count("is not one of its states"), 1u);
    EXPECT_EQ(log.Count("belongs to no state machine"), 1u);
    EXPECT_EQ(machine->currentState(), states[0]);
}

TEST_F(StateMachineTest, BuildsFromATemplate) {
    Types::Register<Hooked>("Hooked");
    // From here on the test works only with the objects built from the template, not with the
    // fixture's pointers.
    World::Reset();
    RegisterEngineTypes();
    calls.clear();
    // The references name children that come later in the same template. The start state is the
    // second in the list, so a machine that ignored the field and took the first would fail.
    const Json node = Json::parse(R"({"name": "Flow",
        "components": [{"type": "StateMachine", "startState": {"ref": "Second", "component": "State"},
                        "states": [{"ref": "First", "component": "State"}, {"ref": "Second", "component": "State"}]}],
        "children": [{"name": "First", "components": [{"type": "State"}, {"type": "Hooked"}]},
                     {"name": "Second", "components": [{"type": "State"}, {"type": "Hooked"}]}]})");
    GameObject* go = World::Build(node, {});
    Step();
    StateMachine* m = go->GetComponent<StateMachine>();
    ASSERT_NE(m->currentState(), nullptr);
    EXPECT_EQ(m->currentState()->gameObject()->name(), "Second");
    // First was never entered, so none of its hooks ran.
    EXPECT_EQ(calls, (std::vector<std::string>{"Second.awake", "Second.begin"}));
}

}  // namespace
