/*
 * Checks that a new component gets Start before its first FixedUpdate, even when a physics step
 * falls within its very first frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/types.h"
#include "engine/core/world.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

class CoreFixesTest : public testing_support::WorldTest {};

}  // namespace

namespace {

class Order : public Behaviour {
public:
    // Must be set before the first frame, as the hooks write through it without a check.
    std::vector<std::string>* log = nullptr;
    void Start() override { log->push_back("Start"); }
    void FixedUpdate() override { log->push_back("FixedUpdate"); }
    void Update() override { log->push_back("Update"); }
};

TEST_F(CoreFixesTest, StartComesBeforeTheFirstPhysicsStep) {
    std::vector<std::string> log;
    GameObject* go = GameObject::Create("O");
    go->AddComponent<Order>()->log = &log;
    // A frame as long as one physics step contains exactly one. A 1/60 s frame would be too short
    // to reach the first.
    World::Step(Time::fixedDeltaTime());
    EXPECT_EQ(log, (std::vector<std::string>{"Start", "FixedUpdate", "Update"}));
}

}  // namespace
