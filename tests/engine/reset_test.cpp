/*
 * Static hook objects register before the tests run, and ResetStatics must then call both.
 */
#include "engine/core/reset.h"

#include <gtest/gtest.h>

namespace {
int first = 5;
int second = 7;
const engine::ResetHook firstHook([] { first = 0; });
const engine::ResetHook secondHook([] { second = 0; });
}  // namespace

TEST(Reset, RunsEveryRegisteredHook) {
    // Set again because an earlier reset would leave zeros.
    first = 5;
    second = 7;
    engine::ResetStatics();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
}
