/*
 * Runs the object pools against a resources folder that each PoolTest case writes for itself.
 * Adding a PoolManager builds the pools listed in Pool.json, GetPool hands out idle entries, and
 * deactivating an object returns it to the manager. The cases share the engine's world and its
 * single manager and pool asset, so the fixture sets up and tears down both world and resource
 * root. Much of the return path is spread over two moments: the running list changes at once,
 * while re-parenting waits for the next Step. The last fixture checks the game's own pool list
 * instead.
 */
#include "framework/pool.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/log/log.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Tavo::Pool;
using Tavo::PoolList;
using Tavo::PoolManager;

namespace {

// An empty component, registered by name so that Bullet.json can refer to it. Plain.json has none,
// which gives the tests a pool where a request for Marker finds nothing.
class Marker : public engine::Behaviour {};

// Pools from a resources folder of the test's own.
class PoolTest : public testing_support::WorldTest {
protected:
    testing_support::TempDir root{"cellbound_pool"};
    void SetUp() override {
        WorldTest::SetUp();
        engine::Types::Register<Marker>("Marker");
        std::filesystem::create_directories(root / "Prefabs/Pool");
        Write("Prefabs/Pool/Bullet.json", R"({"name":"Bullet","position":[1,2,3],"components":[{"type":"Marker"}]})");
        Write("Prefabs/Pool/Plain.json", R"({"name":"Plain"})");
        UseAsset(R"({"initData":[
            {"key":"DragonBullet","poolAmount":10,"source":{"prefab":"Prefabs/Pool/Bullet"}},
            {"key":"DameNumber","poolAmount":4,"source":{"prefab":"Prefabs/Pool/Plain"}}]})");
        engine::Resources::SetRoot(root);
    }
    void TearDown() override {
        WorldTest::TearDown();
        engine::Resources::SetRoot({});
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next line runs.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
    // Replaces the whole asset. Call it before MakeManager, because the pools are built from the
    // asset when the manager is added.
    void UseAsset(const std::string& text) { Write("Pool.json", text); }

    PoolManager* MakeManager() {
        auto* m = GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        Step();  // the built objects are parked on the next frame
        return m;
    }
    // Goes from key name to index through poolHolder, then to the list in poolList. A key that was
    // not built makes at() throw std::out_of_range. The result refers to the live list, so growth
    // and destroyed entries show up in it.
    static std::vector<Ref<GameObject>>& List(PoolList key) {
        return Pool::instance()->poolList[static_cast<std::size_t>(Pool::instance()->poolHolder.at(Tavo::ToString(key)))];
    }
    // Every entry is dereferenced, so this is for pools in which no object has been destroyed.
    static std::vector<bool> ActiveStates(PoolList key) {
        std::vector<bool> out;
        for (auto& r : List(key)) out.push_back(r->activeSelf());
        return out;
    }
};

TEST_F(PoolTest, ManagerBuildsEachPoolIdleUnderItselfOnce) {
    engine::LogCapture log;
    PoolManager* m = MakeManager();
    EXPECT_EQ(log.Count("<color=#0000ffff>----------Pool---------- Initialized</color>"), 1u);
    ASSERT_EQ(List(PoolList::DragonBullet).size(), 10u);
    ASSERT_EQ(List(PoolList::DameNumber).size(), 4u);
    for (auto& r : List(PoolList::DragonBullet)) {
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->activeSelf());
        EXPECT_EQ(r->transform()->parent(), m->transform());
        EXPECT_NE(r->GetComponent<PoolEvent>(), nullptr);
        // Being in the persistent scene is what lets the pooled objects outlive the scene load
        // further down.
        EXPECT_EQ(r->sceneHandle(), engine::World::kPersistentScene);
        EXPECT_EQ(r->transform()->localPosition(), Vector3(1, 2, 3));  // local values kept
    }
    EXPECT_TRUE(m->runningPools().empty());

    // A second manager removes itself and leaves the pools as they are.
    Ref<GameObject> second = GameObject::Create("Second");
    second->AddComponent<PoolManager>();
    Step();
    // The Ref turns false once its object is destroyed, where a raw pointer would dangle. The log
    // count below stays at one because the second manager did not build anything.
    EXPECT_FALSE(second);
    EXPECT_EQ(PoolManager::instance(), m);
    EXPECT_EQ(List(PoolList::DragonBullet).size(), 10u);
    EXPECT_EQ(log.Count("Initialized"), 1u);

    // Pools and manager survive a scene load.
    Write("Scenes/build.json", R"(["Next"])");
    std::filesystem::create_directories(root / "Scenes");
    Write("Scenes/Next.json", R"({"objects":[]})");
    engine::SceneManager::LoadScene("Next");
    Step();
    EXPECT_EQ(PoolManager::instance(), m);
    for (auto& r : List(PoolList::DragonBullet)) EXPECT_TRUE(r);
}

// Objects made when the pool is first built and objects added later behave differently on return,
// and this test pins down both. Only the former carry a PoolEvent, which ties them to the running
// list and to parking under the manager.
TEST_F(PoolTest, FullPoolGrowsAndTheExtraObjectIsReusedLikeTheRest) {
    PoolManager* m = MakeManager();
    std::vector<Marker*> taken;
    for (int i = 0; i < 10; ++i) taken.push_back(Pool::GetPool<Marker>(PoolList::DragonBullet, true));
    EXPECT_EQ(m->runningPools().size(), 10u);
    // Requests take the first idle entry in list order, so request i receives entry i while
    // nothing is returned in between.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(taken[i]->gameObject(), List(PoolList::DragonBullet)[i].get());

    Marker* eleventh = Pool::GetPool<Marker>(PoolList::DragonBullet, true);
    ASSERT_NE(eleventh, nullptr);
    ASSERT_EQ(List(PoolList::DragonBullet).size(), 11u);
    EXPECT_EQ(List(PoolList::DragonBullet)[10].get(), eleventh->gameObject());
    EXPECT_EQ(Pool::instance()->inst.get(), eleventh->gameObject());
    // Without a PoolEvent nothing reports this object to the manager, so the running list stays at
    // 10 although 11 objects are in use.
    EXPECT_EQ(eleventh->GetComponent<PoolEvent>(), nullptr);
    EXPECT_EQ(m->runningPools().size(), 10u);  // never listed
    EXPECT_EQ(eleventh->gameObject()->sceneHandle(), engine::World::kPersistentScene);

    eleventh->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(eleventh->transform()->parent(), nullptr);  // never parked
    // The other ten entries are still active, so the search runs on to index 10 and finds this one
    // idle. Reuse depends on the active flag alone, not on the parent or the running list.
    EXPECT_EQ(Pool::GetPool<Marker>(PoolList::DragonBullet, true), eleventh);
    EXPECT_EQ(List(PoolList::DragonBullet).size(), 11u);

    // Returned objects go back under the manager and are handed out first again.
    taken[3]->gameObject()->SetActive(false);
    EXPECT_EQ(m->runningPools().size(), 9u);
    Step();
    EXPECT_EQ(taken[3]->transform()->parent(), m->transform());
    // Entry 3 is the only idle one now, so it is returned and the list stays at 11 instead of
    // growing.
    EXPECT_EQ(Pool::GetPool<Marker>(PoolList::DragonBullet, true), taken[3]);
    EXPECT_EQ(List(PoolList::DragonBullet).size(), 11u);
}

// A request with false leaves the object inactive, and therefore still idle, so the next request
// finds the same entry 0. A caller that needs two different objects has to activate the first
// before asking again.
TEST_F(PoolTest, InactiveRequestHandsOutTheSameIdleObject) {
    MakeManager();
    auto* a = Pool::GetPool<GameObject>(PoolList::DameNumber, false);
    auto* b = Pool::GetPool<GameObject>(PoolList::DameNumber, false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a, List(PoolList::DameNumber)[0].get());
}

TEST_F(PoolTest, PlacedRequestSetsWorldPositionAndRotation) {
    PoolManager* m = MakeManager();
    // Moving the manager off the origin separates world from local values: (1, 1, 1) applied as a
    // local position would end up at world x = 11, not 1.
    m->transform()->setPosition({10, 0, 0});
    const auto rot = engine::Quaternion::Euler({0, 90, 0});
    engine::Transform* t = Pool::GetPool(PoolList::DragonBullet, {1, 1, 1}, rot);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->gameObject()->activeSelf());
    EXPECT_EQ(t->parent(), m->transform());
    EXPECT_NEAR(t->position().x, 1, 1e-5);
    EXPECT_NEAR(t->position().z, 1, 1e-5);
    EXPECT_NEAR(engine::Quaternion::Angle(t->rotation(), rot), 0, 1e-3);
}

// CollectPool deactivates objects in use within the first `amount` entries, and each object that
// exclude keeps extends that window by one. With amount 3 and nothing kept, entries 0 to 2 are
// covered and entry 3 stays active. If entry 1 is kept, the window reaches entry 3 as well, giving
// idle, active, idle, idle. Zero and negative amounts collect nothing, and 99 stops at the end of
// the list.
TEST_F(PoolTest, CollectPoolWindowWidensForEachExcludedObject) {
    struct Case {
        const char* name;
        int amount;
        int excluded;  // position kept by exclude, or -1
        std::vector<bool> after;
    };
    const Case cases[] = {
        {"none excluded", 3, -1, {false, false, false, true}},
        {"second excluded", 3, 1, {false, true, false, false}},
        {"negative amount", -2, -1, {false, true, true, true}},
        {"beyond the pool", 99, 1, {false, true, false, false}},
        {"zero", 0, -1, {false, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new world, so active flags left by the previous case cannot
        // affect it. Types and resource root are set again before the manager is built.
        engine::World::Reset();
        engine::RegisterEngineTypes();
        engine::Resources::SetRoot(root);
        MakeManager();
        for (int i = 0; i < 4; ++i) Pool::GetPool<GameObject>(PoolList::DameNumber, true);
        // An idle entry still uses up a place in the window, even though exclude is not called for
        // it. That is why amount 3 turns off only two objects in the first case.
        List(PoolList::DameNumber)[0]->SetActive(false);  // idle, in use, in use, in use
        std::vector<GameObject*> asked;
        Pool::CollectPool<engine::Transform>(PoolList::DameNumber, c.amount, [&](engine::Transform* t) {
            asked.push_back(t->gameObject());
            // The sign test has to come first: with -1 the cast below would produce a huge index
            // into the list.
            return c.excluded >= 0 &&
                   t->gameObject() == List(PoolList::DameNumber)[static_cast<std::size_t>(c.excluded)].get();
        });
        EXPECT_EQ(ActiveStates(PoolList::DameNumber), c.after);
        for (GameObject* go : asked) EXPECT_NE(go, List(PoolList::DameNumber)[0].get());  // idle ones are not asked
    }
}

TEST_F(PoolTest, CollectPoolFailsClearlyOnMissingComponentOrExclude) {
    MakeManager();
    Pool::GetPool<GameObject>(PoolList::DameNumber, true);
    // Entry 0 is in use and has no Marker, so there is nothing to pass to exclude and the call
    // throws.
    EXPECT_THROW(Pool::CollectPool<Marker>(PoolList::DameNumber, 2, [](Marker*) { return false; }), std::logic_error);
    EXPECT_THROW(Pool::CollectPool<engine::Transform>(PoolList::DameNumber, 2, {}), std::invalid_argument);
    EXPECT_EQ(Pool::GetPool<Marker>(PoolList::DameNumber, true), nullptr);  // handed out, no such component
    // An empty exclude is fine while nothing in the window is in use.
    List(PoolList::DameNumber)[0]->SetActive(false);
    // The Marker request above activated an object although it returned null. Both entries in the
    // window of 2 must therefore be idle before the empty exclude can go uncalled.
    List(PoolList::DameNumber)[1]->SetActive(false);
    EXPECT_NO_THROW(Pool::CollectPool<engine::Transform>(PoolList::DameNumber, 2, {}));
}

TEST_F(PoolTest, UnknownKeyFailsWithKeyNotFound) {
    MakeManager();
    // FloatingEgg is a valid PoolList value that this test's asset does not list, so the lookup
    // fails rather than the name conversion. The value 9 below has no name and fails earlier, in
    // ToString, with a different exception.
    EXPECT_THROW(Pool::GetPool<GameObject>(PoolList::FloatingEgg, true), std::out_of_range);
    EXPECT_THROW(Pool::CollectPool<GameObject>(PoolList::FloatingEgg, 1, [](GameObject*) { return false; }),
                 std::out_of_range);
    EXPECT_THROW(Tavo::ToString(static_cast<PoolList>(9)), std::invalid_argument);
}

// Entries are built in order. The first DameNumber pool is complete with 2 objects, the second
// entry logs an error and ends the building, and DragonBullet after it never gets a pool. Requests
// for it then fail like those for an unknown key.
TEST_F(PoolTest, DuplicateKeyStopsTheBuildingAtTheSecondEntry) {
    UseAsset(R"({"initData":[
        {"key":"DameNumber","poolAmount":2,"source":{"prefab":"Prefabs/Pool/Plain"}},
        {"key":"DameNumber","poolAmount":2,"source":{"prefab":"Prefabs/Pool/Plain"}},
        {"key":"DragonBullet","poolAmount":2,"source":{"prefab":"Prefabs/Pool/Bullet"}}]})");
    engine::LogCapture log;
    MakeManager();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"DameNumber\" is listed twice"));
    EXPECT_EQ(List(PoolList::DameNumber).size(), 2u);
    EXPECT_THROW(Pool::GetPool<GameObject>(PoolList::DragonBullet, true), std::out_of_range);
}

TEST_F(PoolTest, DeactivationWhileManagerIsHiddenStaysListedAndInPlace) {
    PoolManager* m = MakeManager();
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    GameObject* go = Pool::GetPool<GameObject>(PoolList::DameNumber, true);
    // A parent other than the manager makes it visible whether the object was parked: it must
    // still be here two frames after being deactivated.
    go->transform()->SetParent(elsewhere->transform());
    m->gameObject()->SetActive(false);
    go->SetActive(false);
    Step(2);
    EXPECT_EQ(m->runningPools().size(), 1u);
    EXPECT_EQ(go->transform()->parent(), elsewhere->transform());
}

TEST_F(PoolTest, StopAllReturnsEveryListedObjectUnderTheManager) {
    PoolManager* m = MakeManager();
    m->transform()->setPosition({5, 0, 0});
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    std::vector<GameObject*> used;
    for (int i = 0; i < 3; ++i) {
        used.push_back(Pool::GetPool<GameObject>(PoolList::DameNumber, true));
        used.back()->transform()->SetParent(elsewhere->transform());
        used.back()->transform()->setPosition({0, static_cast<float>(i), 0});
    }
    // Unlike a plain deactivation, StopAll re-parents at once, so the checks below run before any
    // Step. Deactivating an object can also shrink the running list, and three objects would show
    // if one were skipped.
    m->StopAll();
    EXPECT_TRUE(m->runningPools().empty());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(used[i]->activeSelf());
        EXPECT_EQ(used[i]->transform()->parent(), m->transform());
        EXPECT_NEAR(used[i]->transform()->position().y, i, 1e-5);  // world position kept at first
    }
    Step();  // then parked again keeping local values
    for (int i = 0; i < 3; ++i) EXPECT_EQ(used[i]->transform()->parent(), m->transform());
}

TEST_F(PoolTest, DestroyedPooledObjectsAreSkipped) {
    PoolManager* m = MakeManager();
    GameObject* first = Pool::GetPool<GameObject>(PoolList::DameNumber, true);
    GameObject* second = Pool::GetPool<GameObject>(PoolList::DameNumber, true);
    engine::Destroy(first);
    Step();
    // The destroyed object leaves an empty Ref at index 0; the list is not compacted, so the other
    // entries keep their positions. Code that walks the list must test each Ref before using it.
    ASSERT_FALSE(List(PoolList::DameNumber)[0]);
    EXPECT_NO_THROW(Pool::DisableAll());
    EXPECT_FALSE(second->activeSelf());
    EXPECT_NO_THROW(Pool::CollectPool<GameObject>(PoolList::DameNumber, 4, [](GameObject*) { return false; }));
    GameObject* next = Pool::GetPool<GameObject>(PoolList::DameNumber, true);
    // The search passes over the empty entry 0 and takes entry 1, which DisableAll made idle
    // above.
    EXPECT_EQ(next, second);
    EXPECT_NO_THROW(m->StopAll());
    EXPECT_TRUE(m->runningPools().empty());
}

TEST_F(PoolTest, PoolEventWithoutManagerIsReported) {
    engine::LogCapture log;
    GameObject::Create("Stray")->AddComponent<PoolEvent>();
    // No Step has run, so the error must be logged while the component is being added.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no pool manager"));
}

TEST(PoolKeyTest, KeysAndTitlesFromNames) {
    // The `ey` literal is separate because `e` is a hex digit and would otherwise be read as part
    // of the escape before it.
    const std::pair<const char*, const char*> keys[] = {
        {"Dragon's Egg!", "DragonEgg"}, {"2 Eggs", "_2Eggs"},     {"Boss\"s Hit", "BossHit"},
        {"a_b-c", "abc"},               {"\xE2\x84\xAA" "ey", "ey"},  // keys are plain ASCII
        {"", ""},                       {"It'S", "It"},           {"9", "_9"},
    };
    // A quote followed by s, in either case, is dropped as a pair, then everything except ASCII
    // letters and digits goes. A leading digit gets an underscore: "2 Eggs" becomes "2Eggs" and
    // then "_2Eggs". That underscore has to be added last, since "a_b-c" shows that underscores
    // are stripped.
    for (auto& [in, out] : keys) EXPECT_EQ(Pool::GetKey(in), out) << in;

    Tavo::PoolInfo info;
    EXPECT_EQ(info.Title(), "");
    info.key = "DragonBullet";
    EXPECT_EQ(info.Title(), "Dragon Bullet");
    info.key = "dame Number2x";
    // The N already follows a space, so no second one is inserted, and a digit does not start a
    // new word.
    EXPECT_EQ(info.Title(), "dame Number2x");
}

// The pools the game ships: one per key, each with a template.
class ShippedPoolTest : public testing_support::WorldTest {};

TEST_F(ShippedPoolTest, AssetListsEveryKeyWithATemplate) {
    Pool* pool = Pool::instance();
    ASSERT_NE(pool, nullptr);
    // The keys are written out by hand, so a new PoolList value is checked only after it is added
    // here.
    for (PoolList key : {PoolList::FloatingEgg, PoolList::DragonBullet, PoolList::DragonImpact,
                         PoolList::DameDisplayer, PoolList::DameNumber}) {
        SCOPED_TRACE(Tavo::ToString(key));
        int found = 0;
        for (auto& info : pool->initData)
            if (info.key == Tavo::ToString(key)) {
                ++found;
                EXPECT_TRUE(info.source);
                EXPECT_GT(info.poolAmount, 0);
            }
        // Exactly one, because a second entry for the same key would stop the building and leave
        // later pools out.
        EXPECT_EQ(found, 1);
    }
    GameObject::Create("PoolManager")->AddComponent<PoolManager>();
    // The request comes without a Step, so the pools must already exist when AddComponent returns.
    EXPECT_NE(Pool::GetPool<GameObject>(PoolList::DragonImpact, true), nullptr);
}

}  // namespace
