/*
 * Checks the committed hero prefabs against what the ability code needs from them. The templates
 * are first compared with the generator's output, then loaded and instantiated to see that each
 * ability component sits on the right hero and has its references filled. Two further tests run
 * frames on a live hero, one to follow a passive that changes the chosen hit effect and one to
 * follow an animation event that changes a material. Loaded assets are shared between tests, so a
 * test that alters one has to put it back.
 */
#include <gtest/gtest.h>

#include "content/ability_templates.h"
#include "content/fighter_templates.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "gameplay/bot_controller.h"
#include "gameplay/hero_abilities.h"
#include "gameplay/hit_effects.h"
#include "gameplay/passives.h"
#include "gameplay/visual_fx.h"
#include "support/game_fixture.h"

using namespace engine;
using testing_support::GameTest;

namespace {

class AbilityContentTest : public GameTest {
protected:
    // A missing prefab is recorded as a failure and gives null. It uses EXPECT because the fatal
    // ASSERT macros cannot be used in a function that returns a value.
    static GameObject* Hero(int id) {
        const GameObject* tpl = Resources::Load<GameObject>("Prefabs/Characters/" + std::to_string(id));
        EXPECT_NE(tpl, nullptr) << id;
        return tpl ? Instantiate(tpl) : nullptr;
    }
};

TEST_F(AbilityContentTest, TheCommittedTemplatesAreTheGeneratorsOwn) {
    // Editing the generator or a committed template alone makes this fail; the message gives the
    // number of differing files and the first of them.
    const auto diff = FighterContent::Differences(std::filesystem::path(CELLBOUND_CONTENT_DIR) / "..");
    EXPECT_TRUE(diff.empty()) << diff.size() << " differ, first " << (diff.empty() ? "" : diff.front());
}

TEST_F(AbilityContentTest, EachAbilityHeroCarriesItsAbilityAndEveryHeroAFace) {
    for (int id = 1; id <= 22; ++id) {
        GameObject* hero = Hero(id);
        ASSERT_NE(hero, nullptr);
        EXPECT_NE(hero->GetComponentInChildren<Face>(true), nullptr) << id;
        // Comparing two booleans checks both directions: the hero must have the component, and
        // each of the other 21 must lack it.
        EXPECT_EQ(hero->GetComponent<VaskelGoBrr>() != nullptr, id == AbilityContent::kVaskel) << id;
        EXPECT_EQ(hero->GetComponent<KrennikGoBrr>() != nullptr, id == AbilityContent::kKrennik) << id;
        // Two heroes share this passive, so either id is accepted.
        EXPECT_EQ(hero->GetComponent<GorrakPassive>() != nullptr, id == AbilityContent::kGorrak || id == AbilityContent::kValor)
            << id;
        EXPECT_EQ(hero->GetComponent<FemaleGorrak>() != nullptr, id == AbilityContent::kGorra) << id;
    }
    GameObject* vaskel = Hero(AbilityContent::kVaskel);
    auto* opener = vaskel->GetComponent<VaskelGoBrr>();
    ASSERT_TRUE(opener->web && opener->weapon && opener->blowPoint);
    EXPECT_NE(opener->web->GetComponent<BulletController>(), nullptr);
    auto* hook = opener->web->GetComponent<VaskelBullet>();
    ASSERT_NE(hook, nullptr);
    EXPECT_TRUE(hook->bulletHit && hook->castFx && hook->toHiden && hook->toShow);
    EXPECT_NE(opener->web->GetComponentInChildren<ParticleRotation>(true), nullptr);
    EXPECT_NE(vaskel->GetComponentInChildren<LittleSword>(true), nullptr);
    EXPECT_NE(vaskel->GetComponentInChildren<LittleShit>(true), nullptr);
    auto* tint = vaskel->GetComponentInChildren<TintVar>(true);
    ASSERT_NE(tint, nullptr);
    EXPECT_TRUE(tint->materialShit);

    // The local variable is the ability component; its own web field is the template it throws.
    auto* web = Hero(AbilityContent::kKrennik)->GetComponent<KrennikGoBrr>();
    ASSERT_TRUE(web->web);
    EXPECT_NE(web->web->GetComponent<BulletController>(), nullptr);

    auto* gorrak = Hero(AbilityContent::kGorrak)->GetComponent<GorrakPassive>();
    EXPECT_TRUE(gorrak->orbHp && gorrak->orbPower);
    EXPECT_FALSE(gorrak->hpBuffs.empty());
    EXPECT_FALSE(gorrak->powerBuffs.empty());

    auto* gorra = Hero(AbilityContent::kGorra)->GetComponent<FemaleGorrak>();
    ASSERT_TRUE(gorra->orbHp);
    EXPECT_NE(gorra->orbHp->GetComponent<Rigidbody>(), nullptr);
    // A kinematic body is not moved by forces or gravity, so the orb's position stays under the
    // control of code.
    EXPECT_TRUE(gorra->orbHp->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_NE(gorra->orbHp->GetComponent<BoxCollider>(), nullptr);
    EXPECT_NE(gorra->orbHp->GetComponentInChildren<ParticleSystem>(), nullptr);
}

// A Vaskel kept on the board would have lost its opener after its first fight.
TEST_F(AbilityContentTest, VaskelIsMadeAnewForEveryLevelSoItThrowsInEveryFight) {
    GameObject* vaskel = Hero(AbilityContent::kVaskel);
    EXPECT_TRUE(vaskel->GetComponent<BotController>()->shallReInstance);
}

TEST_F(AbilityContentTest, ValorsHealingStrikeShowsWhileItsRageLasts) {
    GameObject* go = Hero(AbilityContent::kValor);
    auto* valor = go->GetComponent<BotController>();
    auto* chooser = go->GetComponent<CritHealthHit>();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(chooser->healthHit && chooser->defaultHit);
    // If both fields held the same effect, the comparisons below would pass whatever was chosen.
    ASSERT_NE(chooser->healthHit.get(), chooser->defaultHit.get());
    // The passive is looked up only after a frame has run.
    Step();
    ASSERT_TRUE(valor->passive);
    valor->hp = valor->MaxHp;
    // Each change of health is followed by a frame, so that the passive can update before the
    // effect is chosen.
    Step();
    EXPECT_EQ(chooser->DoHit(valor, valor), chooser->defaultHit.get());
    valor->hp = valor->MaxHp / 2;
    // With a maximum of 100, health is 50 here, which starts the rage; at 76, just above three
    // quarters, it is over again.
    Step();
    EXPECT_TRUE(valor->passive->isActive);
    EXPECT_EQ(chooser->DoHit(valor, valor), chooser->healthHit.get());
    // Healed back to three quarters: the rage is over.
    valor->hp = valor->MaxHp * 3 / 4 + 1;
    Step();
    EXPECT_EQ(chooser->DoHit(valor, valor), chooser->defaultHit.get());
}

TEST_F(AbilityContentTest, VaskelsGlowFlaresOnItsCastDoneEvent) {
    GameObject* vaskel = Hero(AbilityContent::kVaskel);
    auto* tint = vaskel->GetComponentInChildren<TintVar>(true);
    ASSERT_NE(tint, nullptr);
    Material* glow = tint->materialShit.get();
    const Color before = glow->GetColor(tint->leVariable);
    // The glow must differ from the target colour at first, or the check after the event would
    // prove nothing.
    ASSERT_NE(before, tint->leColor);
    // No frame has run on this hero yet, so the animator is set by hand before PlayAnim needs it.
    vaskel->GetComponent<BotController>()->animator = vaskel->GetComponentInChildren<Animator>();
    vaskel->GetComponent<BotController>()->PlayAnim("CastDone");
    // The colour is changed by an event inside the clip, so the animation needs some frames to
    // reach it.
    Step(10);
    EXPECT_EQ(glow->GetColor(tint->leVariable), tint->leColor);
    glow->SetColor(tint->leVariable, before);  // the asset is shared by the run
}

}  // namespace
