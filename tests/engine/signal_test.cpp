/*
 * Checks the signal class: one shared object per signal type, listeners called in the order they
 * were added, and removal by object, with or without a method. The listeners append to a shared
 * list of names, which the tests compare with the expected order. Several tests add, remove,
 * destroy or throw from within a running dispatch, because the listener list must stay usable
 * while it is being walked.
 */
#include "engine/core/signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/reset.h"

namespace {

class PingSignal : public engine::Signal {};
class PongSignal : public engine::Signal {};

using engine::Signals;

// Shared by the tests and emptied in SetUp. Some tests also clear it between two dispatches to see
// the second one alone.
std::vector<std::string> calls;

// A component-like listener: adds itself when made, removes itself when destroyed.
struct Listener {
    explicit Listener(std::string n) : name(std::move(n)) {
        Signals::Get<PingSignal>().AddListener(this, &Listener::OnPing);
    }
    virtual ~Listener() { Signals::Get<PingSignal>().RemoveListener(this, &Listener::OnPing); }
    virtual void OnPing() {
        // The name is recorded before the action runs, so a listener whose action throws still
        // appears in the list.
        calls.push_back(name);
        if (action) action();
    }
    void Other() { calls.push_back(name + ".other"); }
    std::string name;
    std::function<void()> action;
};

class SignalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Signals outlive a single test, so listeners left by an earlier one must be dropped
        // first.
        engine::ResetStatics();
        calls.clear();
    }
    // Some tests end with listeners whose owners were local variables. The reset drops those
    // before another dispatch could call them.
    void TearDown() override { engine::ResetStatics(); }
    PingSignal& ping() { return Signals::Get<PingSignal>(); }
};

TEST_F(SignalTest, OneObjectPerClassDroppedByReset) {
    PingSignal& a = Signals::Get<PingSignal>();
    EXPECT_EQ(&a, &Signals::Get<PingSignal>());
    EXPECT_NE(static_cast<engine::Signal*>(&a), static_cast<engine::Signal*>(&Signals::Get<PongSignal>()));
    int hits = 0;
    a.AddListener(&hits, [&] { ++hits; });
    engine::ResetStatics();
    PingSignal& b = Signals::Get<PingSignal>();
    // The signal is fetched again after the reset, and a is no longer used. The empty listener
    // list shows that b starts afresh.
    EXPECT_EQ(b.ListenerCount(), 0u);
    b.Dispatch();
    EXPECT_EQ(hits, 0);
}

TEST_F(SignalTest, CallsInAddOrderAndRemovesByObjectAndMethod) {
    ping().Dispatch();  // no listeners: nothing happens
    Listener a("a"), b("b"), c("c");
    ping().AddListener(&b, &Listener::Other);
    ping().Dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "b.other"}));

    // Removing b's OnPing leaves b's other method and the other objects.
    calls.clear();
    ping().RemoveListener(&b, &Listener::OnPing);
    ping().RemoveListener(&b, &Listener::OnPing);  // already gone: no effect
    ping().Dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "b.other"}));
    // What remains is a, c and b's Other.
    EXPECT_EQ(ping().ListenerCount(), 3u);
}

// The base constructor registers &Listener::OnPing, yet a call through that pointer reaches the
// override, as it is resolved when called. The base destructor passes the same pointer, so it
// finds the entry.
TEST_F(SignalTest, VirtualMethodCallsOverrideAndRemovesWithSamePointer) {
    struct Derived : Listener {
        Derived() : Listener("base") {}
        void OnPing() override { calls.push_back("derived"); }
    };
    {
        Derived d;
        ping().Dispatch();
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"derived"}));
    EXPECT_EQ(ping().ListenerCount(), 0u);
}

TEST_F(SignalTest, DuplicateAddIsOneListenerAndOneRemoveDetaches) {
    Listener a("a");
    // The constructor has already added this pair of object and method, so this second add must
    // change nothing.
    ping().AddListener(&a, &Listener::OnPing);
    ping().Dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    ping().RemoveListener(&a, &Listener::OnPing);
    EXPECT_EQ(ping().ListenerCount(), 0u);
}

TEST_F(SignalTest, ListenerRemovedDuringDispatchIsNotCalled) {
    auto victim = std::make_unique<Listener>("victim");
    Listener killer("killer");
    Listener self("self");
    // Order: victim, killer, self; make killer come first by re-adding victim after it.
    ping().RemoveListener(victim.get(), &Listener::OnPing);
    ping().AddListener(victim.get(), &Listener::OnPing);
    killer.action = [&] { victim.reset(); };  // destroyed component removes itself
    self.action = [&] { ping().RemoveListener(&self, &Listener::OnPing); };
    ping().Dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"killer", "self"}));
    calls.clear();
    ping().Dispatch();
    // Resetting the now empty victim pointer again does nothing, and self removed itself in the
    // first dispatch, so only killer is left.
    EXPECT_EQ(calls, (std::vector<std::string>{"killer"}));
}

TEST_F(SignalTest, OwnerRemovalDuringDispatchSkipsItsRemainingListeners) {
    // An owner is only an address used as a key, so a plain int will do.
    int owner = 0;
    ping().AddListener(&owner, [] { calls.push_back("first"); });
    ping().AddListener(&owner, [&] {
        calls.push_back("second");
        // This also removes the listener that is running at that moment.
        ping().RemoveListeners(&owner);
    });
    ping().AddListener(&owner, [] { calls.push_back("third"); });
    ping().Dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(ping().ListenerCount(), 0u);
}

TEST_F(SignalTest, ListenerAddedDuringDispatchRunsFromTheNextOne) {
    std::unique_ptr<Listener> late;
    Listener a("a");
    a.action = [&] {
        // Without this check the second dispatch would replace the late listener with a new one.
        if (!late) late = std::make_unique<Listener>("late");
    };
    ping().Dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    calls.clear();
    ping().Dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "late"}));
}

TEST_F(SignalTest, ReentrantDispatchRunsInnerFullyThenOuterContinues) {
    Listener a("a"), b("b");
    int depth = 0;
    a.action = [&] {
        // Only the outermost call dispatches again. The inner run calls a and b, then the outer
        // one goes on to b, which gives a, a, b, b.
        if (depth++ == 0) ping().Dispatch();
    };
    ping().Dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "b", "b"}));
}

TEST_F(SignalTest, OwnerListenersAndRemoveListenersOfAnObject) {
    Listener a("a");
    int other = 0;
    ping().AddListener(&a, [] { calls.push_back("fn1"); });
    ping().AddListener(&a, [] { calls.push_back("fn2"); });
    ping().AddListener(&other, [] { calls.push_back("other"); });
    // Calling an empty std::function throws, so adding one would break the dispatch below.
    ping().AddListener(&other, std::function<void()>{});  // an empty function is not added
    ping().Dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "fn1", "fn2", "other"}));
    calls.clear();
    ping().RemoveListeners(&a);  // also a's member listener
    ping().Dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"other"}));
}

TEST_F(SignalTest, ThrowingListenerEndsDispatchAndLeavesSignalSound) {
    Listener a("a"), b("b");
    bool fail = true;
    a.action = [&] {
        if (fail) throw std::runtime_error("boom");
    };
    EXPECT_THROW(ping().Dispatch(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    fail = false;
    calls.clear();
    // The exception must not leave the signal believing it is still dispatching. A second dispatch
    // reaches both listeners.
    ping().Dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
