/*
 * Pins down four kinds of single instance and how they differ. A Singleton points to the last one
 * created, a ManagerSingleton keeps the first and destroys later objects, a Scripton builds its
 * own object when asked, and a ScriptableSingleton is loaded from a JSON resource. The fixture
 * supplies a resource folder with assets and two empty scenes. Destruction and scene loads take
 * effect in Step, so tests check once before it and once after it.
 */
#include "framework/singleton.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

using engine::GameObject;
using engine::LogCapture;
using engine::Ref;

namespace {

// Two empty types show that each class has an instance slot of its own: creating a Probe must
// leave OtherProbe null.
class Probe : public Tavo::Singleton<Probe> {};
class OtherProbe : public Tavo::Singleton<OtherProbe> {};

// Shows how a subclass should hook in: call the base Awake first, since it settles who survives,
// then ask isSurvivor. Work done without that check would also run on a duplicate about to be
// destroyed.
class Keeper : public Tavo::ManagerSingleton<Keeper> {
public:
    int awakeAfterBase = 0;
    void Awake() override {
        ManagerSingleton::Awake();
        if (isSurvivor()) ++awakeAfterBase;
    }
};
// Rides on the duplicate's object to show that the whole object goes, not just the extra Keeper.
class Passenger : public engine::Behaviour {};

class Forwarder : public Tavo::Scripton<Forwarder> {};

namespace ns {
// Sits in a nested namespace so that its asset name, "Tuning", shows that the qualifiers are
// dropped. The level defaults to 0, so any other value comes from the file.
class Tuning : public Tavo::ScriptableSingleton<Tuning> {
public:
    int level = 0;
    int initCalls = 0;
    ENGINE_FIELDS(level)
    void OnInitialized() override {
        ++initCalls;
        ScriptableSingleton::OnInitialized();
    }
};
}  // namespace ns
// The fixture writes no asset for this type, while Extra has an empty one that loads with
// defaults.
class Missing : public Tavo::ScriptableSingleton<Missing> {};
class Extra : public Tavo::ScriptableSingleton<Extra> {};

const std::string kBlue = "<color=#0000ffff>";

class SingletonTest : public testing_support::WorldTest {
protected:
    testing_support::TempDir root{"cellbound_singleton"};
    void SetUp() override {
        WorldTest::SetUp();
        std::filesystem::create_directories(root / "Scenes");
        Write("Tuning.json", R"({"level":7})");
        Write("Extra.json", R"({})");
        Write("Scenes/build.json", R"(["A","B"])");
        Write("Scenes/A.json", R"({"objects":[]})");
        Write("Scenes/B.json", R"({"objects":[]})");
        engine::Resources::SetRoot(root);
    }
    // The world goes first, while its resources can still be found; then the root is cleared so
    // that later tests don't look in a deleted folder.
    void TearDown() override {
        WorldTest::TearDown();
        engine::Resources::SetRoot({});
    }
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the next line can load it.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
};

TEST(ShortTypeNameTest, DropsNamespacesAndTemplateArguments) {
    EXPECT_EQ(Tavo::ShortTypeName<ns::Tuning>(), "Tuning");
    EXPECT_EQ(Tavo::ShortTypeName<Tavo::Singleton<Probe>>(), "Singleton");
    EXPECT_EQ(Tavo::ShortTypeName<int>(), "int");
}

TEST_F(SingletonTest, SingletonLastCreatedWinsAndEachTypeHasItsOwn) {
    EXPECT_EQ(Probe::instance(), nullptr);
    auto* a = GameObject::Create("A")->AddComponent<Probe>();
    EXPECT_EQ(Probe::instance(), a);
    auto* b = GameObject::Create("B")->AddComponent<Probe>();
    EXPECT_EQ(Probe::instance(), b);
    EXPECT_EQ(OtherProbe::instance(), nullptr);

    // Destroying the registered one leaves no stale pointer behind once it is freed.
    engine::Destroy(b->gameObject());
    Step();
    EXPECT_EQ(Probe::instance(), nullptr);
}

// AddComponent runs Awake at once, so the winner is settled before any Step: the first Keeper
// counts 1 and the duplicate stays at 0.
TEST_F(SingletonTest, ManagerFirstSurvivesAndDuplicateObjectIsDestroyedWhole) {
    GameObject* first = GameObject::Create("First");
    auto* keeper = first->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::instance(), keeper);
    EXPECT_EQ(keeper->awakeAfterBase, 1);

    GameObject* second = GameObject::Create("Second");
    // A Ref turns false once its object is freed, so it can still be tested after Step, where a
    // raw pointer would dangle.
    Ref<Passenger> passenger = second->AddComponent<Passenger>();
    Ref<Keeper> duplicate = second->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::instance(), keeper);
    EXPECT_EQ(duplicate->awakeAfterBase, 0);
    EXPECT_TRUE(second->destroyRequested());
    Step();
    EXPECT_FALSE(passenger);
    EXPECT_FALSE(duplicate);

    // It survives a scene load; the loaded scene does not.
    Ref<GameObject> sceneOnly = GameObject::Create("SceneOnly");
    engine::SceneManager::LoadScene("B");
    Step();
    EXPECT_FALSE(sceneOnly);
    EXPECT_EQ(Keeper::instance(), keeper);
}

// A survivor that is marked for destruction no longer blocks a new one, even before it is freed.
// The checks after Step make sure that freeing the old one does not clear the new registration.
TEST_F(SingletonTest, ManagerReplacedOnceTheSurvivorIsDestroyed) {
    auto* keeper = GameObject::Create("First")->AddComponent<Keeper>();
    engine::Destroy(keeper->gameObject());
    // Already on its way out in this frame: the next one takes over at once.
    auto* next = GameObject::Create("Next")->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::instance(), next);
    Step();
    EXPECT_EQ(Keeper::instance(), next);
    EXPECT_FALSE(next->destroyRequested());
}

TEST_F(SingletonTest, ScriptonIsCreatedOnceOnAPersistentNamedObject) {
    LogCapture log;
    // This form just looks and may return null; instance() creates the object when there is none.
    EXPECT_EQ(Forwarder::_instance(), nullptr);
    Forwarder* f = Forwarder::instance();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Forwarder::instance(), f);
    EXPECT_EQ(f->gameObject()->name(), "----------Forwarder----------");
    // Living in the persistent scene is what lets the object outlast scene loads.
    EXPECT_EQ(f->gameObject()->sceneHandle(), engine::World::kPersistentScene);
    int named = 0;
    for (GameObject* go : engine::AllSceneObjects()) named += go->name() == "----------Forwarder----------";
    EXPECT_EQ(named, 1);
    EXPECT_EQ(log.Count("Initialized"), 0u);  // reading instance never logs

    engine::Destroy(f->gameObject());
    Step();
    Forwarder* fresh = Forwarder::instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->gameObject()->name(), "----------Forwarder----------");
}

// Of two Init calls the first creates and logs, and the second finds the instance and stays
// silent. In the second half instance() has created it before the capture starts, so Init has
// nothing to report.
TEST_F(SingletonTest, ScriptonInitLogsOnlyWhenItCreates) {
    {
        LogCapture log;
        Forwarder::Init();
        Forwarder::Init();
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Info);
        EXPECT_EQ(log.lines()[0].text, kBlue + "----------Forwarder---------- Initialized.</color>");
    }
    engine::World::Reset();  // a new run starts without an instance
    EXPECT_EQ(Forwarder::_instance(), nullptr);
    Forwarder::instance();
    LogCapture log;
    Forwarder::Init();
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SingletonTest, SettingsAssetLoadsByShortNameAndInitialisesOnce) {
    EXPECT_EQ(ns::Tuning::resourceName(), "Tuning");
    ns::Tuning* t = ns::Tuning::instance();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->level, 7);
    EXPECT_EQ(ns::Tuning::instance(), t);
    EXPECT_EQ(t->Nickname(), "----------Tuning----------");

    LogCapture log;
    // Loading and initialising are separate steps: reading the instance above loaded the asset but
    // did not set this flag. The two Init calls that follow run OnInitialized once.
    EXPECT_FALSE(ns::Tuning::IsInitialized());
    ns::Tuning::Init();
    ns::Tuning::Init();
    Extra::Init();
    EXPECT_TRUE(ns::Tuning::IsInitialized());
    EXPECT_EQ(t->initCalls, 1);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, kBlue + "----------Tuning---------- Initialized</color>");
    EXPECT_EQ(log.lines()[1].text, kBlue + "----------Extra---------- Initialized</color>");
}

TEST_F(SingletonTest, MissingSettingsAssetReadsAbsentAndIsRetried) {
    LogCapture log;
    EXPECT_EQ(Missing::instance(), nullptr);
    EXPECT_EQ(Missing::instance(), nullptr);
    // Both reads try the load and return null, but the error is logged once.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "\"Missing\" not found"), 1u);
    Missing::Init();  // marks it initialised although nothing could run
    EXPECT_TRUE(Missing::IsInitialized());

    Write("Missing.json", "{}");
    ASSERT_NE(Missing::instance(), nullptr);
    log.Clear();
    Missing::Init();
    // The asset now loads, but the flag was set by the earlier Init, so this one does nothing.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SingletonTest, WorldResetForgetsLoadedAssetAndInitialisedFlag) {
    ns::Tuning::Init();
    ASSERT_TRUE(ns::Tuning::IsInitialized());
    engine::World::Reset();
    engine::Resources::SetRoot(root);
    EXPECT_FALSE(ns::Tuning::IsInitialized());
    // The level changes from 7 to 9 after the reset, so reading 9 proves that the asset was loaded
    // from the file again and not kept from before.
    Write("Tuning.json", R"({"level":9})");
    ASSERT_NE(ns::Tuning::instance(), nullptr);
    EXPECT_EQ(ns::Tuning::instance()->level, 9);
}

}  // namespace
