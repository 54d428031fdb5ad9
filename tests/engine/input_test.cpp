/*
 * Feeds button, key and pointer changes through InputFeed and reads back through Input what a game
 * would see in each frame. Fed changes stay pending until BeginFrame makes them visible, so the
 * tests feed, begin a frame, then read. Opposite changes to one button within a frame are spread
 * over the next frames, while pointer moves collapse to the last one. The state is static and
 * shared between tests, which is why the fixture resets it.
 */
#include <gtest/gtest.h>

#include "engine/core/reset.h"
#include "engine/input/input.h"

using engine::Input;
using engine::InputFeed;
using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;

namespace {

class InputTest : public ::testing::Test {
protected:
    // Resetting before and after means a test starts clean whatever ran earlier, and leaves
    // nothing held or pending for tests in this process that do not use the fixture.
    void SetUp() override { engine::ResetStatics(); }
    void TearDown() override { engine::ResetStatics(); }
};

// Expected answers for one button in one frame. The press frame is {true, true, false}, later held
// frames {true, false, false} and the release frame {false, false, true}: held is already false
// when up is reported.
struct Frame {
    bool held, down, up;
};

void ExpectKey(KeyCode key, Frame f) {
    EXPECT_EQ(Input::GetKey(key), f.held) << "held";
    EXPECT_EQ(Input::GetKeyDown(key), f.down) << "down";
    EXPECT_EQ(Input::GetKeyUp(key), f.up) << "up";
}

void ExpectMouse0(Frame f) {
    EXPECT_EQ(Input::GetMouseButton(0), f.held) << "held";
    EXPECT_EQ(Input::GetMouseButtonDown(0), f.down) << "down";
    EXPECT_EQ(Input::GetMouseButtonUp(0), f.up) << "up";
    // Button 0 doubles as the single touch, so the count falls to 0 in the release frame itself,
    // not one frame later.
    EXPECT_EQ(Input::touchCount(), f.held ? 1 : 0);
}

}  // namespace

TEST_F(InputTest, PressHoldReleaseAcrossFrames) {
    InputFeed::SetMouseButton(0, true);
    ExpectMouse0({false, false, false});  // nothing shows before the frame starts
    InputFeed::BeginFrame();
    ExpectMouse0({true, true, false});
    InputFeed::BeginFrame();
    ExpectMouse0({true, false, false});
    InputFeed::SetMouseButton(0, true);  // repeating the held state is no new press
    InputFeed::BeginFrame();
    ExpectMouse0({true, false, false});
    InputFeed::SetMouseButton(0, false);
    InputFeed::BeginFrame();
    ExpectMouse0({false, false, true});
    InputFeed::BeginFrame();
    ExpectMouse0({false, false, false});
}

TEST_F(InputTest, QuickClickWithinOneFrameIsNotLost) {
    InputFeed::BeginFrame();
    InputFeed::SetMouseButton(0, true);
    InputFeed::SetMouseButton(0, false);
    InputFeed::BeginFrame();
    // Comparing only the state at the two frame starts would find the button up both times and
    // lose the click. The press is shown now and the release waits for the next frame.
    ExpectMouse0({true, true, false});
    InputFeed::BeginFrame();
    ExpectMouse0({false, false, true});
    InputFeed::BeginFrame();
    ExpectMouse0({false, false, false});
}

TEST_F(InputTest, QuickReleaseAndPressWhileHeldShowsBoth) {
    InputFeed::SetKey(KeyCode::Space, true);
    InputFeed::BeginFrame();
    InputFeed::SetKey(KeyCode::Space, false);
    InputFeed::SetKey(KeyCode::Space, true);
    InputFeed::BeginFrame();
    // The release was fed first, so it shows first; the new press follows a frame later.
    ExpectKey(KeyCode::Space, {false, false, true});
    InputFeed::BeginFrame();
    ExpectKey(KeyCode::Space, {true, true, false});
    InputFeed::BeginFrame();
    ExpectKey(KeyCode::Space, {true, false, false});
}

TEST_F(InputTest, FloodOfChangesSettlesOnTheLastFedState) {
    for (bool last : {false, true}) {
        SCOPED_TRACE(last);
        engine::ResetStatics();
        // The loop ends on i = 100, a press. With last = true the extra feed below repeats that
        // state, with last = false it adds one more release, so both endings are covered.
        for (int i = 0; i < 101; ++i) InputFeed::SetKey(KeyCode::A, i % 2 == 0);
        InputFeed::SetKey(KeyCode::A, last);
        int changes = 0;
        for (int f = 0; f < 40; ++f) {
            InputFeed::BeginFrame();
            changes += (Input::GetKeyDown(KeyCode::A) || Input::GetKeyUp(KeyCode::A)) ? 1 : 0;
            EXPECT_FALSE(Input::GetKeyDown(KeyCode::A) && Input::GetKeyUp(KeyCode::A));
        }
        EXPECT_EQ(Input::GetKey(KeyCode::A), last);
        // With last = false a feed that dropped everything would also end in the right state, so
        // at least one change must have been seen.
        EXPECT_GT(changes, 0);
        EXPECT_LE(changes, 8);  // a bounded backlog, not a hundred frames of flicker
    }
}

TEST_F(InputTest, KeysAreIndependentAndMouseButtonsAreKeys) {
    InputFeed::SetKey(KeyCode::A, true);
    InputFeed::SetMouseButton(1, true);
    InputFeed::BeginFrame();
    ExpectKey(KeyCode::A, {true, true, false});
    ExpectKey(KeyCode::B, {false, false, false});
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);  // only the primary button is the finger
    EXPECT_TRUE(Input::anyKey());
    EXPECT_TRUE(Input::anyKeyDown());

    InputFeed::BeginFrame();
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());

    // Two different buttons are released in the same frame and both show at once: spreading
    // changes over frames applies per key, not to the whole queue.
    InputFeed::SetKey(KeyCode::A, false);
    InputFeed::SetKey(KeyCode::Mouse1, false);  // the same button, fed as a key
    InputFeed::BeginFrame();
    EXPECT_FALSE(Input::anyKey());
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
}

TEST_F(InputTest, PointerPositionIsLatchedPerFrame) {
    EXPECT_EQ(Input::mousePosition(), Vector3::zero());
    InputFeed::SetPointerPosition(Vector2(10, 20));
    EXPECT_EQ(Input::mousePosition(), Vector3::zero());
    InputFeed::BeginFrame();
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
    InputFeed::SetPointerPosition(Vector2(30, 40));
    // Only the last position before the frame counts; (30, 40) is never seen.
    InputFeed::SetPointerPosition(Vector2(35.5f, 45));
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
    InputFeed::BeginFrame();
    EXPECT_EQ(Input::mousePosition(), Vector3(35.5f, 45, 0));
}

TEST_F(InputTest, OutOfRangeButtonsAndNoneAreIgnored) {
    InputFeed::SetMouseButton(-1, true);
    // The count itself is the first index past the last button.
    InputFeed::SetMouseButton(engine::kMouseButtonCount, true);
    InputFeed::SetKey(KeyCode::None, true);
    InputFeed::SetKey(static_cast<KeyCode>(9999), true);
    InputFeed::BeginFrame();
    EXPECT_FALSE(Input::anyKey());
    EXPECT_FALSE(Input::GetMouseButton(-1));
    EXPECT_FALSE(Input::GetMouseButton(99));
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(-3)));
}

TEST_F(InputTest, ResetClearsHeldAndPendingState) {
    InputFeed::SetMouseButton(0, true);
    InputFeed::SetPointerPosition(Vector2(5, 5));
    InputFeed::BeginFrame();
    InputFeed::SetKey(KeyCode::Z, true);  // fed but not yet shown
    engine::ResetStatics();
    // The reset acts at once, without a BeginFrame, and dropping a held button is not reported as
    // a release.
    ExpectMouse0({false, false, false});
    EXPECT_EQ(Input::mousePosition(), Vector3::zero());
    InputFeed::BeginFrame();
    // This frame would bring out the press of Z if the reset had only hidden it instead of
    // dropping it.
    EXPECT_FALSE(Input::anyKey());
    // After the reset, a fresh press registers as a press.
    InputFeed::SetMouseButton(0, true);
    InputFeed::BeginFrame();
    ExpectMouse0({true, true, false});
}
