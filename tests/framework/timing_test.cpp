/*
 * Drives delayed callbacks, queued callbacks, progress loops, the Scheduler component and scene
 * loading by stepping a test world by hand. Routines belong to a host behaviour, and time moves on
 * only through Step and Advance, so each test can look at the state just before and just after a
 * deadline. The time scale is what separates the two clocks: a test sets it to 0 to show which
 * delays go on in real time and which wait for game time. The scene tests add a temporary resource
 * directory holding two small scenes.
 */
#include "framework/timing.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/log/log.h"
#include "framework/register.h"
#include "framework/scene_loading.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

using engine::GameObject;
using engine::Ref;
using engine::Time;

namespace {

class Host : public engine::Behaviour {};

// Gives each test a fresh object whose behaviour owns the routines; hiding or destroying that
// object ends them.
class TimingTest : public testing_support::WorldTest {
protected:
    Host* host = nullptr;
    void SetUp() override {
        WorldTest::SetUp();
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
};

TEST_F(TimingTest, ScheduleRunsInRealTimeWhileScaledWaitsForTheTimeScale) {
    int plain = 0, scaled = 0;
    // The scale is stopped before either call, so the scaled delay gathers no time while the plain
    // one runs out.
    Time::setTimeScale(0);
    Tavo::Delegate::Schedule(host, 2, [&] { ++plain; });
    Tavo::Delegate::ScheduleScaled(host, 2, [&] { ++scaled; });
    EXPECT_EQ(plain, 0);  // nothing runs inside the call
    // 1.9 s and then 0.2 s bracket the 2 s deadline: nothing may run at 1.9, and the callback must
    // have run by 2.1.
    Advance(1.9);
    EXPECT_EQ(plain, 0);
    Advance(0.2);
    EXPECT_EQ(plain, 1);
    Advance(10);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(scaled, 0);

    Time::setTimeScale(1);
    // The 12.1 s that passed at scale 0 count for nothing, so the scaled delay still needs its
    // full 2 s from here.
    Advance(1.9);
    EXPECT_EQ(scaled, 0);
    Advance(0.2);
    EXPECT_EQ(scaled, 1);
}

TEST_F(TimingTest, ZeroDelayRunsOnTheNextFrameAndEmptyCallbackIsSkipped) {
    int calls = 0;
    Tavo::Delegate::Schedule(host, 0, [&] { ++calls; });
    Tavo::Delegate::Schedule(host, 0, {});
    EXPECT_EQ(calls, 0);
    // The empty callback still occupies a routine until its delay is over; only the call at the
    // end is skipped.
    EXPECT_EQ(engine::Routines::Count(), 2u);
    Step();
    EXPECT_EQ(calls, 1);
    Step();
    EXPECT_EQ(engine::Routines::Count(), 0u);
}

TEST_F(TimingTest, RoutineEndsSilentlyWhenItsOwnerIsHiddenOrDestroyed) {
    int calls = 0;
    Tavo::Delegate::Schedule(host, 0.5f, [&] { ++calls; });
    host->gameObject()->SetActive(false);
    // Showing the owner again does not revive the routine that hiding it ended, so the count stays
    // 0 well past the 0.5 s delay.
    host->gameObject()->SetActive(true);
    Advance(1);
    EXPECT_EQ(calls, 0);

    Tavo::Delegate::ScheduleScaled(host, 0.5f, [&] { ++calls; });
    engine::Destroy(host->gameObject());
    Advance(1);
    EXPECT_EQ(calls, 0);
}

TEST_F(TimingTest, NullOwnerIsRefused) {
    EXPECT_THROW(Tavo::Delegate::Schedule(nullptr, 1, {}), std::invalid_argument);
    // An unstarted routine carries no owner, so the null is refused when Invoke binds it.
    EXPECT_THROW(Tavo::Corountine::Invoke(Tavo::Delegate::ISchedule(1, {}), nullptr), std::invalid_argument);
}

TEST_F(TimingTest, QueueOrderPredicateThenOnQueueThenScaledWaitThenCallback) {
    std::vector<std::string> order;
    bool busy = true;
    int tests = 0;
    Tavo::Delegate::QueueSchedule(
        host, 1, [&] { order.push_back("callback"); }, [&] { order.push_back("queue"); },
        [&] {
            ++tests;
            return busy;
        });
    EXPECT_EQ(tests, 1);  // tested inside the call
    Step(3);
    // One test inside the call plus one in each of the three frames makes 4.
    EXPECT_EQ(tests, 4);
    EXPECT_TRUE(order.empty());

    busy = false;
    // The frame that finds the predicate false also runs the queue callback, without waiting for
    // another frame.
    Step();
    EXPECT_EQ(order, std::vector<std::string>{"queue"});
    const int testsAtQueue = tests;
    Time::setTimeScale(0);
    Advance(5);  // the wait after the queue is in game time
    EXPECT_EQ(order, std::vector<std::string>{"queue"});
    Time::setTimeScale(1);
    // The 1 s wait has gathered 0.9 s here and 1.1 s after the next advance, so the callback falls
    // between the two checks.
    Advance(0.9);
    EXPECT_EQ(order.size(), 1u);
    Advance(0.2);
    EXPECT_EQ(order, (std::vector<std::string>{"queue", "callback"}));
    EXPECT_EQ(tests, testsAtQueue);  // never tested again after it turned false
}

TEST_F(TimingTest, QueueWithFalsePredicateQueuesBeforeReturningAndEmptyPredicateThrows) {
    std::vector<std::string> order;
    // A predicate that is false at its first test lets the queue callback run before QueueSchedule
    // returns; only the 0.5 s wait is left for later frames.
    Tavo::Delegate::QueueSchedule(
        host, 0.5f, [&] { order.push_back("callback"); }, [&] { order.push_back("queue"); }, [] { return false; });
    EXPECT_EQ(order, std::vector<std::string>{"queue"});
    Advance(0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"queue", "callback"}));

    EXPECT_THROW(Tavo::Delegate::QueueSchedule(host, 0, {}, {}, {}), std::invalid_argument);
    engine::LogCapture log;  // the unstarted form ends at its first test and is logged
    host->StartCoroutine(Tavo::Delegate::IQueueSchedule(0, {}, {}, {}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "predicate is required"));
}

TEST_F(TimingTest, UnstartedFormsDoNothingUntilInvoked) {
    int calls = 0;
    {
        // This coroutine is destroyed at the end of the block without ever being started, so its
        // callback must not run even though its delay is 0.
        engine::Coroutine dropped = Tavo::Delegate::IScheduleScaled(0, [&] { ++calls; });
    }
    engine::Coroutine kept = Tavo::Delegate::ISchedule(0.25f, [&] { ++calls; });
    Step(30);
    EXPECT_EQ(calls, 0);
    // The 0.25 s delay counts from Invoke and not from the creation of the coroutine: the 30
    // frames before it do not shorten the wait.
    engine::CoroutineHandle h = Tavo::Corountine::Invoke(std::move(kept), host);
    EXPECT_TRUE(h.running());
    Advance(0.3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(h.running());
}

// The references are used after the coroutine has been suspended, so the caller must keep both
// variables alive until the loop ends.
engine::Coroutine RunLoop(float duration, std::vector<float>& seen, std::int64_t& endFrame) {
    co_await Tavo::YieldInstruction::WhileLoop(duration, [&](float t) { seen.push_back(t); });
    endFrame = Time::frameCount();
}

TEST_F(TimingTest, WhileLoopReportsProgressBeforeEachStep) {
    struct Case {
        float duration;
        double frame;
        std::vector<float> expected;
    };
    // With 1 s and 0.25 s frames, each frame reports t and then adds 0.25. The fourth frame
    // reports 0.75, reaches 1 and ends the loop, so 1 itself is never reported. Quarters are exact
    // in binary, which allows the plain equality check on floats.
    const Case cases[] = {
        {1.0f, 0.25, {0, 0.25f, 0.5f, 0.75f}},
        {0.0f, 0.25, {0}},   // 0 counts as 0.001 s
        {-3.0f, 0.25, {0}},  // so does anything below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        std::vector<float> seen;
        std::int64_t endFrame = -1;
        const std::int64_t start = Time::frameCount();
        host->StartCoroutine(RunLoop(c.duration, seen, endFrame));
        // Starting the routine reports nothing yet; the first value, 0, comes with the next frame.
        EXPECT_TRUE(seen.empty());
        // Ten frames are more than the longest case needs, so extra reports after the end would
        // show up in the list.
        Step(10, c.frame);
        EXPECT_EQ(seen, c.expected);
        // The loop lasts as many frames as it has reports, and the awaiting coroutine resumes in
        // the frame of the last one.
        EXPECT_EQ(endFrame - start, static_cast<std::int64_t>(c.expected.size()));
    }
}

TEST_F(TimingTest, WhileLoopFollowsGameTimeAndRunsWithoutAnAction) {
    Tavo::YieldInstruction::WhileLoop loop(1.0f);
    Time::setTimeScale(0);
    std::int64_t endFrame = -1;
    // The loop is passed by value, yet the checks below read t() from the outer object, so copies
    // have to share their progress.
    auto run = [](Tavo::YieldInstruction::WhileLoop l, std::int64_t& end) -> engine::Coroutine {
        co_await l;
        end = Time::frameCount();
    };
    host->StartCoroutine(run(loop, endFrame));
    Step(5, 0.25);
    EXPECT_EQ(loop.t(), 0);
    EXPECT_EQ(endFrame, -1);
    Time::setTimeScale(1);
    // Four frames of 0.25 s fill the 1 s duration exactly, since the five frames at scale 0 added
    // nothing.
    Step(4, 0.25);
    EXPECT_FLOAT_EQ(loop.t(), 1);
    EXPECT_NE(endFrame, -1);
}

class SchedulerTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The template test names the component as Tavo.Scheduler, so the types must be registered
        // before anything is built from JSON.
        Tavo::RegisterFrameworkTypes();
    }
};

TEST_F(SchedulerTest, DeactiveHidesAfterEveryActivationInRealTime) {
    GameObject* go = GameObject::Create("Timed");
    // The object is hidden while the component is added, so the delay is already set when the
    // first activation starts the countdown.
    go->SetActive(false);
    auto* s = go->AddComponent<Tavo::Scheduler>();
    s->scheduler.time = 3;
    Time::setTimeScale(0);  // real time: not affected
    go->SetActive(true);
    Advance(2.9);
    EXPECT_TRUE(go->activeSelf());
    Advance(0.2);
    EXPECT_FALSE(go->activeSelf());

    go->SetActive(true);  // a fresh delay from this moment
    Advance(2.9);
    EXPECT_TRUE(go->activeSelf());
    Advance(0.2);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(SchedulerTest, DestroyRemovesTheObjectAndUnknownEventDoesNothing) {
    GameObject* go = GameObject::Create("Timed");
    go->SetActive(false);
    auto* s = go->AddComponent<Tavo::Scheduler>();
    s->scheduler = {1, Tavo::Scheduler::Event::Destroy};
    go->SetActive(true);
    // The Ref turns false once its object is destroyed, so it can be tested where the raw pointer
    // could not be used.
    Ref<GameObject> ref(go);
    Advance(1.1);
    EXPECT_FALSE(ref);

    GameObject* other = GameObject::Create("Other");
    auto* odd = other->AddComponent<Tavo::Scheduler>();
    // 7 is cast in as a value outside the named events; calling the handler directly avoids
    // waiting for a delay.
    odd->scheduler.Event = static_cast<Tavo::Scheduler::Event>(7);
    odd->HandleSchedulerEvent();
    Step();
    EXPECT_TRUE(other->activeSelf());
    EXPECT_FALSE(other->destroyRequested());
}

TEST_F(SchedulerTest, FieldsReadFromATemplate) {
    // The template stores the event as a number, and 1 has to keep meaning Destroy or saved
    // templates would change their behaviour.
    auto* go = engine::World::Build(
        engine::Json::parse(R"({"name":"T","components":[{"type":"Tavo.Scheduler","scheduler":{"time":0.5,"Event":1}}]})"),
        {engine::World::ActiveScene(), nullptr, true});
    ASSERT_NE(go, nullptr);
    auto* s = go->GetComponent<Tavo::Scheduler>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->scheduler.time, 0.5f);
    EXPECT_EQ(s->scheduler.Event, Tavo::Scheduler::Event::Destroy);
}

class SceneLoadingTest : public testing_support::WorldTest {
protected:
    testing_support::TempDir root{"cellbound_scene_loading"};
    void SetUp() override {
        WorldTest::SetUp();
        std::filesystem::create_directories(root / "Scenes");
        // The order of this list gives the scene indices used below: 0 is Start and 1 is Play.
        std::ofstream(root / "Scenes/build.json") << R"(["Start","Play"])";
        std::ofstream(root / "Scenes/Start.json") << R"({"objects":[{"name":"StartThing"}]})";
        std::ofstream(root / "Scenes/Play.json") << R"({"objects":[{"name":"PlayThing"}]})";
        engine::Resources::SetRoot(root);
    }
    void TearDown() override {
        WorldTest::TearDown();
        // The resource root outlives a single test, so it is cleared once the world is down and
        // later tests do not read from this directory.
        engine::Resources::SetRoot({});
    }
};

TEST_F(SceneLoadingTest, OnStartRunsBeforeTheLoadIsRequested) {
    std::string activeAtStart = "unset";
    Tavo::SceneManagement::SceneManager::LoadScene("Play", [&] {
        activeAtStart = engine::SceneManager::ActiveSceneName();
        GameObject::Create("MadeInOnStart");
    });
    EXPECT_EQ(activeAtStart, "");
    // The load takes effect on the next frame, which is why each check of the active scene follows
    // a Step.
    Step();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Play");
    EXPECT_NE(GameObject::Find("PlayThing"), nullptr);
    EXPECT_EQ(GameObject::Find("MadeInOnStart"), nullptr);  // it belonged to the replaced scene

    int calls = 0;
    Tavo::SceneManagement::SceneManager::LoadScene(0, [&] { ++calls; });
    // The callback has already run when LoadScene returns, before the frame that swaps the scenes.
    EXPECT_EQ(calls, 1);
    Step();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Start");
    EXPECT_NE(GameObject::Find("StartThing"), nullptr);
    EXPECT_EQ(GameObject::Find("PlayThing"), nullptr);

    Tavo::SceneManagement::SceneManager::LoadScene(1);  // without a callback it only loads
    Step();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Play");
}

}  // namespace
