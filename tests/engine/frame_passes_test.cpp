// The frame loop's passes keep each object's activity and each type's callbacks cached; these
// cases change activity, parents and the lists themselves while the loop runs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/types.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

std::vector<std::string> calls;
std::string nextLabel;  // for the callbacks that run inside AddComponent

class Recorder : public Behaviour {
public:
    std::string label = nextLabel;
    std::function<void(Recorder&, const char*)> hook;  // runs after recording each per-frame call

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Frame("Start"); }
    void FixedUpdate() override { Frame("FixedUpdate"); }
    void Update() override { Frame("Update"); }
    void LateUpdate() override { Frame("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { calls.push_back(label + "." + what); }
    void Frame(const char* what) {
        Note(what);
        if (hook) hook(*this, what);
    }
};

class FramePassesTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        calls.clear();
    }
    static Recorder* Add(GameObject* go, std::string label) {
        nextLabel = std::move(label);
        return go->AddComponent<Recorder>();
    }
    // Frames of one physics step each, so every frame's calls are known.
    static void FixedFrame(int frames = 1) {
        for (int i = 0; i < frames; ++i) World::Step(Time::fixedDeltaTime());
    }
    static std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(FramePassesTest, ActivityFollowsEveryAncestor) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid");
    GameObject* leaf = GameObject::Create("Leaf");
    mid->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(mid->transform());
    Add(leaf, "leaf");
    FixedFrame();
    Take();

    root->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(leaf->activeSelf());
    EXPECT_EQ(Take(), (Calls{"leaf.OnDisable"}));
    FixedFrame();
    EXPECT_TRUE(Take().empty());

    // Toggling a part under an inactive ancestor calls nothing and keeps it inactive.
    leaf->SetActive(false);
    leaf->SetActive(true);
    mid->SetActive(false);
    mid->SetActive(true);
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(Take().empty());

    mid->SetActive(false);
    root->SetActive(true);
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(Take().empty());
    mid->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    EXPECT_EQ(Take(), (Calls{"leaf.OnEnable"}));
    FixedFrame();
    EXPECT_EQ(Take(), (Calls{"leaf.FixedUpdate", "leaf.Update", "leaf.LateUpdate"}));
}

TEST_F(FramePassesTest, ReparentingUnderAnInactiveParentDisablesTheWholeSubtree) {
    GameObject* off = GameObject::Create("Off");
    GameObject* shelf = GameObject::Create("Shelf");
    shelf->transform()->SetParent(off->transform());
    off->SetActive(false);
    GameObject* mover = GameObject::Create("Mover");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(mover->transform());
    Add(mover, "mover");
    Add(child, "child");
    FixedFrame();
    Take();

    // Under an active parent whose own parent is inactive.
    mover->transform()->SetParent(shelf->transform());
    EXPECT_FALSE(mover->activeInHierarchy());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(Take(), (Calls{"mover.OnDisable", "child.OnDisable"}));
    FixedFrame();
    EXPECT_TRUE(Take().empty());

    mover->transform()->SetParent(nullptr);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(Take(), (Calls{"mover.OnEnable", "child.OnEnable"}));
    FixedFrame();
    EXPECT_EQ(Take(), (Calls{"mover.FixedUpdate", "child.FixedUpdate", "mover.Update", "child.Update", "mover.LateUpdate",
                             "child.LateUpdate"}));

    // Taking the child alone out from under an inactive object activates it alone.
    mover->transform()->SetParent(off->transform());
    Take();
    child->transform()->SetParent(nullptr);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_FALSE(mover->activeInHierarchy());
    EXPECT_EQ(Take(), (Calls{"child.OnEnable"}));
}

// A behaviour added from inside a pass is created and enabled at once, and joins the passes that
// begin after it; its Start waits for the next Start or physics step.
struct AddedDuringPassCase {
    const char* during;
    bool physicsStepFirst;  // whether the first frame has a physics step
    Calls firstFrame;   // the new behaviour's calls in the frame it was added
    Calls secondFrame;  // and in the next one
};

void PrintTo(const AddedDuringPassCase& c, std::ostream* os) { *os << c.during << (c.physicsStepFirst ? " (physics step)" : ""); }

class AddedDuringPassTest : public FramePassesTest, public testing::WithParamInterface<AddedDuringPassCase> {};

TEST_P(AddedDuringPassTest, JoinsThePassesThatBeginAfterIt) {
    const AddedDuringPassCase& c = GetParam();
    GameObject* host = GameObject::Create("Host");
    Recorder* adder = Add(host, "adder");
    bool added = false;
    adder->hook = [&](Recorder& self, const char* what) {
        if (added || std::string(what) != c.during) return;
        added = true;
        Add(self.gameObject(), "new");
    };
    auto newCalls = [] {
        Calls out;
        for (auto& s : Take())
            if (s.rfind("new.", 0) == 0) out.push_back(s.substr(4));
        return out;
    };
    World::Step(c.physicsStepFirst ? Time::fixedDeltaTime() : Time::fixedDeltaTime() / 4);
    ASSERT_TRUE(added);
    EXPECT_EQ(newCalls(), c.firstFrame);
    FixedFrame();
    EXPECT_EQ(newCalls(), c.secondFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Passes, AddedDuringPassTest,
    testing::Values(
        AddedDuringPassCase{"FixedUpdate", true, {"Awake", "OnEnable", "Start", "Update", "LateUpdate"},
                            {"FixedUpdate", "Update", "LateUpdate"}},
        // Its adder's Start in a physics step: the frame's Start pass is still to come.
        AddedDuringPassCase{"Start", true, {"Awake", "OnEnable", "Start", "Update", "LateUpdate"},
                            {"FixedUpdate", "Update", "LateUpdate"}},
        AddedDuringPassCase{"Start", false, {"Awake", "OnEnable"}, {"Start", "FixedUpdate", "Update", "LateUpdate"}},
        AddedDuringPassCase{"Update", true, {"Awake", "OnEnable"}, {"Start", "FixedUpdate", "Update", "LateUpdate"}},
        AddedDuringPassCase{"LateUpdate", true, {"Awake", "OnEnable"}, {"Start", "FixedUpdate", "Update", "LateUpdate"}}),
    [](const auto& info) {
        return std::string(info.param.during) + (info.param.physicsStepFirst ? "InAPhysicsStepFrame" : "");
    });

TEST_F(FramePassesTest, PhysicsStepTakesStartsAndStepsInCreationOrder) {
    // The first object waits inactive, unstarted, while the second one starts and steps.
    GameObject* first = GameObject::Create("First");
    first->SetActive(false);
    Add(first, "first");
    Add(GameObject::Create("Second"), "second");
    FixedFrame();
    Take();
    first->SetActive(true);
    Take();
    FixedFrame();
    EXPECT_EQ(Take(), (Calls{"first.Start", "first.FixedUpdate", "second.FixedUpdate", "first.Update", "second.Update",
                             "first.LateUpdate", "second.LateUpdate"}));
}

// Types that define some of the callbacks, by different routes.
struct UpdateOnly : Behaviour {
    int updates = 0;
    void Update() override { ++updates; }
};
struct InheritsUpdate : UpdateOnly {};
class PrivateUpdate : public Behaviour {
public:
    int updates = 0;

private:
    void Update() override { ++updates; }
};
struct LifecycleOnly : Behaviour {
    void OnEnable() override { calls.push_back("OnEnable"); }
    void OnDisable() override { calls.push_back("OnDisable"); }
    void OnDestroy() override { calls.push_back("OnDestroy"); }
};
struct QuitOnly : Behaviour {
    void OnApplicationQuit() override { calls.push_back("OnApplicationQuit"); }
};

TEST_F(FramePassesTest, EveryRouteToACallbackIsCalled) {
    Types::Register<UpdateOnly>("TestUpdateOnly");
    GameObject* go = GameObject::Create("Types");
    auto* direct = go->AddComponent<UpdateOnly>();
    auto* inherited = go->AddComponent<InheritsUpdate>();
    auto* hidden = go->AddComponent<PrivateUpdate>();
    auto* byName = static_cast<UpdateOnly*>(go->AddComponent("TestUpdateOnly"));
    // Made without the engine's factory: its callbacks are not known, so it is visited everywhere.
    auto* unknown = static_cast<UpdateOnly*>(go->AddComponent(std::unique_ptr<Component>(new UpdateOnly)));
    go->AddComponent<QuitOnly>();
    FixedFrame(3);
    for (const UpdateOnly* b : {direct, static_cast<UpdateOnly*>(inherited), byName, unknown}) EXPECT_EQ(b->updates, 3);
    EXPECT_EQ(hidden->updates, 3);
    World::ApplicationQuit();
    EXPECT_EQ(Take(), (Calls{"OnApplicationQuit"}));
}

TEST_F(FramePassesTest, ABehaviourWithoutFrameCallbacksStillGetsItsLifecycle) {
    GameObject* go = GameObject::Create("Quiet");
    go->AddComponent<LifecycleOnly>();
    FixedFrame(2);
    go->SetActive(false);
    go->SetActive(true);
    Destroy(go);
    FixedFrame();
    EXPECT_EQ(Take(), (Calls{"OnEnable", "OnDisable", "OnEnable", "OnDisable", "OnDestroy"}));
}

TEST_F(FramePassesTest, AnExceptionMidPassEndsOnlyThatCallback) {
    GameObject* go = GameObject::Create("Row");
    Add(go, "a");
    Recorder* thrower = Add(go, "t");
    Add(go, "c");
    thrower->hook = [](Recorder&, const char* what) { throw std::runtime_error(std::string("boom in ") + what); };
    Take();
    LogCapture log;
    FixedFrame(2);
    // In the first physics step each behaviour's Start comes just before its step.
    const Calls expected{"a.Start",     "a.FixedUpdate", "t.Start",      "t.FixedUpdate", "c.Start",
                         "c.FixedUpdate", "a.Update",    "t.Update",     "c.Update",      "a.LateUpdate",
                         "t.LateUpdate", "c.LateUpdate", "a.FixedUpdate", "t.FixedUpdate", "c.FixedUpdate",
                         "a.Update",     "t.Update",     "c.Update",     "a.LateUpdate",  "t.LateUpdate",
                         "c.LateUpdate"};
    EXPECT_EQ(calls, expected);
    for (const char* what : {"Start", "FixedUpdate", "Update", "LateUpdate"})
        EXPECT_TRUE(log.Contains(std::string("Exception in ") + what + " of Row: boom in " + what)) << what;
}

TEST_F(FramePassesTest, DestroyedBehavioursLeaveTheRestOfThePassIntact) {
    // A scene torn down from inside a pass frees behaviours the pass has not reached yet.
    const int doomedScene = 57;
    GameObject* first = GameObject::Create("First");
    Recorder* killer = Add(first, "killer");
    for (int i = 0; i < 3; ++i) Add(World::NewObject("Doomed", doomedScene), "doomed");
    GameObject* last = GameObject::Create("Last");
    Add(last, "last");
    GameObject* loner = GameObject::Create("Loner");
    Recorder* alone = Add(loner, "alone");
    Add(loner, "neighbour");
    FixedFrame();
    Take();
    killer->hook = [&](Recorder&, const char* what) {
        if (std::string(what) != "Update") return;
        World::DestroyScene(doomedScene);
        Destroy(alone);  // a component alone, at the end of the frame
    };
    FixedFrame();
    Calls got = Take();
    Calls doomedGone;
    for (int i = 0; i < 3; ++i) doomedGone.insert(doomedGone.end(), {"doomed.OnDisable", "doomed.OnDestroy"});
    Calls expected{"killer.FixedUpdate", "doomed.FixedUpdate", "doomed.FixedUpdate", "doomed.FixedUpdate",
                   "last.FixedUpdate",   "alone.FixedUpdate",  "neighbour.FixedUpdate", "killer.Update"};
    expected.insert(expected.end(), doomedGone.begin(), doomedGone.end());
    expected.insert(expected.end(), {"last.Update", "neighbour.Update", "killer.LateUpdate", "last.LateUpdate",
                                     "neighbour.LateUpdate", "alone.OnDisable", "alone.OnDestroy"});
    EXPECT_EQ(got, expected);
    killer->hook = nullptr;
    FixedFrame();
    EXPECT_EQ(Take(), (Calls{"killer.FixedUpdate", "last.FixedUpdate", "neighbour.FixedUpdate", "killer.Update",
                             "last.Update", "neighbour.Update", "killer.LateUpdate", "last.LateUpdate",
                             "neighbour.LateUpdate"}));
}

}  // namespace
