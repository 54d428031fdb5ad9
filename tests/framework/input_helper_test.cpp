/*
 * Checks that InputHelper reports the same key states as the engine's input; a change given to
 * InputFeed is read after the next BeginFrame, so setting, beginning the frame and reading must
 * come in that order.
 */
#include "framework/input_helper.h"

#include <gtest/gtest.h>

#include "engine/core/reset.h"

namespace {

class InputHelperTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetStatics(); }
};

TEST_F(InputHelperTest, FollowsTheEngineKeyStateFrameByFrame) {
    using engine::InputFeed;
    using engine::KeyCode;
    struct Frame {
        bool held, down, up;
    };
    InputFeed::SetKey(KeyCode::Space, true);
    InputFeed::BeginFrame();
    // All three answers are stored at once, because the next BeginFrame ends the down state while
    // the key is still held.
    const Frame pressed{InputHelper::GetKey(KeyCode::Space), InputHelper::GetKeyDown(KeyCode::Space), InputHelper::GetKeyUp(KeyCode::Space)};
    InputFeed::BeginFrame();
    const Frame holding{InputHelper::GetKey(KeyCode::Space), InputHelper::GetKeyDown(KeyCode::Space), InputHelper::GetKeyUp(KeyCode::Space)};
    InputFeed::SetKey(KeyCode::Space, false);
    InputFeed::BeginFrame();
    const Frame released{InputHelper::GetKey(KeyCode::Space), InputHelper::GetKeyDown(KeyCode::Space), InputHelper::GetKeyUp(KeyCode::Space)};

    EXPECT_TRUE(pressed.held && pressed.down && !pressed.up);
    EXPECT_TRUE(holding.held && !holding.down && !holding.up);
    // In the frame of the release the key already counts as not held.
    EXPECT_TRUE(!released.held && !released.down && released.up);
    EXPECT_FALSE(InputHelper::GetKey(KeyCode::A));
    EXPECT_TRUE(InputHelper::IsKeySupported(KeyCode::F12));
}

}  // namespace
