/*
 * Exercises a queue of closures that are posted from any thread and later run, in posting order,
 * on whichever thread calls Drain. The cases cover posting and draining from inside a drain, eight
 * producers at once, work that throws, and a reset with work still queued. The queue is
 * process-wide, so the fixture resets it around every test. Drained closures change the test's
 * locals without locks because they run on the test's own thread.
 */
#include "engine/core/main_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/reset.h"
#include "engine/log/log.h"

namespace {

namespace MainThread = engine::MainThread;

class MainThreadTest : public ::testing::Test {
protected:
    // Closures capture locals by reference, so one left over from an earlier test would write to a
    // dead stack frame if it ran here.
    void SetUp() override { engine::ResetStatics(); }
    void TearDown() override { engine::ResetStatics(); }
};

TEST_F(MainThreadTest, DrainRunsInOrderOnCallingThreadAndDefersWorkPostedMeanwhile) {
    std::vector<int> order;
    const auto mainId = std::this_thread::get_id();
    bool onMain = true;
    MainThread::Post([&] { order.push_back(1); });
    MainThread::Post([&] {
        order.push_back(2);
        onMain = onMain && std::this_thread::get_id() == mainId;
        // Queued during a drain, so it waits for the next one: the first Drain gives 1, 2, 3 and
        // leaves Pending at 1.
        MainThread::Post([&] { order.push_back(4); });
        MainThread::Drain();  // nested: does nothing
    });
    MainThread::Post([&] { order.push_back(3); });
    MainThread::Post({});  // ignored
    EXPECT_EQ(MainThread::Pending(), 3u);
    MainThread::Drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(MainThread::Pending(), 1u);
    MainThread::Drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(MainThread::Pending(), 0u);
}

TEST_F(MainThreadTest, ManyThreadsPostWhileMainDrainsAndNothingIsLost) {
    constexpr int kThreads = 8;
    constexpr int kEach = 2000;
    std::map<int, std::vector<int>> seen;  // touched only on this thread, by the drained work
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) MainThread::Post([&seen, t, i] { seen[t].push_back(i); });
            ++finished;
        });
    while (finished.load() < kThreads) MainThread::Drain();
    for (auto& th : threads) th.join();
    // Each producer counts itself finished only after its last Post, so by now everything is
    // queued; this drain takes what arrived after the loop's last pass.
    MainThread::Drain();
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kThreads));
    for (const auto& [t, values] : seen) {
        ASSERT_EQ(values.size(), static_cast<std::size_t>(kEach)) << "thread " << t;
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(values[i], i) << "thread " << t;  // each thread's order kept
    }
}

TEST_F(MainThreadTest, FailingWorkIsLoggedAndTheRestStillRuns) {
    engine::LogCapture capture;
    int ran = 0;
    MainThread::Post([] { throw std::runtime_error("disk on fire"); });
    // An int carries no what() text, so the log can only say "unknown exception".
    MainThread::Post([] { throw 7; });
    MainThread::Post([&] { ++ran; });
    MainThread::Drain();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "disk on fire"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "unknown exception"));
}

TEST_F(MainThreadTest, ResetDropsPendingWork) {
    int ran = 0;
    MainThread::Post([&] { ++ran; });
    engine::ResetStatics();
    EXPECT_EQ(MainThread::Pending(), 0u);
    MainThread::Drain();
    EXPECT_EQ(ran, 0);
}

}  // namespace
