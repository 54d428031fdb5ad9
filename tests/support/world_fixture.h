#pragma once
#include <gtest/gtest.h>

#include "engine/core/types.h"
#include "engine/core/world.h"

namespace testing_support {

// Every test starts from a fresh world on the manual clock: 1/60 s frames.
class WorldTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    void SetUp() override {
        engine::World::Reset();
        engine::RegisterEngineTypes();
    }
    void TearDown() override { engine::World::Reset(); }
    static void Step(int frames = 1, double dt = kFrame) {
        for (int i = 0; i < frames; ++i) engine::World::Step(dt);
    }
    // Steps until `seconds` of game time have passed at the given frame length.
    static void Advance(double seconds, double dt = kFrame) {
        const int frames = static_cast<int>(seconds / dt + 0.5);
        Step(frames, dt);
    }
};

}  // namespace testing_support
