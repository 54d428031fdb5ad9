// The pressable button through the real pointer path: press, hold, release, and the click that
// still follows; a non-interactable button notifies but does not click.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../engine/ui_test_support.h"
#include "framework/pressable_button.h"

namespace {

using namespace engine;

class PressableButtonTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        button = MakeButton<Tavo::UI::Button>(canvas->transform(), "Hold", {0, 0}, {300, 200});
        // The suffix records isPointerDown as a listener sees it: already set when the down event
        // fires, and already cleared when the up event fires.
        button->onPointerDown.AddListener([this] { log.push_back(button->isPointerDown ? "down+" : "down-"); });
        button->onPointerHover.AddListener([this] { log.push_back("hover"); });
        button->onPointerUp.AddListener([this] { log.push_back(button->isPointerDown ? "up+" : "up-"); });
        button->onClick.AddListener([this] { log.push_back("click"); });
        Step();
    }
    void TearDown() override {
        // Clears the simulated input so that a press still held when a test ends does not reach
        // the next one.
        InputFeed::Reset();
        UiTest::TearDown();
    }
    static constexpr Vector2 kCentre{540, 960};
    Tavo::UI::Button* button = nullptr;
    std::vector<std::string> log;
};

TEST_F(PressableButtonTest, AHeldPressNotifiesDownHoverEachFrameUpThenClicks) {
    Press(kCentre);
    EXPECT_TRUE(button->isPointerDown);
    // The pressed look comes from the base handling, after the own notification.
    EXPECT_TRUE(button->isPressed());
    Step(2);
    Release(kCentre);
    EXPECT_FALSE(button->isPointerDown);
    // Press accounts for one hover and Step(2) for two more, which makes three. The frame of the
    // release adds none, and the click comes after the up event.
    const std::vector<std::string> expected = {"down+", "hover", "hover", "hover", "up-", "click"};
    EXPECT_EQ(log, expected);
    Step(3);
    EXPECT_EQ(log, expected);  // released: no more hovering
}

TEST_F(PressableButtonTest, ANonInteractableButtonNotifiesButDoesNotClick) {
    // Being non-interactable holds back only the click; down, hover and up still reach their
    // listeners.
    button->setInteractable(false);
    Press(kCentre);
    Release(kCentre);
    const std::vector<std::string> expected = {"down+", "hover", "up-"};
    EXPECT_EQ(log, expected);
}

TEST_F(PressableButtonTest, ReleasingOffTheButtonEndsTheHoldWithoutAClick) {
    Press(kCentre);
    // This point is outside the button, yet the button that took the press still gets the up
    // event. Only the click needs the release to be over it.
    Release({50, 50});
    const std::vector<std::string> expected = {"down+", "hover", "up-"};
    EXPECT_EQ(log, expected);
}

TEST_F(PressableButtonTest, EventsWithoutListenersAreHarmless) {
    Tavo::UI::Button* bare = MakeButton<Tavo::UI::Button>(button->transform()->parent(), "Bare", {0, 500}, {200, 100});
    Step();
    // The button sits 500 above the centre, so its own centre is at y = 960 + 500 = 1460.
    Press({540, 1460});
    EXPECT_TRUE(bare->isPointerDown);
    Release({540, 1460});
    EXPECT_FALSE(bare->isPointerDown);
    EXPECT_TRUE(log.empty());
}

}  // namespace
