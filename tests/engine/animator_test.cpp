/*
 * Checks an Animator by running a four-state JSON machine and reading back the state name, the
 * normalized time and the events that reached an EventLog on the same object. Two clocks drive it:
 * the fixture's Step and Advance run whole world frames at 60 a second, so activity and update
 * order count, while anim->Advance hands one time step straight to the animator. Several tests
 * rewrite anim->states by index, in the template's order: 0 idle, 1 attack, 2 run, 3 die.
 */
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/log/log.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// Records the events it is offered; knows only the names in `known`.
class EventLog : public Behaviour, public AnimationEventReceiver {
public:
    // A name outside this list makes OnAnimationEvent return false, which is how "Unheard" below
    // ends up without a receiver.
    std::vector<std::string> known = {"HitTarget", "Step"};
    std::vector<std::pair<std::string, float>> heard;  // name, game time
    std::function<void(std::string_view)> onEvent;
    bool OnAnimationEvent(std::string_view function) override {
        for (auto& k : known)
            if (k == function) {
                // Recorded before the callback runs, so an event whose handler switches the state
                // is still counted.
                heard.emplace_back(std::string(function), Time::time());
                if (onEvent) onEvent(function);
                return true;
            }
        return false;
    }
    int Count(std::string_view name) const {
        int n = 0;
        for (auto& h : heard) n += h.first == name;
        return n;
    }
    ENGINE_NO_FIELDS(Behaviour)
};

// idle (loop) <- attack (0.5 s, event at 0.26) ; run (loop) ; die (no next)
constexpr const char* kFighter = R"({"name":"Model","components":[
  {"type":"EventLog"},
  {"type":"Animator","defaultState":"idle","states":[
    {"name":"idle","length":1,"loop":true},
    {"name":"attack","length":0.5,"next":"idle","events":[{"time":0.26,"function":"HitTarget"}]},
    {"name":"run","length":0.5,"loop":true,"events":[{"time":0.1,"function":"Step"}],
     "transitions":[{"to":"idle","trigger":"Stop"}]},
    {"name":"die","length":1}],
   "anyState":[{"to":"die","trigger":"Die"},
               {"to":"attack","conditions":[{"parameter":"state","mode":0,"threshold":3}]}]}]})";

class AnimatorTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Types::Register<EventLog>("EventLog");
        // EventLog has to be registered by now, because the template names it as a component type.
        go = World::Build(Json::parse(kFighter), {World::ActiveScene(), nullptr, true});
        ASSERT_NE(go, nullptr);
        anim = go->GetComponent<Animator>();
        events = go->GetComponent<EventLog>();
        ASSERT_NE(anim, nullptr);
        ASSERT_NE(events, nullptr);
    }
    std::string State() const { return anim->GetCurrentAnimatorStateInfo().name; }
    GameObject* go = nullptr;
    Animator* anim = nullptr;
    EventLog* events = nullptr;
};

TEST_F(AnimatorTest, StartsInDefaultStateAndPlaySwitchesAtOnce) {
    EXPECT_EQ(State(), "idle");
    anim->Play("run");
    EXPECT_EQ(State(), "run");
    EXPECT_EQ(anim->currentStateName(), "run");
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    Step(15);  // 0.25 s of a 0.5 s state
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-4);
}

TEST_F(AnimatorTest, UnknownStateIsReportedAndChangesNothing) {
    LogCapture log;
    anim->Play("run");
    anim->Play("fly");
    EXPECT_EQ(State(), "run");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "fly"));
}

TEST_F(AnimatorTest, PlayWithoutTimeContinuesARunningStateAndWithTimeRestartsIt) {
    anim->Play("run");
    Step(12);  // 0.2 s
    anim->Play("run");
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.4f, 1e-4);
    anim->Play("run", 0);
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    // The second argument is a fraction of the state's length, not seconds: 0.5 starts run at 0.25
    // s.
    anim->Play("run", 0.5f);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-6);
}

TEST_F(AnimatorTest, EventFiresOnceAtItsTimeThenStateGoesOnToNext) {
    anim->Play("attack");
    Step(15);  // 0.25 s: not yet
    EXPECT_EQ(events->Count("HitTarget"), 0);
    Step(1);  // 0.2667 s
    ASSERT_EQ(events->Count("HitTarget"), 1);
    Step(13);  // 0.483 s: still attacking, no repeat
    EXPECT_EQ(State(), "attack");
    EXPECT_EQ(events->Count("HitTarget"), 1);
    // 31 frames in all, about 0.517 s, so attack has ended and its next state has taken over.
    Step(2);  // past 0.5 s
    EXPECT_EQ(State(), "idle");
    Step(120);
    EXPECT_EQ(events->Count("HitTarget"), 1);
    // A new attack strikes again.
    anim->Play("attack");
    Advance(0.5);
    EXPECT_EQ(events->Count("HitTarget"), 2);
}

TEST_F(AnimatorTest, TimeLeftOverAtTheEndOfAStateCarriesIntoTheNext) {
    anim->Play("attack", 0.9f);  // 0.05 s left
    // 0.05 s finishes attack and the other 0.2 s goes to idle, which is 1 s long, hence 0.2.
    // Dropping the remainder would leave idle at 0.
    anim->Advance(0.25f);
    EXPECT_EQ(State(), "idle");
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.2f, 1e-5);
}

TEST_F(AnimatorTest, LoopingStateFiresItsEventOncePerPass) {
    anim->Play("run");
    Advance(1.2);  // passes start at 0, 0.5, 1.0: events at 0.1, 0.6, 1.1
    EXPECT_EQ(events->Count("Step"), 3);
    // One long step covering several passes fires each pass's event.
    anim->Play("run", 0);
    events->heard.clear();
    // From 0 to 1.0 s the step crosses 0.1 and 0.6, so two events are due.
    anim->Advance(1.0f);
    EXPECT_EQ(events->Count("Step"), 2);
}

TEST_F(AnimatorTest, EventAtTheStartOfAStateFiresOnEntry) {
    anim->states[1].events = {{0.0f, "HitTarget"}};
    anim->Play("attack");
    // An event at time 0 lies on the edge of the first step: it must count as due there, yet not
    // again in the second step.
    anim->Advance(0.01f);
    EXPECT_EQ(events->Count("HitTarget"), 1);
    anim->Advance(0.01f);
    EXPECT_EQ(events->Count("HitTarget"), 1);
}

TEST_F(AnimatorTest, SpeedAndTimeScaleScaleTheStateClock) {
    anim->speed = 2;
    anim->Play("attack");
    Step(8);  // 0.133 s game time = 0.267 s of state time
    EXPECT_EQ(events->Count("HitTarget"), 1);
    anim->speed = 1;
    anim->Play("run", 0);
    Time::setTimeScale(0);
    Step(60);
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    Time::setTimeScale(1);
}

TEST_F(AnimatorTest, TriggerTakesAnyStateTransitionAndIsConsumed) {
    anim->SetTrigger("Die");
    Step();
    EXPECT_EQ(State(), "die");
    // Had the trigger stayed set, the any-state transition would pull idle back to die within
    // these frames.
    anim->Play("idle");
    Step(5);
    EXPECT_EQ(State(), "idle");  // the trigger was used up
}

TEST_F(AnimatorTest, TriggerWaitsForAStateThatUsesItUnlessReset) {
    anim->SetTrigger("Stop");  // idle has no transition on Stop
    Step(3);
    EXPECT_EQ(State(), "idle");
    anim->Play("run");
    Step();
    EXPECT_EQ(State(), "idle");

    anim->Play("run");
    anim->SetTrigger("Stop");
    anim->ResetTrigger("Stop");
    Step(3);
    EXPECT_EQ(State(), "run");
}

TEST_F(AnimatorTest, IntegerConditionTransitionsOnceFromAnyState) {
    EXPECT_EQ(anim->GetInteger("state"), 0);
    anim->SetInteger("state", 3);
    EXPECT_EQ(anim->GetInteger("state"), 3);
    Step();
    EXPECT_EQ(State(), "attack");
    // The standing condition does not restart the attack on every frame.
    Step(15);
    // It takes 16 frames, about 0.267 s, to pass 0.26 s, so the frame that takes the transition
    // also counts towards attack's time. A restart on each frame would never reach the event.
    EXPECT_EQ(events->Count("HitTarget"), 1);
    EXPECT_GT(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, ConditionModes) {
    struct Case {
        AnimatorConditionMode mode;
        int threshold;
        int value;
        bool taken;
    };
    // Each mode gets one value that satisfies it and one that just fails; for Greater and Less the
    // failing value equals the threshold, so both are strict.
    const Case cases[] = {
        {AnimatorConditionMode::Equals, 2, 2, true},    {AnimatorConditionMode::Equals, 2, 3, false},
        {AnimatorConditionMode::NotEqual, 2, 3, true},  {AnimatorConditionMode::NotEqual, 2, 2, false},
        {AnimatorConditionMode::Greater, 2, 3, true},   {AnimatorConditionMode::Greater, 2, 2, false},
        {AnimatorConditionMode::Less, 2, 1, true},      {AnimatorConditionMode::Less, 2, 2, false},
    };
    for (const Case& c : cases) {
        // Gives idle a single transition with an empty trigger and one condition, so the integer
        // alone decides. The parameter "state" stays 0, which keeps the any-state attack out of
        // the way.
        anim->states[0].transitions = {{"run", "", {{"mode", c.mode, c.threshold}}}};
        anim->SetInteger("mode", c.value);
        anim->Play("idle");
        anim->Advance(0.01f);
        EXPECT_EQ(State(), c.taken ? "run" : "idle") << "mode " << static_cast<int>(c.mode) << " value " << c.value;
    }
}

TEST_F(AnimatorTest, HandlerThatChangesStateStopsTheRestOfTheOldStatesEvents) {
    anim->states[1].events = {{0.1f, "HitTarget"}, {0.2f, "HitTarget"}};
    events->onEvent = [this](std::string_view) { anim->Play("run"); };
    anim->Play("attack");
    // The step covers both 0.1 and 0.2. The first handler call leaves attack, so the event at 0.2
    // must not be delivered.
    anim->Advance(0.3f);
    EXPECT_EQ(events->Count("HitTarget"), 1);
    EXPECT_EQ(State(), "run");
}

TEST_F(AnimatorTest, EventWithoutReceiverIsReported) {
    LogCapture log;
    anim->states[1].events = {{0.1f, "Unheard"}};
    anim->Play("attack");
    anim->Advance(0.2f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Unheard"));
}

TEST_F(AnimatorTest, InactiveOrDisabledAnimatorDoesNotAdvance) {
    anim->Play("attack");
    anim->setEnabled(false);
    // A full second is longer than the whole attack, so progress while disabled would show as a
    // changed state or a fired event.
    Advance(1);
    EXPECT_EQ(State(), "attack");
    EXPECT_EQ(events->Count("HitTarget"), 0);
    anim->setEnabled(true);
    go->SetActive(false);
    Advance(1);
    go->SetActive(true);
    // Attack is still current after both pauses: 0.3 s more passes 0.26 s and fires the event
    // once.
    Advance(0.3);
    EXPECT_EQ(events->Count("HitTarget"), 1);
}

TEST_F(AnimatorTest, BadTargetsAreReportedAtCreation) {
    LogCapture log;
    World::Build(Json::parse(R"({"name":"Bad","components":[{"type":"Animator","states":[
        {"name":"a","next":"nowhere","transitions":[{"to":"missing","trigger":"t"}]}]}]})"),
                 {World::ActiveScene(), nullptr, true});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nowhere"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "missing"));
}

TEST_F(AnimatorTest, AnimatorOnACopyRunsOnItsOwn) {
    GameObject* copy = Instantiate(go);
    auto* copyAnim = copy->GetComponent<Animator>();
    ASSERT_NE(copyAnim, nullptr);
    EXPECT_EQ(copyAnim->states.size(), 4u);
    // The copy has its own state and its own EventLog, so playing it must leave the original idle
    // and its log empty.
    copyAnim->Play("attack");
    Advance(0.3);
    EXPECT_EQ(copy->GetComponent<EventLog>()->Count("HitTarget"), 1);
    EXPECT_EQ(events->Count("HitTarget"), 0);
    EXPECT_EQ(State(), "idle");
}

}  // namespace

namespace {

// Events due exactly on a frame's clock fire on that frame, once, whatever the summing error.
TEST_F(AnimatorTest, EventsOnFrameBoundariesFireOnTheirFrameOnce) {
    // 0.25 s is 15 frames of 1/60 s. The summed float may land just under or over it; either way
    // frame 15 must fire the event and the later frames must not.
    anim->states[1].events = {{0.25f, "HitTarget"}};
    anim->states[2].events = {{0.0f, "Step"}};
    anim->Play("attack");
    Step(15);
    EXPECT_EQ(events->Count("HitTarget"), 1);
    Step(5);
    EXPECT_EQ(events->Count("HitTarget"), 1);

    anim->Play("run");
    // 60 frames are 1.0 s, so the starts at 0, 0.5 and 1.0 s are due, the last of them exactly on
    // the final frame.
    Step(60);  // two passes of 0.5 s, and the start of a third
    EXPECT_EQ(events->Count("Step"), 3);
    Step(1);
    EXPECT_EQ(events->Count("Step"), 3);
}

}  // namespace

namespace {

// Samples the event count in LateUpdate, so the test can tell whether the animator had already run
// in that frame.
class LateReader : public Behaviour {
public:
    EventLog* log = nullptr;
    int seenInLateUpdate = 0;
    void LateUpdate() override { seenInLateUpdate = log->Count("HitTarget"); }
    ENGINE_NO_FIELDS(Behaviour)
};

TEST_F(AnimatorTest, AnimationRunsAfterUpdateAndBeforeLateUpdate) {
    auto* reader = go->AddComponent<LateReader>();
    reader->log = events;
    // 0.52 - 0.01 is 0.51 of the length, or 0.255 s; one frame of 0.0167 s then crosses the event
    // at 0.26 s.
    anim->Play("attack", 0.26f / 0.5f - 0.01f);
    Step();
    ASSERT_EQ(events->Count("HitTarget"), 1);
    EXPECT_EQ(reader->seenInLateUpdate, 1);
}

}  // namespace
