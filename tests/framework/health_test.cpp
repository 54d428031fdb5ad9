// The framework's two health-bar kits: the world-space sprite bar and its factory, and the
// screen-space image bar with its colours.
#include "framework/health.h"

#include <cmath>

#include "engine/log/log.h"
#include "framework/register.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// The bar made here serves as a plain bar in some tests and as the manager's template in others,
// where CreateHealth makes further bars from it.
class HealthTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Tavo::RegisterFrameworkTypes();
        GameObject* source = GameObject::Create("Bar");
        source->AddComponent<SpriteRenderer>();
        bar = source->AddComponent<Tavo::Health>();
        GameObject* host = GameObject::Create("Bars");
        manager = host->AddComponent<Tavo::HealthManager>();
        manager->Source = bar;
    }
    // Both readers go through the sprite renderer, so they cannot be used on a bar that has none.
    // Fill is the health divided by the full value, as the material holds it.
    static float Fill(Tavo::Health* h) { return h->spriteRenderer()->material()->GetFloat("_Horizontal"); }
    // This is the renderer's own switch. The Health component stays enabled while its bar is
    // hidden.
    static bool Shown(Tavo::Health* h) { return h->spriteRenderer()->enabled(); }
    Tavo::Health* bar = nullptr;
    Tavo::HealthManager* manager = nullptr;
};

TEST_F(HealthTest, TheBarShowsOnlyBetweenEmptyAndFullAndReportsEachValue) {
    std::vector<int> told;
    bar->onValueChanged = [&](int v) { told.push_back(v); };
    struct Case {
        int value;
        float fill;
        bool shown;
    };
    bar->LoadHealth(100);
    EXPECT_EQ(Fill(bar), 1.0f);
    EXPECT_FALSE(Shown(bar));
    // The full value stays 100, so 40 fills 0.4 of the bar. Health is not clamped: -5 is kept,
    // gives a fill of -0.05 and hides the bar just as 0 does. Going from 100 to 99 shows it again.
    for (const Case c : {Case{40, 0.4f, true}, Case{1, 0.01f, true}, Case{0, 0, false}, Case{-5, -0.05f, false},
                         Case{100, 1, false}, Case{99, 0.99f, true}}) {
        bar->setHealth(c.value);
        EXPECT_EQ(bar->health(), c.value);
        EXPECT_FLOAT_EQ(Fill(bar), c.fill) << c.value;
        EXPECT_EQ(Shown(bar), c.shown) << c.value;
    }
    // LoadHealth reports as well, which is why the list opens with 100 ahead of the six values set
    // in the loop.
    EXPECT_EQ(told, (std::vector<int>{100, 40, 1, 0, -5, 100, 99}));
    // The fill goes to this bar's own material, never to a shared one.
    EXPECT_TRUE(bar->spriteRenderer()->OwnsMaterial(bar->spriteRenderer()->material()));
}

TEST_F(HealthTest, ABarWithNoFullValueOrNoRendererStaysSafe) {
    // A full value of 0 would turn the fill into 0 / 0. The bar has to come out empty and hidden
    // instead.
    bar->LoadHealth(0);
    EXPECT_EQ(Fill(bar), 0.0f);
    EXPECT_FALSE(Shown(bar));
    bar->setHealth(3);
    // The full value is still 0, so a plain division would give 3 / 0, which is infinite. The
    // shader value must remain a finite number.
    EXPECT_FALSE(std::isnan(Fill(bar)) || std::isinf(Fill(bar)));
    EXPECT_FALSE(Shown(bar));

    // This object has no SpriteRenderer. Loading logs an error, yet the value is stored and the
    // callback still runs, so game logic does not depend on the bar being visible.
    auto* bare = GameObject::Create("Bare")->AddComponent<Tavo::Health>();
    int told = 0;
    bare->onValueChanged = [&](int v) { told = v; };
    LogCapture log;
    bare->LoadHealth(10);
    EXPECT_EQ(bare->health(), 10);
    EXPECT_EQ(told, 10);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no sprite renderer"));
}

TEST_F(HealthTest, TheFactoryPlacesAFullHiddenBarThatKeepsTheTemplatesWorldScale) {
    bar->transform()->setLocalScale({1, 1, 1});
    // The manager's position is an offset added to the one passed to CreateHealth: (0, 2, 0) + (1,
    // 0, 0) gives the local position (1, 2, 0). The parent's scale does not enter into it.
    manager->position = {0, 2, 0};
    GameObject* handler = GameObject::Create("Fighter");
    handler->transform()->setLocalScale({2, 2, 2});
    Tavo::Health* made = manager->CreateHealth(50, {1, 0, 0}, handler->transform());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform()->parent(), handler->transform());
    EXPECT_EQ(made->transform()->localPosition(), Vector3(1, 2, 0));
    // The parent is scaled by 2, so the local scale must be 1 / 2 for the world scale to equal the
    // template's 1.
    EXPECT_EQ(made->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(made->transform()->lossyScale(), Vector3(1, 1, 1));
    EXPECT_EQ(made->health(), 50);
    EXPECT_EQ(made->fullHealth(), 50);
    EXPECT_EQ(Fill(made), 1.0f);
    EXPECT_FALSE(Shown(made));
    ASSERT_EQ(manager->Healths().size(), 1u);

    const Quaternion turned = Quaternion::Euler(0, 90, 0);
    Tavo::Health* second = manager->CreateHealth(10, {}, turned, handler->transform());
    // The rotation passed in is meant in world space. The small tolerance allows for rounding in
    // the quaternion arithmetic.
    EXPECT_TRUE(Quaternion::Angle(second->transform()->rotation(), turned) < 0.01f);
}

TEST_F(HealthTest, LockedBarsKeepOneWorldRotationUntilTheyAreDisabled) {
    // The lock and its angles are set on the manager before the bars are made, and the one setting
    // holds for both bars.
    manager->lockRotation = true;
    manager->rotationConstraint = {30, 0, 0};
    GameObject* handler = GameObject::Create("Fighter");
    Tavo::Health* a = manager->CreateHealth(10, {}, handler->transform());
    Tavo::Health* b = manager->CreateHealth(10, {}, handler->transform());
    Step();
    // Turning the parent would carry both children along. The step that follows has to bring them
    // back to the locked world rotation.
    handler->transform()->setRotation(Quaternion::Euler(0, 120, 0));
    Step();
    const Quaternion locked = Quaternion::Euler(30, 0, 0);
    EXPECT_LT(Quaternion::Angle(a->transform()->rotation(), locked), 0.01f);
    EXPECT_LT(Quaternion::Angle(b->transform()->rotation(), locked), 0.01f);

    b->setEnabled(false);
    // Disabling takes the bar out of the manager's list, and that list decides which bars are kept
    // locked.
    ASSERT_EQ(manager->Healths().size(), 1u);
    b->setEnabled(true);  // not added back
    EXPECT_EQ(manager->Healths().size(), 1u);
    handler->transform()->setRotation(Quaternion::Euler(0, 45, 0));
    Step();
    // Bar b is enabled but no longer listed, so it now turns with its parent and leaves the locked
    // rotation.
    EXPECT_GT(Quaternion::Angle(b->transform()->rotation(), locked), 1.0f);
    Destroy(a->gameObject());
    Step();
    // Destroying a bar takes it off the list as well, so the manager is not left with a bar that
    // is gone.
    EXPECT_TRUE(manager->Healths().empty());
}

TEST_F(HealthTest, DisablingABarWithoutAManagerIsHarmless) {
    Destroy(manager->gameObject());
    // The step lets the destruction finish, so the bar is disabled when there is no manager left
    // to take it off a list.
    Step();
    bar->setEnabled(false);
    EXPECT_FALSE(bar->enabled());
}

// No step is taken here, so the handler has not started yet. Each test decides with its first Step
// when the static calls become usable.
class ScreenBarTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        GameObject* go = GameObject::Create("HealthBar");
        image = go->AddComponent<Image>();
        go->AddComponent<HealthBarHandler>();
    }
    Image* image = nullptr;
};

TEST_F(ScreenBarTest, TheColourFollowsTheFillAfterClamping) {
    Step();
    struct Case {
        float value;
        float fill;
        Color colour;
    };
    // The borders belong to the higher band: 0.2 is already yellow and 0.4 already green, while
    // 0.19 is red. Values outside 0 to 1 are clamped first, so 1.5 is stored as 1 and -1 as 0.
    for (const Case c : {Case{0.2f, 0.2f, HealthBarHandler::Yellow()}, Case{0.19f, 0.19f, HealthBarHandler::Red()},
                         Case{0.4f, 0.4f, HealthBarHandler::Green()}, Case{1.5f, 1, HealthBarHandler::Green()},
                         Case{-1, 0, HealthBarHandler::Red()}}) {
        HealthBarHandler::SetHealthBarValue(c.value);
        EXPECT_EQ(HealthBarHandler::GetHealthBarValue(), c.fill) << c.value;
        EXPECT_EQ(image->color, c.colour) << c.value;
    }
    // The colour can also be set directly, whatever the fill is. The bar is empty here and still
    // turns blue.
    HealthBarHandler::SetHealthBarColor(Color::blue());
    EXPECT_EQ(image->color, Color::blue());
}

TEST_F(ScreenBarTest, TheStaticCallsRefuseBeforeAnyHandlerStarted) {
    // The static calls need the image of a started handler. This relies on no handler remaining
    // from an earlier test.
    EXPECT_THROW(HealthBarHandler::SetHealthBarValue(1), std::logic_error);
    EXPECT_THROW(HealthBarHandler::GetHealthBarValue(), std::logic_error);
    Step();
    EXPECT_NO_THROW(HealthBarHandler::SetHealthBarValue(1));
    // A later handler takes the bar over.
    GameObject* other = GameObject::Create("Other");
    Image* second = other->AddComponent<Image>();
    other->AddComponent<HealthBarHandler>();
    Step();
    // The static image belongs to the handler that started last, so from here on the calls no
    // longer reach the first bar.
    EXPECT_EQ(HealthBarHandler::HealthBarImage(), second);
}

TEST_F(ScreenBarTest, TheDemonstrationDrainsTheBarThroughYellowToRed) {
    image->gameObject()->AddComponent<TestBehaviour>();
    // The step counts add up to 55, 65, 85 and 115. Green means that at least 0.4 is left, yellow
    // at least 0.2, and red less than that. The last check shows that draining further holds the
    // bar at 0 instead of going below.
    Step(55);
    EXPECT_EQ(image->color, HealthBarHandler::Green());
    Step(10);
    EXPECT_EQ(image->color, HealthBarHandler::Yellow());
    Step(20);
    EXPECT_EQ(image->color, HealthBarHandler::Red());
    Step(30);
    EXPECT_EQ(HealthBarHandler::GetHealthBarValue(), 0.0f);
    EXPECT_EQ(image->color, HealthBarHandler::Red());
}

}  // namespace
