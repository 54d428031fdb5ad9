/*
 * Runs small scenes through the object model and checks the order of callbacks, destruction,
 * coroutine timing, copying, templates, scene loads and transform replacement. The tests build
 * objects from JSON or by direct calls, then move time on with Step or Advance. A probe behaviour
 * writes the callbacks it gets into one shared list, which the fixture empties before each test
 * and which several tests compare with an exact sequence. Types named in JSON must be registered
 * first; the fixture does so for the common ones.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/log/log.h"
#include <algorithm>
#include "engine/core/time.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

std::vector<std::string> calls;

// Loaded fields must be in place before Awake: with "label":"a" in the JSON the first entry is
// "a.Awake", not "p.Awake". other and peer can be filled from "ref" entries and show how copies
// treat references.
class Probe : public Behaviour {
public:
    std::string label = "p";
    Ref<GameObject> other;
    Ref<Probe> peer;
    int counter = 0;
    ENGINE_FIELDS_WITH_BASE(Behaviour, label, other, peer, counter)

    void Awake() override { calls.push_back(label + ".Awake"); }
    void OnEnable() override { calls.push_back(label + ".OnEnable"); }
    void Start() override { calls.push_back(label + ".Start"); }
    void Update() override { calls.push_back(label + ".Update"); }
    void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
};

// A component whose own field is called "type", like a fighter's side.
class Sided : public Behaviour {
public:
    // In component JSON the key "type" names the class, so a field saved under the same key could
    // be mistaken for it.
    int type = 0;
    ENGINE_FIELDS_WITH_BASE(Behaviour, type)
};

class LifecycleTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Types::Register<Probe>("Probe");
        Types::Register<Sided>("Sided");
        calls.clear();
    }
    // Builds into the active scene. By the time this returns, Awake and OnEnable have run on
    // active objects, so tests can read calls without a Step.
    static GameObject* FromJson(const char* text) {
        return World::Build(Json::parse(text), {World::ActiveScene(), nullptr, true});
    }
};

TEST_F(LifecycleTest, InstantiationCallsAwakeEnableThenStartBeforeFirstUpdate) {
    GameObject* go = FromJson(R"({"name":"A","components":[{"type":"Probe","label":"a"},{"type":"Probe","label":"b"}]})");
    ASSERT_NE(go, nullptr);
    // Each component gets Awake and OnEnable together, before the next one's Awake.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    calls.clear();
    Step();
    // Within the frame the passes go across components: both Starts, then both Updates, then both
    // LateUpdates.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                               "b.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectIsAwokenOnFirstActivationOnly) {
    GameObject* go = FromJson(R"({"name":"A","active":false,"components":[{"type":"Probe","label":"a"}]})");
    EXPECT_TRUE(calls.empty());
    Step();
    EXPECT_TRUE(calls.empty());
    go->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
    GameObject* go = FromJson(R"({"name":"A","components":[{"type":"Probe","label":"a"}]})");
    Ref<GameObject> ref(go);
    Step();
    calls.clear();
    Destroy(go);
    EXPECT_TRUE(ref);  // still there for the rest of the frame
    Step();
    EXPECT_FALSE(ref);
    // There is no "a.Update" here: an object marked for destruction gets no more frame callbacks
    // in the frame that frees it.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsInGameTime) {
    GameObject* go = GameObject::Create("A");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    Advance(0.45);
    EXPECT_TRUE(ref);
    // 0.45 falls short of the 0.5 delay and 0.05 more completes it, so rounding in the summed
    // frames mustn't push the removal a frame later.
    Advance(0.05);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, CopyResolvesReferencesInsideTheTemplate) {
    GameObject* go = FromJson(R"({"name":"Root","components":[{"type":"Probe","label":"r","other":{"ref":"Child"},
        "peer":{"ref":"Child","component":"Probe"}}],
        "children":[{"name":"Child","components":[{"type":"Probe","label":"c","counter":7}]}]})");
    Probe* root = go->GetComponent<Probe>();
    ASSERT_TRUE(root->other);
    EXPECT_EQ(root->other->name(), "Child");
    ASSERT_TRUE(root->peer);
    EXPECT_EQ(root->peer->counter, 7);

    GameObject* copy = Instantiate(go);
    Probe* copyRoot = copy->GetComponent<Probe>();
    EXPECT_EQ(copy->name(), "Root(Clone)");
    ASSERT_TRUE(copyRoot->other);
    // Both children are called "Child", so only comparing pointers shows that the copy's reference
    // was turned to its own child rather than kept on the template's.
    EXPECT_NE(copyRoot->other.get(), root->other.get());
    EXPECT_EQ(copyRoot->other.get(), copy->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(copyRoot->peer.get(), copy->transform()->GetChild(0)->gameObject()->GetComponent<Probe>());
}

TEST_F(LifecycleTest, CopyKeepsAComponentWhoseFieldIsNamedType) {
    GameObject* go = FromJson(R"({"name":"Root","components":[{"type":"Sided"},{"type":"Probe","counter":3}]})");
    // Set on the live component, not in the JSON, so the copy has to carry the current value; the
    // default would be 0.
    go->GetComponent<Sided>()->type = 1;
    LogCapture log;
    GameObject* copy = Instantiate(go);
    ASSERT_NE(copy->GetComponent<Sided>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Sided>()->type, 1);
    EXPECT_EQ(copy->GetComponent<Probe>()->counter, 3);
    EXPECT_TRUE(log.lines().empty());
    // And a copy of the copy.
    EXPECT_EQ(Instantiate(copy)->GetComponent<Sided>()->type, 1);
}

TEST_F(LifecycleTest, CopyKeepsReferencesToOutsideObjects) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* go = FromJson(R"({"name":"Root","components":[{"type":"Probe"}]})");
    go->GetComponent<Probe>()->other = outside;
    GameObject* copy = Instantiate(go, Vector3(1, 2, 3), Quaternion::identity());
    EXPECT_EQ(copy->GetComponent<Probe>()->other.get(), outside);
    EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 3));
}

// Its coroutines note the clock at the moment they resume. No registration is needed, as the tests
// add it by C++ type and never by name.
class Timed : public Behaviour {
public:
    std::vector<std::pair<std::string, float>> log;
    Coroutine GameTime() {
        co_await WaitForSeconds{0.5f};
        log.push_back({"game", Time::time()});
    }
    Coroutine RealTime() {
        co_await WaitForSecondsRealtime{0.5f};
        log.push_back({"real", Time::realtimeSinceStartup()});
    }
    Coroutine Forever() {
        for (;;) {
            co_await NextFrame{};
            log.push_back({"tick", Time::time()});
        }
    }
};

TEST_F(LifecycleTest, GameTimeWaitsStandStillUnderTimeScaleZeroRealTimeWaitsDoNot) {
    GameObject* go = GameObject::Create("T");
    auto* t = go->AddComponent<Timed>();
    Time::setTimeScale(0);
    t->StartCoroutine(t->GameTime());
    t->StartCoroutine(t->RealTime());
    // At scale 0 one second passes in real time only, which wakes the real-time wait at 0.5. The
    // game-time wait keeps its full 0.5 seconds, used up by the second Advance at scale 1.
    Advance(1.0);
    ASSERT_EQ(t->log.size(), 1u);
    EXPECT_EQ(t->log[0].first, "real");
    EXPECT_NEAR(t->log[0].second, 0.5, 1e-4);
    Time::setTimeScale(1);
    Advance(0.5);
    ASSERT_EQ(t->log.size(), 2u);
    EXPECT_EQ(t->log[1].first, "game");
}

TEST_F(LifecycleTest, WaitsLandOnTheFrameTheirTimeIsReached) {
    GameObject* go = GameObject::Create("T");
    auto* t = go->AddComponent<Timed>();
    t->StartCoroutine(t->GameTime());
    // A frame is 1/60 second here: 29 frames reach about 0.483, and the 30th reaches 0.5. The wait
    // must end in that frame, not one later.
    Step(29);
    EXPECT_TRUE(t->log.empty());
    Step(1);
    ASSERT_EQ(t->log.size(), 1u);
    EXPECT_NEAR(t->log[0].second, 0.5, 1e-4);
}

TEST_F(LifecycleTest, DeactivationStopsRoutinesButNotDelayedCalls) {
    GameObject* go = GameObject::Create("T");
    auto* t = go->AddComponent<Timed>();
    int invoked = 0;
    t->StartCoroutine(t->Forever());
    t->Invoke("Later", 0.1f, [&] { ++invoked; });
    Step(2);
    EXPECT_EQ(t->log.size(), 2u);
    t->StopAllCoroutines();
    // Twelve frames make 0.2 seconds, past the 0.1 of the delayed call, so it has run once
    // although StopAllCoroutines ended the routine after two ticks.
    Step(10);
    EXPECT_EQ(t->log.size(), 2u);
    EXPECT_EQ(invoked, 1);

    t->StartCoroutine(t->Forever());
    go->SetActive(false);
    // Reactivation doesn't bring the routine back: the log still has its two old ticks after three
    // more frames.
    go->SetActive(true);
    Step(3);
    EXPECT_EQ(t->log.size(), 2u);
}

TEST_F(LifecycleTest, TemplatesLoadFromResourcesOnceAndCopyOnInstantiate) {
    const testing_support::TempDir dir("cellbound_res");
    std::filesystem::create_directories(dir / "Prefabs");
    {
        std::ofstream(dir / "Prefabs" / "Thing.json") << R"({"name":"Thing","components":[{"type":"Probe","label":"t"}]})";
    }
    Resources::SetRoot(dir);
    GameObject* tpl = Resources::Load<GameObject>("Prefabs/Thing");
    ASSERT_NE(tpl, nullptr);
    EXPECT_TRUE(tpl->isAsset());
    // A second load returns the same pointer: the template is kept, and Instantiate makes separate
    // objects from it.
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Thing"), tpl);
    EXPECT_TRUE(calls.empty());  // templates are never called back
    GameObject* copy = Instantiate(tpl);
    EXPECT_FALSE(copy->isAsset());
    EXPECT_EQ(calls, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
    EXPECT_EQ(Resources::Load<GameObject>("../etc/passwd"), nullptr);
}

}  // namespace

namespace {

TEST_F(LifecycleTest, LookupsInChildrenSkipInactiveUnlessAsked) {
    GameObject* go = FromJson(R"({"name":"Root","children":[{"name":"Off","active":false,
        "components":[{"type":"Probe","label":"off"}]},{"name":"On","components":[{"type":"Probe","label":"on"}]}]})");
    // "Off" comes first among the children, so finding "on" means the inactive one was passed over
    // and not just reached later.
    EXPECT_EQ(go->GetComponentInChildren<Probe>()->label, "on");
    EXPECT_EQ(go->GetComponentInChildren<Probe>(true)->label, "off");
    EXPECT_EQ(go->GetComponentsInChildren<Probe>().size(), 1u);
    EXPECT_EQ(go->GetComponentsInChildren<Probe>(true).size(), 2u);
    EXPECT_EQ(go->transform()->Find("On")->GetComponentInParent<Probe>()->label, "on");
    EXPECT_EQ(FindObjectOfType<Probe>()->label, "on");
    EXPECT_EQ(FindObjectsOfType<Probe>(true).size(), 2u);
}

TEST_F(LifecycleTest, SceneLoadReplacesObjectsButKeepsThoseMarkedToSurvive) {
    const testing_support::TempDir dir("cellbound_scene");
    std::filesystem::create_directories(dir / "Scenes");
    // LoadSceneAsync(1) below counts from 0 in this list, so it loads "Two".
    std::ofstream(dir / "Scenes" / "build.json") << R"(["One", "Two"])";
    std::ofstream(dir / "Scenes" / "One.json") << R"({"objects":[{"name":"A","components":[{"type":"Probe","label":"a",
        "other":{"ref":"B/Child"}}]},{"name":"B","children":[{"name":"Child"}]}]})";
    std::ofstream(dir / "Scenes" / "Two.json") << R"({"objects":[{"name":"C"}]})";
    Resources::SetRoot(dir);
    ASSERT_TRUE(SceneManager::LoadNow("One"));
    GameObject* a = GameObject::Find("A");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->GetComponent<Probe>()->other);  // references reach other root objects of the scene
    EXPECT_EQ(a->GetComponent<Probe>()->other->name(), "Child");
    Ref<GameObject> b(GameObject::Find("B"));
    GameObject* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);

    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_TRUE(op);
    // The load isn't finished in the first frame: the old scene's objects are still there, and the
    // second frame swaps them out and marks op done.
    Step();
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(b);
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(b);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Two");
    EXPECT_NE(GameObject::Find("C"), nullptr);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
}

TEST_F(LifecycleTest, AnExceptionEndsOnlyItsCallback) {
    struct Thrower : Behaviour {
        int updates = 0;
        void Update() override {
            ++updates;
            throw std::runtime_error("boom");
        }
    };
    GameObject* go = GameObject::Create("T");
    // Added before the probe, so its throw comes ahead of the probe's Update. The probe's two
    // updates show that the pass goes on, and the thrower's own count of 2 that it is still called
    // in the next frame.
    auto* t = go->AddComponent<Thrower>();
    auto* p = go->AddComponent<Probe>();
    p->label = "p";
    LogCapture log;
    Step(2);
    EXPECT_EQ(t->updates, 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "p.Update"), 2);
    EXPECT_TRUE(log.Contains("boom"));
}

}  // namespace

namespace {

class WideTransform : public Transform {
public:
    float width = 1;
    ENGINE_FIELDS_WITH_BASE(Transform, width)
};

TEST_F(LifecycleTest, ADerivedTransformReplacesThePlainOneAndSurvivesCopies) {
    Types::Register<WideTransform>("TestWideTransform");
    // "position" stands beside "transform", not in it, and must still land in the derived
    // transform that replaces the plain one.
    GameObject* go = FromJson(R"({"name":"Root","children":[{"name":"Panel","position":[1,2,3],
        "transform":{"type":"TestWideTransform","width":5},"children":[{"name":"Label"}]}]})");
    Transform* panel = go->transform()->Find("Panel");
    auto* wide = dynamic_cast<WideTransform*>(panel);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->width, 5);
    EXPECT_EQ(panel->parent(), go->transform());
    EXPECT_EQ(panel->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(panel->GetChild(0)->parent(), panel);
    EXPECT_EQ(panel->gameObject()->transform(), panel);

    GameObject* copy = Instantiate(go);
    auto* copied = dynamic_cast<WideTransform*>(copy->transform()->Find("Panel"));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->width, 5);

    GameObject* made = GameObject::Create("Made");
    Transform* child = GameObject::Create("Child")->transform();
    child->SetParent(made->transform());
    // The child is attached before the swap, so the new transform has to take over existing
    // children, and the old one must go. transform() is read again afterwards because the earlier
    // pointer belonged to the old one.
    auto* added = made->AddComponent<WideTransform>();
    EXPECT_EQ(made->transform(), added);
    EXPECT_EQ(child->parent(), added);
    EXPECT_EQ(made->GetComponents<Transform>().size(), 1u);
}

}  // namespace
