/*
 * Moves a simulated pointer between a point on a panel and a point away from it, and asks
 * IsPointerOverUIObject for its answer at each. The first test passes an event system and the
 * second passes null, so both ways of asking are covered.
 */
#include <gtest/gtest.h>

#include "engine/ui/event_system.h"
#include "framework/helpers.h"
#include "tests/engine/ui_test_support.h"

namespace {

using namespace engine;

class PointerOverUiTest : public ui_test::UiTest {
protected:
    static constexpr Vector2 kCentre{540, 960};
    static constexpr Vector2 kCorner{10, 10};
};

TEST_F(PointerOverUiTest, FollowsTheMouseOverRaycastTargets) {
    auto* es = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Canvas* canvas = MakeCanvas();
    Image* panel = MakeImage(canvas->transform(), "Panel", {0, 0}, {200, 200});

    PointerTo(kCentre);
    EXPECT_TRUE(Tavo::Bool::IsPointerOverUIObject(es));
    PointerTo(kCorner);
    EXPECT_FALSE(Tavo::Bool::IsPointerOverUIObject(es));

    // Only raycast targets count, and hidden elements do not.
    PointerTo(kCentre);
    panel->raycastTarget = false;
    EXPECT_FALSE(Tavo::Bool::IsPointerOverUIObject(es));
    // Switching the flag back on first leaves the hidden panel as the sole reason for the next
    // false answer.
    panel->raycastTarget = true;
    panel->gameObject()->SetActive(false);
    EXPECT_FALSE(Tavo::Bool::IsPointerOverUIObject(es));
}

TEST_F(PointerOverUiTest, AnswersWithoutAnEventSystem) {
    Canvas* canvas = MakeCanvas();
    MakeImage(canvas->transform(), "Panel", {0, 0}, {200, 200});
    // The null case proves nothing if an event system is still current, so the test stops here in
    // that event.
    ASSERT_EQ(EventSystem::current(), nullptr);
    PointerTo(kCentre);
    EXPECT_TRUE(Tavo::Bool::IsPointerOverUIObject(nullptr));
    PointerTo(kCorner);
    EXPECT_FALSE(Tavo::Bool::IsPointerOverUIObject(nullptr));
}

}  // namespace
