#pragma once
#include "content/register.h"
#include "engine/core/resources.h"
#include "support/world_fixture.h"

namespace testing_support {

// A fresh world with every game type registered and the shipped content.
class GameTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RegisterGameTypes();
    }
};

}  // namespace testing_support
