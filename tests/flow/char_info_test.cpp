/*
 * Checks a fighter's health panel: how maximum health splits the bar into segments, how the two
 * bars follow a new value, when the panel goes away, and how it is scaled, framed and turned. The
 * first two tests use LonePanel, as they need no fighter; the other two spawn one, because its
 * scale or rotation affects the result.
 */
#include <gtest/gtest.h>

#include "engine/tween/tween.h"
#include "support/fight_fixture.h"

using namespace engine;
using testing_support::FightTest;

namespace {

class CharInfoTest : public FightTest {
protected:
    // A panel alone under a plain root (the paths inside it start at the template root).
    static GameObject* LonePanel() {
        GameObject* root = World::Build({{"name", "Owner"}, {"children", Json::array({PanelJson()})}}, {});
        return root->transform()->Find("Panel")->gameObject();
    }
};

TEST_F(CharInfoTest, SetMaxHPSegmentsLargeBarsAndSpeedsUpTheirCatchUp) {
    struct Case {
        int amount;
        bool segmented;
        float segment, filling, draining;
    };
    // The segment sizes are whole-number divisions: 201 / 2 = 100, 400 / 3 = 133, 600 / 4 = 150,
    // 1000 / 6 = 166 and 5000 / 11 = 454. The filling time is 0.5 divided by 2, 3 and 5 at 400,
    // 600 and 1000, and is no shorter at 5000.
    const Case cases[] = {
        {200, false, 0, 0.5f, 1.0f},         {201, true, 100, 0.5f, 1.0f},     {400, true, 133, 0.25f, 0.52f},
        {600, true, 150, 0.5f / 3, 0.52f},  {1000, true, 166, 0.1f, 0.52f},   {5000, true, 454, 0.1f, 0.52f},
    };
    for (const Case& c : cases) {
        GameObject* go = LonePanel();
        auto* bhv = go->transform()->Find("Bars")->gameObject()->GetComponent<CharacterBhv>();
        bhv->hpBar->fillingCatchUpTime = 0.5f;  // the template's values
        bhv->hpBar->drainingCatchUpTime = 1.0f;
        bhv->SetMaxHP(c.amount);
        BarQuantity& q = bhv->Health();
        EXPECT_EQ(q.maximum(), static_cast<float>(c.amount));
        EXPECT_EQ(q.amount(), static_cast<float>(c.amount));
        EXPECT_EQ(q.segmented(), c.segmented) << c.amount;
        if (c.segmented) {
            EXPECT_EQ(q.segmentAmount(), c.segment) << c.amount;
        }
        EXPECT_FLOAT_EQ(bhv->hpBar->fillingCatchUpTime, c.filling) << c.amount;
        EXPECT_FLOAT_EQ(bhv->hpBar->drainingCatchUpTime, c.draining) << c.amount;
        // Far more than any maximum in the table, so the amount has to stop at zero, and on the
        // heal at the maximum.
        bhv->TakeDamage(1e6f);
        EXPECT_EQ(q.amount(), 0.0f);
        bhv->ReceiveHeal(1e6f);
        EXPECT_EQ(q.amount(), static_cast<float>(c.amount));
    }
}

TEST_F(CharInfoTest, SetHPMovesBothBarsAndOnlyExactlyZeroRemovesThePanel) {
    GameObject* go = LonePanel();
    auto* info = go->GetComponent<CharInfo>();
    // Unlike the raw pointers go and info, this can still be tested after the panel is destroyed.
    Ref<GameObject> panel(go);
    info->SetHP(-0.3f);
    Advance(1.1);
    ASSERT_TRUE(panel);
    EXPECT_FLOAT_EQ(info->hpBar->transform()->localScale().x, -0.3f);
    EXPECT_FLOAT_EQ(info->yellowHpBar->transform()->localScale().x, -0.3f);

    // Two hits within a second: the yellow bar restarts its catch-up from where it stood.
    info->SetHP(1.0f);
    Advance(0.5);
    const float mid = info->yellowHpBar->transform()->localScale().x;
    EXPECT_FLOAT_EQ(info->hpBar->transform()->localScale().x, 1.0f);
    EXPECT_GT(mid, -0.3f);
    EXPECT_LT(mid, 1.0f);
    // The yellow bar is still under way to 1.0 here. One frame later it has to be close to mid,
    // and a second later at 0.5, so the earlier catch-up must no longer pull on it.
    info->SetHP(0.5f);
    Step();
    EXPECT_NEAR(info->yellowHpBar->transform()->localScale().x, mid, 0.05f);
    Advance(1.0);
    EXPECT_FLOAT_EQ(info->yellowHpBar->transform()->localScale().x, 0.5f);

    info->SetHP(0.0f);
    Step();
    EXPECT_FALSE(panel);
}

TEST_F(CharInfoTest, ThePanelKeepsItsSizeOnScaledFightersAndPicksItsLevelFrame) {
    Json fighter = FighterJson({});
    fighter["scale"] = {1.5, 1.5, 1.5};
    // A reference into fighter, so the edits below change the template that is spawned.
    Json& panel = fighter["children"][1];
    panel["children"].push_back(Json::parse(R"({"name":"Level","components":[{"type":"TextMesh","text":"7"},
        {"type":"CharInfoAutoText","fontSize":8}]})"));
    panel["children"].push_back(Json::parse(R"({"name":"Frame","components":[{"type":"SpriteRenderer","sprite":"none"}]})"));
    panel["components"][0]["charLevel"] = {{"ref", "Panel/Level"}, {"component", "TextMesh"}};
    panel["components"][0]["frame"] = {{"ref", "Panel/Frame"}, {"component", "SpriteRenderer"}};
    panel["components"][0]["frames"] = {"f1", "f2", "f3", "f4", "f5"};
    BotController* bot = Spawn(fighter, PLAYER, {0, 0, 0});
    CharInfo* info = bot->charInfo.get();
    EXPECT_EQ(info->parentShit.get(), bot);
    // 1.875 is the fighter's 1.5 times 1.25.
    EXPECT_FLOAT_EQ(info->transform()->lossyScale().x, 1.875f);
    // Level 7 is past the five frames, so the last one is used.
    EXPECT_EQ(info->frame->sprite, "f5");
    Advance(0.3);
    EXPECT_EQ(info->charLevel->fontSize, 8.0f);

    for (const char* text : {"0", "x"}) {
        Json other = fighter;
        // Index 2 is the Level child pushed above, so this relies on the panel template having two
        // children of its own. A level of zero or one that is not a number leaves the sprite as it
        // was.
        other["children"][1]["children"][2]["components"][0]["text"] = text;
        BotController* b = Spawn(other, PLAYER, {3, 0, 0});
        EXPECT_EQ(b->charInfo->frame->sprite, "none") << text;
    }
}

TEST_F(CharInfoTest, ThePanelFacesTheCamera) {
    GameObject* cam = World::Build(Json::parse(R"({"name":"Cam","tag":"MainCamera","position":[0,10,-10],
        "rotation":[45,0,0],"components":[{"type":"Camera"}]})"), {});
    BotController* bot = Melee(PLAYER, {0, 0, 0});
    bot->transform()->setEulerAngles({0, 90, 0});
    Step();
    // The directions are compared in world space, so the fighter's turn of 90 degrees must not
    // reach the panel.
    const Vector3 f = bot->charInfo->transform()->forward();
    EXPECT_LT(Vector3::Distance(f, cam->transform()->forward()), 1e-4f);
}

}  // namespace
