/*
 * Plays the opening abilities of two heroes in a simulated fight and checks their timing,
 * positions, animations and damage frame by frame. The fixture writes prefab templates to disk,
 * builds heroes as JSON and offers helpers that step the world until a condition holds. A test
 * spawns the hero and its foes, calls StartFight, and then follows the ability through its state,
 * the live bullets and the hero's transform. Templates have to be written before a hero that
 * refers to them is used. Game time read from Until is compared with the expected delays, with a
 * tolerance counted in frames.
 */
#include <gtest/gtest.h>

#include <functional>

#include "gameplay/hero_abilities.h"
#include "support/ranged_fixture.h"

using namespace engine;
using testing_support::RangedTest;

namespace {

// Events are noticed only between steps, so a measured delay can be off by a frame or more; the
// tolerances below are multiples of this.
constexpr float kFrame = 1.0f / 60;

// Adds the ability prefabs and hero builders to the ranged fixture. The builders are static and
// return plain JSON, so a test can change fields before it spawns the hero.
class HeroAbilityTest : public RangedTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, as the templates written below rely on the state it
        // prepares.
        RangedTest::SetUp();
        // The height of 0.2 is deliberate: a test checks that the landing effect keeps it while
        // taking x and z from the weapon.
        WriteTemplate("Prefabs/Land", Json::parse(R"({"name":"Land","position":[0,0.2,0]})"));
        WriteTemplate("Prefabs/CastFx", Json::parse(R"({"name":"CastFx"})"));
        WriteTemplate("Prefabs/BlockTxt", Json::parse(R"({"name":"BlockTxt"})"));
        // Ten seconds of flight time outlast the whole landing of 1.55 s, so the weapon does not
        // expire on its own unless a test shortens its life.
        WriteTemplate("Prefabs/Weapon",
                      Bullet({{"bulletType", 1}, {"speed", 10}, {"maxFlyTimeOut", 10}},
                             Json::array({{{"type", "VaskelBullet"},
                                           {"bulletHit", {{"prefab", "Prefabs/Land"}}},
                                           {"toHiden", {{"ref", "Blade"}}},
                                           {"toShow", {{"ref", "Hilt"}}},
                                           {"castFx", {{"prefab", "Prefabs/CastFx"}}}}})));
        // The stored template is read back and given the two children that the "Blade" and "Hilt"
        // references name. Hilt starts inactive, so a test can see the hit switch it on.
        Json weapon = Json::parse(Read("Prefabs/Weapon"));
        weapon["name"] = "Weapon";
        weapon["children"] = Json::parse(R"([{"name":"Blade"},{"name":"Hilt","active":false}])");
        WriteTemplate("Prefabs/Weapon", weapon);
        Json webTpl = Bullet({{"bulletType", 1}, {"speed", 20}});
        webTpl["name"] = "Web";
        WriteTemplate("Prefabs/Web", webTpl);
    }

    // Returns the whole file as text; a file that cannot be opened yields an empty string.
    std::string Read(const std::string& name) {
        std::ifstream in(root_ / (name + ".json"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // A melee hero with the ability's animations, an aim point, a blow point and `slot`.
    static Json AbilityHero(const Json& fields, const Json& slot) {
        Json f = {{"id", 17}, {"TargetPoint", {{"ref", "Aim"}}}};
        // Copied after the defaults, so a caller can override the id or the target point.
        for (auto& [k, v] : fields.items()) f[k] = v;
        Json j = FighterJson(f, Json::array({slot}));
        // Relies on the layout of FighterJson: the first child is the model and its first
        // component holds the animation states. The extra points are appended behind it, which
        // keeps the model at index 0.
        Json& states = j["children"][0]["components"][0]["states"];
        for (const char* s : {"Blow", "Cast", "CastDone", "Pull"}) states.push_back({{"name", s}});
        j["children"].push_back({{"name", "Aim"}, {"position", {0, 1, 0}}});
        j["children"].push_back({{"name", "BlowPoint"}, {"position", {0.3, 1.2, 0.4}}});
        return j;
    }
    // The move speed is 3, so a hero that stays at the origin is being held there by its ability
    // and not by a lack of speed.
    static Json VaskelJson() {
        Json j = AbilityHero({{"moveSpeed", 3}, {"atk", 0}},
                             {{"type", "VaskelGoBrr"},
                              {"blowPoint", {{"ref", "BlowPoint"}, {"component", "Transform"}}},
                              {"web", {{"prefab", "Prefabs/Weapon"}}},
                              {"weapon", {{"ref", "Model/Sword"}}}});
        // Replaces the model's children. Small starts inactive at scale zero and Bits inactive, so
        // their appearance after the landing, and the growth of Small to full size, can be
        // observed.
        j["children"][0]["children"] = Json::parse(R"([{"name":"Sword"},
            {"name":"Small","active":false,"scale":[0,0,0],"components":[{"type":"LittleSword"}]},
            {"name":"Bits","active":false,"components":[{"type":"LittleShit"}]}])");
        return j;
    }
    // No webDmg is set, so the component's own value applies; the tests see it as 15 points of
    // damage.
    static Json KrennikJson(const Json& fields = Json::object()) {
        return AbilityHero(fields, {{"type", "KrennikGoBrr"},
                                    {"blowPoint", {{"ref", "BlowPoint"}, {"component", "Transform"}}},
                                    {"web", {{"prefab", "Prefabs/Web"}}}});
    }

    // Steps frames until `done` holds; the game time then, or -1 after `limit` seconds.
    static float Until(const std::function<bool()>& done, float limit = 10) {
        // The limit is game time, not wall-clock time. The condition is tested before the first
        // step, so one that already holds costs no frame, and callers recognise a timeout by a
        // result that is not above 0.
        const float end = Time::time() + limit;
        while (!done()) {
            if (Time::time() > end) return -1;
            Step();
        }
        return Time::time();
    }
    static float Now() { return Time::time(); }
    // Skips objects whose destruction has been requested but which are still in the scene, and
    // returns null when nothing matches.
    static GameObject* Live(const std::string& name) {
        for (GameObject* go : AllSceneObjects())
            if (go->name() == name && !go->destroyRequested()) return go;
        return nullptr;
    }
};

// ---------------------------------------------------------------- Vaskel

TEST_F(HeroAbilityTest, VaskelWindsUpThrowsAndReappearsWhereTheWeaponLanded) {
    BotController* hero = Spawn(VaskelJson(), PLAYER, {0, 0, 0});
    // Placed off the axis, so that x as well as z of the later landing point differs from the
    // hero's start.
    BotController* foe = Dummy(ENEMY, {1, 0, 7});
    StartFight();
    auto* opener = hero->GetComponent<VaskelGoBrr>();
    // The ability occupies the fighter's move slot, which is how it keeps the hero from walking
    // during the wind-up and the throw.
    ASSERT_EQ(hero->moveParam.get(), opener);
    GameObject* sword = hero->transform()->Find("Model/Sword")->gameObject();

    // The wind-up: "Blow", the weapon still in hand, no bullet for 0.5 s.
    Step();
    const float windUp = Now();
    EXPECT_TRUE(opener->blowing);
    EXPECT_EQ(hero->animator->currentStateName(), "Blow");
    const float thrown = Until([&] { return !Bullets().empty(); });
    ASSERT_GT(thrown, 0);
    EXPECT_NEAR(thrown - windUp, 0.5f, kFrame + 1e-4f);
    EXPECT_FALSE(sword->activeSelf());
    EXPECT_FALSE(opener->blowing);
    BulletController* weapon = Bullets().front();
    EXPECT_EQ(weapon->target.get(), foe);
    EXPECT_EQ(weapon->caster.get(), hero);
    EXPECT_EQ(weapon->atk, 0);
    EXPECT_TRUE(weapon->selfDestructionBullet);
    EXPECT_EQ(opener->webInstance.get(), weapon);
    // It leaves from the blow point; the hero did not walk meanwhile.
    EXPECT_LT(Vector3::Distance(weapon->transform()->position(), hero->transform()->TransformPoint({0.3f, 1.2f, 0.4f})),
              10.0f * kFrame + 1e-3f);
    EXPECT_EQ(hero->transform()->position(), Vector3(0, 0, 0));

    auto* hook = weapon->GetComponent<VaskelBullet>();
    // A Ref turns false once its object is destroyed. The end of the landing is detected that way
    // further down, where a raw pointer would dangle.
    Ref<GameObject> weaponObj(weapon->gameObject());
    // The opener's removal is timed from the moment it went to Pull itself, so that moment is
    // noted while the frames run.
    float seenPull = -1;
    const float hit = Until([&] {
        if (seenPull < 0 && opener->state == VaskelState::Pull) seenPull = Now();
        return hook->wasDone;
    });
    ASSERT_GT(hit, 0);
    if (seenPull < 0 && opener->state == VaskelState::Pull) seenPull = Now();
    ASSERT_GT(seenPull, 0);
    // Copied now, because the weapon is gone and the hero has been rescaled by the time these
    // values are compared.
    const Vector3 landing = weaponObj->transform()->position();
    const Vector3 scale = hero->transform()->localScale();
    EXPECT_EQ(hero->animator->currentStateName(), "Cast");
    EXPECT_TRUE(weaponObj->transform()->Find("Hilt")->gameObject()->activeSelf());
    // The hit deals nothing.
    Step();
    EXPECT_EQ(foe->hp, 1000);

    // The shrink starts 0.5 s after the hit (the hit falls in a physics step, up to a frame
    // before the frame's own time).
    Until([&] { return Now() >= hit + 0.5f - 1.5f * kFrame; });
    EXPECT_EQ(hero->transform()->localScale(), scale);
    const float shrinks = Until([&] { return hero->transform()->localScale().x < scale.x; });
    EXPECT_NEAR(shrinks - hit, 0.5f, 2 * kFrame + 1e-4f);
    EXPECT_NEAR(weaponObj->transform()->Find("Blade")->localScale().x, 0.0f, 1e-4f);
    // The cast effect where the hero stands, 0.8 s after the hit.
    const float cast = Until([&] { return Live("CastFx(Clone)") != nullptr; });
    EXPECT_NEAR(cast - hit, 0.8f, 2 * kFrame + 1e-4f);
    EXPECT_EQ(Live("CastFx(Clone)")->transform()->position(), Vector3(0, 0, 0));
    // The shrink begins at 0.5 s and is complete by the cast effect at 0.8 s, so it lasts no
    // longer than about 0.3 s.
    EXPECT_NEAR(hero->transform()->localScale().x, 0.0f, 1e-4f);
    // The opener leaves 1.25 s after it saw the landing; the fighter walks with a plain slot then.
    const float removed = Until([&] { return !hero->GetComponent<VaskelGoBrr>(); });
    EXPECT_NEAR(removed - seenPull, 1.25f, kFrame + 1e-4f);
    // Back 1.55 s after the hit: former scale, "CastDone", at the landing point's x and z.
    const float back = Until([&] { return !weaponObj; });
    EXPECT_NEAR(back - hit, 1.55f, 3 * kFrame + 1e-4f);
    Transform* body = hero->transform();
    EXPECT_EQ(body->localScale(), scale);
    EXPECT_EQ(hero->animator->currentStateName(), "CastDone");
    // The plain move slot may already have moved the hero a little: at speed 3 a frame is 0.05
    // units, so the tolerance covers two frames.
    EXPECT_NEAR(body->position().x, landing.x, 0.1f);
    EXPECT_NEAR(body->position().z, landing.z, 0.1f);
    // Only x and z come from the landing point; the hero stands on the ground even though the
    // weapon struck higher up.
    EXPECT_NEAR(body->position().y, 0.0f, 1e-4f);
    GameObject* land = Live("Land(Clone)");
    ASSERT_NE(land, nullptr);
    EXPECT_FLOAT_EQ(land->transform()->position().y, 0.2f);
    EXPECT_NEAR(land->transform()->position().x, landing.x, 1e-4f);
    GameObject* small = body->Find("Model/Small")->gameObject();
    EXPECT_TRUE(small->activeSelf());
    EXPECT_TRUE(body->Find("Model/Bits")->gameObject()->activeSelf());
    Advance(0.6);
    EXPECT_NEAR(small->transform()->localScale().x, 1.0f, 1e-4f);
    ASSERT_TRUE(hero->moveParam);
    EXPECT_EQ(dynamic_cast<VaskelGoBrr*>(hero->moveParam.get()), nullptr);
    // Never a second throw: one landing effect, one cast effect.
    Advance(2);
    // Both effects stay in the scene, so a count of one after two more seconds means that no
    // second one was ever spawned.
    EXPECT_EQ(Count("CastFx(Clone)"), 1);
    EXPECT_EQ(Count("Land(Clone)"), 1);
    EXPECT_TRUE(Bullets().empty());
}

TEST_F(HeroAbilityTest, ASecondHitOnVaskelsWeaponDoesNothing) {
    BotController* hero = Spawn(VaskelJson(), PLAYER, {0, 0, 0});
    Dummy(ENEMY, {0, 0, 6});
    StartFight();
    ASSERT_GT(Until([] { return !Bullets().empty(); }), 0);
    BulletController* weapon = Bullets().front();
    auto* hook = weapon->GetComponent<VaskelBullet>();
    ASSERT_GT(Until([&] { return hook->wasDone; }), 0);
    // Serves as a marker: if the second hit ran the landing again, the animation would change away
    // from "idle".
    hero->PlayAnim("idle");
    hook->Hit(weapon);
    EXPECT_EQ(hero->animator->currentStateName(), "idle");
    // Longer than a full landing of 1.55 s, so a repeated sequence would have left its second
    // effects by now.
    Advance(3);
    EXPECT_EQ(Count("CastFx(Clone)"), 1);
    EXPECT_EQ(Count("Land(Clone)"), 1);
}

TEST_F(HeroAbilityTest, VaskelsTargetDyingInFlightEndsTheWeaponAndTheNextThrowGoesToTheNextTarget) {
    BotController* hero = Spawn(VaskelJson(), PLAYER, {0, 0, 0});
    // The first foe is 9 units away and the second about 10.4, so the first throw goes to the
    // nearer one.
    BotController* first = Dummy(ENEMY, {0, 0, 9});
    BotController* second = Dummy(ENEMY, {3, 0, 10});
    StartFight();
    auto* opener = hero->GetComponent<VaskelGoBrr>();
    ASSERT_GT(Until([] { return !Bullets().empty(); }), 0);
    Ref<BulletController> weapon(Bullets().front());
    // Five frames at speed 10 cover under one of the nine units, so the weapon is still in flight
    // when its target dies.
    Step(5);
    ASSERT_TRUE(weapon);
    ASSERT_FALSE(weapon->wasHit);
    first->TakeDame(5000, nullptr);
    // One step is enough for the weapon to vanish and for the opener to return to Blow without a
    // target, ready to wind up again.
    Step();
    EXPECT_FALSE(weapon);
    EXPECT_EQ(opener->state, VaskelState::Blow);
    EXPECT_FALSE(opener->target);
    // The fighter's loop finds the next target; a new wind-up, then a new weapon at it.
    const float windUp = Until([&] { return opener->blowing; }, 2);
    ASSERT_GT(windUp, 0);
    EXPECT_EQ(hero->animator->currentStateName(), "Blow");
    EXPECT_EQ(opener->target.get(), second);
    const float thrown = Until([] { return !Bullets().empty(); });
    EXPECT_NEAR(thrown - windUp, 0.5f, kFrame + 1e-4f);
    EXPECT_EQ(Bullets().front()->target.get(), second);
}

// Whatever ends the weapon or its target during the landing, the hero is back at its own scale
// where the weapon landed, and stays so.
TEST_F(HeroAbilityTest, VaskelComesBackWhenItsTargetDiesOrItsWeaponGoesDuringTheLanding) {
    struct Case {
        const char* what;
        bool killTarget;  // else the weapon's life runs out
        float after;      // seconds after the hit
    };
    // The times are chosen by phase. The shrink runs from 0.5 to 0.8 s, so 0.6 falls inside it; at
    // 1.0 the hero is fully away; 0.1 ends the weapon's life before the shrink has begun.
    for (const Case& c : {Case{"target dies while the hero shrinks", true, 0.6f},
                          Case{"target dies while the hero is away", true, 1.0f},
                          Case{"weapon's life runs out", false, 0.1f}}) {
        // The test framework calls SetUp once per test, so each case clears the world and prepares
        // it again by hand.
        World::Reset();
        SetUp();
        BotController* hero = Spawn(VaskelJson(), PLAYER, {0, 0, 0});
        BotController* foe = Dummy(ENEMY, {0, 0, 6});
        Dummy(ENEMY, {6, 0, 12});  // the fight goes on
        StartFight();
        ASSERT_GT(Until([] { return !Bullets().empty(); }), 0) << c.what;
        BulletController* weapon = Bullets().front();
        Ref<GameObject> weaponObj(weapon->gameObject());
        auto* hook = weapon->GetComponent<VaskelBullet>();
        const Vector3 scale = hero->transform()->localScale();
        const float hit = Until([&] { return hook->wasDone; });
        ASSERT_GT(hit, 0) << c.what;
        const Vector3 landing = weaponObj->transform()->position();
        // Set relative to the time already flown, so the life ends 0.1 s from now however long the
        // flight took.
        if (!c.killTarget) weapon->maxFlyTimeOut = weapon->flyTimeOut + c.after;
        if (c.killTarget) {
            Until([&] { return Now() >= hit + c.after; });
            foe->TakeDame(5000, nullptr);
            ASSERT_TRUE(foe->isDie) << c.what;
        }
        const float back = Until([&] { return !weaponObj; }, 3);
        ASSERT_GT(back, 0) << c.what;
        // Only an upper bound, as a landing that is cut short may bring the hero back earlier than
        // the regular 1.55 s.
        EXPECT_LE(back - hit, 1.55f + 3 * kFrame) << c.what;
        Transform* body = hero->transform();
        EXPECT_NEAR(body->position().x, landing.x, 0.1f) << c.what;
        EXPECT_NEAR(body->position().z, landing.z, 0.1f) << c.what;
        EXPECT_TRUE(body->Find("Model/Small")->gameObject()->activeSelf()) << c.what;
        // No shrink left running: it walks on to the next foe at its own size.
        Advance(1);
        EXPECT_EQ(body->localScale(), scale) << c.what;
    }
}

// ---------------------------------------------------------------- Krennik

TEST_F(HeroAbilityTest, KrennikLeapsAlongItsWebPeakingAtThreeAndLandsForWebDmg) {
    struct Case {
        const char* what;
        Json foe;
        int hpAfter;
    };
    const Case cases[] = {
        {"plain", Json::object(), 985},
        // Blocked: 50 % of 15 is 7.5, which rounds to 8.
        {"blocked", {{"blockable", true}, {"blockChance", 100}, {"blockDmgReduction", 50},
                     {"blockTxt", {{"prefab", "Prefabs/BlockTxt"}, {"component", "Transform"}}}}, 992},
    };
    for (const Case& c : cases) {
        World::Reset();
        SetUp();
        // An attack of 77 tells the two kinds of damage apart: a landing that used it would leave
        // the plain foe at 923 instead of 985.
        BotController* hero = Spawn(KrennikJson({{"atk", 77}}), PLAYER, {0, 0, 0});
        // The foe neither moves nor does damage, so the distance stays at exactly ten units and
        // the leap positions can be worked out by hand.
        Json foeFields = {{"MaxHp", 1000}, {"atk", 0}, {"moveSpeed", 0}};
        for (auto& [k, v] : c.foe.items()) foeFields[k] = v;
        BotController* foe = Melee(ENEMY, {0, 0, 10}, foeFields);
        StartFight();
        auto* web = hero->GetComponent<KrennikGoBrr>();
        Step();
        EXPECT_EQ(hero->animator->currentStateName(), "Blow") << c.what;
        // Unlike Vaskel's weapon, the web is already out after the first step, with no wind-up.
        ASSERT_EQ(Bullets().size(), 1u) << c.what;
        EXPECT_EQ(web->origin, Vector3(0, 0, 0));
        ASSERT_GT(Until([&] { return web->state == KrennikState::Pull; }), 0) << c.what;
        EXPECT_EQ(hero->animator->currentStateName(), "Pull") << c.what;
        EXPECT_EQ(hero->transform()->position(), Vector3(0, 0, 0)) << c.what;  // it never walked
        // Frames of 1/8 s at speed 2: a quarter, then half of the leap.
        Step(1, 0.125);
        // t grows by frame time times 2, so 0.125 s adds 0.25, which is 2.5 of the ten units. The
        // height rises in a straight line to 3 at the halfway point, hence 1.5 here; a parabola
        // with the same peak would already be at 2.25.
        EXPECT_NEAR(web->t, 0.25f, 1e-5f) << c.what;
        EXPECT_NEAR(hero->transform()->position().z, 2.5f, 1e-4f) << c.what;
        EXPECT_NEAR(hero->transform()->position().y, 1.5f, 1e-4f) << c.what;
        Step(1, 0.125);
        EXPECT_NEAR(hero->transform()->position().z, 5.0f, 1e-4f) << c.what;
        EXPECT_NEAR(hero->transform()->position().y, 3.0f, 1e-4f) << c.what;
        EXPECT_EQ(foe->hp, 1000) << c.what;
        ASSERT_GT(Until([&] { return web->state == KrennikState::Blow; }, 1), 0) << c.what;
        // Landed within 1 unit, on the ground, upright, for webDmg whatever its attack.
        const Vector3 p = hero->transform()->position();
        EXPECT_LE(Vector3::Distance(p, foe->transform()->position()), 1.0f) << c.what;
        // A frame of 1/60 s advances the leap by a third of a unit, so the first position within 1
        // unit of the foe is still more than 0.5 away.
        EXPECT_GT(Vector3::Distance(p, foe->transform()->position()), 0.5f) << c.what;  // before t reached 1
        EXPECT_FLOAT_EQ(p.y, 0.0f) << c.what;
        EXPECT_EQ(hero->transform()->rotation(), Quaternion::identity()) << c.what;
        EXPECT_EQ(foe->hp, c.hpAfter) << c.what;
        EXPECT_FALSE(hero->move) << c.what;
        EXPECT_EQ(hero->animator->currentStateName(), "idle") << c.what;
        EXPECT_FALSE(web->webInstance) << c.what;
        // The reference is cleared on landing, while the web object itself is checked one step
        // later.
        Step();
        EXPECT_TRUE(Bullets().empty()) << c.what;
        // Then it fights in place with its ordinary attack.
        Advance(1.5);
        // Further loss after the landing comes from the ordinary attack, and the empty bullet list
        // shows that no second web was shot.
        EXPECT_LT(foe->hp, c.hpAfter) << c.what;
        EXPECT_EQ(Bullets().size(), 0u) << c.what;
    }
}

TEST_F(HeroAbilityTest, KrennikAlreadyWithinReachStillShootsStopsAndPullsWhenTheWebArrives) {
    BotController* hero = Spawn(KrennikJson({{"atk", 0}}), PLAYER, {0, 0, 0});
    // At 0.8 units the foe is inside the landing distance of 1 before the web has even left.
    BotController* foe = Dummy(ENEMY, {0, 0, 0.8f});
    StartFight();
    Step();
    EXPECT_FALSE(hero->move);
    EXPECT_EQ(hero->animator->currentStateName(), "idle");
    ASSERT_EQ(Bullets().size(), 1u);
    auto* web = hero->GetComponent<KrennikGoBrr>();
    // The damage waits for the web to arrive; the pull then ends at once with the usual 15 points,
    // and the hero stays on the ground.
    ASSERT_GT(Until([&] { return foe->hp < 1000; }, 1), 0);
    EXPECT_EQ(foe->hp, 985);
    EXPECT_EQ(web->state, KrennikState::Blow);
    EXPECT_FALSE(web->webInstance);
    EXPECT_NEAR(hero->transform()->position().y, 0.0f, 1e-5f);
}

TEST_F(HeroAbilityTest, KrenniksTargetDyingMidLeapLeavesItInTheAirUntilTheNextWeb) {
    BotController* hero = Spawn(KrennikJson({{"atk", 0}}), PLAYER, {0, 0, 0});
    BotController* first = Dummy(ENEMY, {0, 0, 10});
    BotController* second = Dummy(ENEMY, {6, 0, 12});
    StartFight();
    auto* web = hero->GetComponent<KrennikGoBrr>();
    ASSERT_GT(Until([&] { return web->state == KrennikState::Pull; }), 0);
    // One long frame brings the leap to a quarter, where the height is 1.5, before the target is
    // killed.
    Step(1, 0.125);
    Ref<BulletController> firstWeb = web->webInstance;
    const Vector3 midAir = hero->transform()->position();
    ASSERT_NEAR(midAir.y, 1.5f, 1e-4f);
    first->TakeDame(5000, nullptr);
    Step();
    EXPECT_FALSE(firstWeb);
    EXPECT_EQ(web->state, KrennikState::Blow);
    // Losing the target cancels the leap without resetting the position, so the hero hangs where
    // it was.
    EXPECT_EQ(hero->transform()->position(), midAir);
    // The loop's next step gives the next target; the new web leaves from mid-air.
    ASSERT_GT(Until([&] { return web->webInstance && web->target.get() == second; }, 2), 0);
    // The next leap is measured from this raised point, yet it must still finish at height 0.
    EXPECT_EQ(web->origin, midAir);
    EXPECT_EQ(hero->transform()->position(), midAir);
    ASSERT_GT(Until([&] { return second->hp < 1000; }, 3), 0);
    EXPECT_EQ(second->hp, 985);
    EXPECT_FLOAT_EQ(hero->transform()->position().y, 0.0f);
}

}  // namespace
