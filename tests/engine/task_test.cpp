// Fire-and-forget tasks: where in the frame they go on, that objects do not own them, failures
// and the world reset.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/log/log.h"
#include "engine/task/task.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

std::vector<std::string> trace;

class Marker : public Behaviour {
public:
    void Update() override { trace.push_back("Update" + std::to_string(Time::frameCount())); }
    void LateUpdate() override { trace.push_back("Late" + std::to_string(Time::frameCount())); }
};

task::Task Stepper(task::Timing timing, int steps, int* reached) {
    for (int i = 0; i < steps; ++i) {
        trace.push_back("step" + std::to_string(Time::frameCount()));
        ++*reached;
        co_await task::NextFrame{timing};
    }
    trace.push_back("end" + std::to_string(Time::frameCount()));
}

task::Task AtEndOfFrame() {
    trace.push_back("before" + std::to_string(Time::frameCount()));
    co_await task::EndOfFrame{};
    trace.push_back("eof" + std::to_string(Time::frameCount()));
    co_await task::EndOfFrame{};
    trace.push_back("eof" + std::to_string(Time::frameCount()));
}

class Starter : public Behaviour {
public:
    void Update() override {
        if (Time::frameCount() == 2) AtEndOfFrame().Forget();
    }
};

task::Task Throws(int* reached) {
    ++*reached;
    co_await task::NextFrame{};
    throw std::runtime_error("boom");
}

class TaskTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        trace.clear();
    }
};

TEST_F(TaskTest, RunsInsideTheCallThenOncePerFrameAtItsTiming) {
    Types::Register<Marker>("Marker");
    GameObject::Create("m")->AddComponent<Marker>();
    Step();  // frame 1
    int reached = 0;
    task::Task t = Stepper(task::Timing::Update, 2, &reached);
    EXPECT_EQ(reached, 1);  // the first step ran inside the call
    EXPECT_FALSE(t.done());
    trace.clear();
    Step();  // frame 2
    Step();  // frame 3
    EXPECT_TRUE(t.done());
    EXPECT_FALSE(t.failed());
    EXPECT_EQ(trace, (std::vector<std::string>{"Update2", "step2", "Late2", "Update3", "end3", "Late3"}));
}

TEST_F(TaskTest, NextFrameAtTheEndGoesOnAfterTheFramesLateCallbacks) {
    GameObject::Create("m")->AddComponent<Marker>();
    Step();
    int reached = 0;
    Stepper(task::Timing::EndOfFrame, 1, &reached).Forget();
    trace.clear();
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"Update2", "Late2", "end2"}));
}

TEST_F(TaskTest, EndOfFrameMeansThisFramesEndAndFromInsideThatPassTheNextOnes) {
    GameObject::Create("s")->AddComponent<Starter>();
    Step(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"before2", "eof2", "eof3"}));
    EXPECT_EQ(task::Scheduler::Pending(), 0u);
}

TEST_F(TaskTest, ATaskOutlivesTheObjectThatStartedIt) {
    GameObject* go = GameObject::Create("gone");
    go->AddComponent<Starter>();
    Step(2);  // started in frame 2's update
    go->SetActive(false);
    Destroy(go);
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"before2", "eof2", "eof3"}));
}

TEST_F(TaskTest, AnExceptionIsLoggedAndEndsOnlyThatTask) {
    LogCapture log;
    int a = 0, b = 0;
    task::Task bad = Throws(&a);
    task::Task good = Stepper(task::Timing::Update, 3, &b);
    Step();
    EXPECT_TRUE(bad.done());
    EXPECT_TRUE(bad.failed());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    EXPECT_FALSE(good.done());
    Step(3);
    EXPECT_EQ(b, 3);
    EXPECT_TRUE(good.done());
}

TEST_F(TaskTest, TheWorldResetDropsWaitingTasksUnrun) {
    int reached = 0;
    task::Task t = Stepper(task::Timing::Update, 5, &reached);
    Step();
    ASSERT_EQ(reached, 2);
    World::Reset();
    EXPECT_EQ(task::Scheduler::Pending(), 0u);
    Step(3);
    EXPECT_EQ(reached, 2);
    EXPECT_FALSE(t.done());
}

}  // namespace
