// A component may have a field called "type"; copies must still know which component it is.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/json_codec.h"
#include "engine/core/types.h"
#include "engine/core/world.h"
#include "support/world_fixture.h"

namespace {

using namespace engine;

class Typed : public Behaviour {
public:
    int type = 0;
    int other = 0;
    ENGINE_FIELDS_WITH_BASE(Behaviour, type, other)
};

class CopyTypeKeyTest : public testing_support::WorldTest {};

TEST_F(CopyTypeKeyTest, AFieldNamedTypeDoesNotHideTheComponentType) {
    Types::Register<Typed>("TypedForCopyTest");
    GameObject* go = GameObject::Create("Original");
    Typed* t = go->AddComponent<Typed>();
    t->type = 1;
    t->other = 7;
    GameObject* copy = Instantiate(go);
    Typed* c = copy->GetComponent<Typed>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->other, 7);
    EXPECT_EQ(c->type, 1);  // and the field itself survives the copy
}

}  // namespace
