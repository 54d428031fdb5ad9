#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/types.h"
#include "engine/core/world.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// A component whose own field is called "type", the key that names a component's type in templates.
class Sided : public Behaviour {
public:
    int type = 0;
    int other = 0;
    ENGINE_FIELDS_WITH_BASE(Behaviour, type, other)
};

class TypeFieldCopyTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Types::Register<Sided>("TestSided");
    }
};

TEST_F(TypeFieldCopyTest, AFieldNamedTypeSurvivesACopyAndIsSetInTemplatesAsDollarType) {
    GameObject* tpl = World::Build(Json::parse(R"({"name":"T","components":[{"type":"TestSided","$type":3,"other":4}]})"), {});
    ASSERT_NE(tpl->GetComponent<Sided>(), nullptr);
    EXPECT_EQ(tpl->GetComponent<Sided>()->type, 3);
    tpl->GetComponent<Sided>()->type = 5;
    GameObject* copy = Instantiate(tpl);
    ASSERT_NE(copy, nullptr);
    auto* s = copy->GetComponent<Sided>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->type, 5);
    EXPECT_EQ(s->other, 4);
    // A copy of the copy still knows what it is.
    EXPECT_EQ(Instantiate(copy)->GetComponent<Sided>()->type, 5);
}

}  // namespace
