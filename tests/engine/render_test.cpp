/*
 * Covers the data side of rendering: materials, the renderers that refer to them, outlines and
 * line positions. Each test gets a temporary resource folder with two materials and a prefab, so
 * loading goes through real files. The main rule under test is how materials are shared: loaded
 * ones are common to their users, and a renderer makes its own copy when material() or materials()
 * is called. Templates and Instantiate must keep these references intact.
 */
#include <filesystem>
#include <fstream>

#include "engine/core/resources.h"
#include "engine/log/log.h"
#include "engine/render/material.h"
#include "engine/render/outline.h"
#include "engine/render/renderer.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class RenderTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The folders must exist first, because std::ofstream does not create missing directories.
        fs::create_directories(dir_ / "Materials");
        fs::create_directories(dir_ / "Prefabs");
        // One colour is a hex string and the other a list of numbers, so both notations are read.
        Write("Materials/Stone.json",
              R"({"shader":"Standard","colors":{"_Color":"#808080","_EmissionColor":[0,0,1,1]},
                  "floats":{"_Glossiness":0.25},"textures":{"_MainTex":"Textures/Stone"}})");
        Write("Materials/Grass.json", R"({"colors":{"_Color":[0,1,0,1]}})");
        Write("Prefabs/Cell.json", R"({"name":"Cell","components":[
            {"type":"MeshRenderer","shape":0,"size":[2,0.2,2],"materials":[{"asset":"Materials/Stone"}]},
            {"type":"Outline","OutlineColor":[0,1,0,1],"OutlineWidth":4,"enabled":false}]})");
        // Paths passed to Resources::Load are relative to this root and leave out the .json
        // ending.
        Resources::SetRoot(dir_);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before anything loads it.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }
    testing_support::TempDir dir_{"cellbound_render"};
};

TEST_F(RenderTest, MaterialLoadsPropertiesByName) {
    Material* m = Resources::Load<Material>("Materials/Stone");
    ASSERT_NE(m, nullptr);
    // A second load returns the same object, which the pointer comparisons in the later tests
    // depend on.
    EXPECT_EQ(Resources::Load<Material>("Materials/Stone"), m);
    // The JSON holds no name, so it comes from the last part of the path.
    EXPECT_EQ(m->name(), "Stone");
    EXPECT_EQ(m->shader(), "Standard");
    // Hex 80 is 128, so the channel is 128 / 255, slightly above one half.
    EXPECT_NEAR(m->color().r, 128 / 255.0f, 1e-6);
    EXPECT_EQ(m->GetColor("_EmissionColor"), Color::blue());
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(m->mainTexture(), "Textures/Stone");
    EXPECT_TRUE(m->HasProperty("_Glossiness"));
    EXPECT_TRUE(m->HasProperty("_MainTex"));
    EXPECT_FALSE(m->HasProperty("_Cutoff"));
    // Reading an unset float gives 0 and does not fail, so HasProperty is the way to tell unset
    // from zero.
    EXPECT_FLOAT_EQ(m->GetFloat("_Cutoff"), 0.0f);
    m->SetFloat("_Cutoff", 0.5f);
    EXPECT_TRUE(m->HasProperty("_Cutoff"));
    // A material that sets nothing has a white main colour.
    Material plain;
    EXPECT_EQ(plain.color(), Color::white());
    // The main colour counts as present even though nothing has set it.
    EXPECT_TRUE(plain.HasProperty(Material::kColor));
}

TEST_F(RenderTest, OwnMaterialIsACopyThatLeavesTheSharedOneAlone) {
    Material* stone = Resources::Load<Material>("Materials/Stone");
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->setSharedMaterial(stone);
    b->setSharedMaterial(stone);

    // Calling material() is what makes the copy. Changes through it stay with this renderer, while
    // b and the loaded material keep their values.
    Material* own = a->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, stone);
    EXPECT_TRUE(a->OwnsMaterial(own));
    EXPECT_EQ(own->name(), "Stone (Instance)");
    EXPECT_FLOAT_EQ(own->GetFloat("_Glossiness"), 0.25f);  // starts as a copy
    own->SetColor("_Color", Color::red());
    own->SetFloat("_Glossiness", 1);

    EXPECT_EQ(a->material(), own);  // made once
    // Once the copy exists it takes the slot, so sharedMaterial() returns it as well.
    EXPECT_EQ(a->sharedMaterial(), own);
    EXPECT_NEAR(stone->color().r, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(stone->GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(b->sharedMaterial(), stone);

    // Assigning a shared material again: the next own copy is made from it.
    Material* grass = Resources::Load<Material>("Materials/Grass");
    // Assigning does not copy. Only the next material() call does, and it must start from Grass,
    // not from the earlier copy.
    a->setMaterial(grass);
    EXPECT_EQ(a->sharedMaterial(), grass);
    Material* second = a->material();
    EXPECT_NE(second, grass);
    EXPECT_EQ(second->color(), Color::green());
}

TEST_F(RenderTest, MaterialsCopiesEverySlotAndAnEmptyRendererGetsADefault) {
    auto* r = GameObject::Create("A")->AddComponent<MeshRenderer>();
    // A renderer with no materials still returns a usable white one, never null.
    Material* m = r->material();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->color(), Color::white());

    auto* multi = GameObject::Create("B")->AddComponent<MeshRenderer>();
    Material* stone = Resources::Load<Material>("Materials/Stone");
    Material* grass = Resources::Load<Material>("Materials/Grass");
    multi->setSharedMaterials({stone, grass});
    auto own = multi->materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_TRUE(multi->OwnsMaterial(own[0]) && multi->OwnsMaterial(own[1]));
    EXPECT_EQ(own[1]->color(), Color::green());
    // A second call must return the same pointers, or changes made through the first list would be
    // lost.
    EXPECT_EQ(multi->materials(), own);
}

TEST_F(RenderTest, TemplateNamesMaterialByPathAndCopiesKeepIt) {
    GameObject* tpl = Resources::Load<GameObject>("Prefabs/Cell");
    ASSERT_NE(tpl, nullptr);
    Material* stone = Resources::Load<Material>("Materials/Stone");
    auto* r = tpl->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    // The path in the prefab resolves to the same object as a direct load, not to a second copy.
    EXPECT_EQ(r->sharedMaterial(), stone);
    EXPECT_EQ(r->size, Vector3(2, 0.2f, 2));

    GameObject* copy = Instantiate(tpl);
    auto* cr = copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(cr->sharedMaterial(), stone);
    auto* outline = copy->GetComponent<Outline>();
    ASSERT_NE(outline, nullptr);
    EXPECT_FALSE(outline->enabled());
    EXPECT_EQ(outline->OutlineColor, Color::green());
    EXPECT_FLOAT_EQ(outline->OutlineWidth, 4);

    // A copy of an object with its own material refers to it, and copies it again on use.
    Material* own = cr->material();
    own->setColor(Color::red());
    GameObject* second = Instantiate(copy);
    auto* sr = second->GetComponent<MeshRenderer>();
    // The new object refers to the material but does not own it, so material() has to copy once
    // more. Otherwise turning one object blue would turn the other blue too.
    EXPECT_EQ(sr->sharedMaterial(), own);
    Material* secondOwn = sr->material();
    EXPECT_NE(secondOwn, own);
    EXPECT_EQ(secondOwn->color(), Color::red());
    secondOwn->setColor(Color::blue());
    EXPECT_EQ(own->color(), Color::red());
}

TEST_F(RenderTest, MissingMaterialReadsAsNoneWithAWarning) {
    // The capture must exist before Build, because the warning is logged while the template is
    // read.
    LogCapture log;
    GameObject* go = World::Build(Json::parse(R"({"name":"X","components":[
        {"type":"SpriteRenderer","sprite":"Sprites/Frame","flipX":true,"sortingOrder":3,
         "materials":[{"asset":"Materials/Nope"}]}]})"),
                                  {World::ActiveScene(), nullptr, true});
    auto* sr = go->GetComponent<SpriteRenderer>();
    ASSERT_NE(sr, nullptr);
    // The missing material leaves an empty slot, and the component's other fields are still read.
    EXPECT_EQ(sr->sharedMaterial(), nullptr);
    EXPECT_EQ(sr->sprite, "Sprites/Frame");
    EXPECT_TRUE(sr->flipX);
    EXPECT_EQ(sr->sortingOrder, 3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Materials/Nope"));
}

TEST_F(RenderTest, LineRendererPositions) {
    auto* line = GameObject::Create("L")->AddComponent<LineRenderer>();
    EXPECT_EQ(line->positionCount(), 0);
    line->setPositionCount(2);
    line->SetPosition(0, Vector3(1, 2, 3));
    line->SetPosition(1, Vector3(4, 5, 6));
    EXPECT_EQ(line->GetPosition(1), Vector3(4, 5, 6));
    line->setPositionCount(3);
    EXPECT_EQ(line->GetPosition(0), Vector3(1, 2, 3));  // kept
    // Growing the count fills the new places with zero.
    EXPECT_EQ(line->GetPosition(2), Vector3::zero());
    {
        LogCapture log;
        // With three positions the valid indexes are 0 to 2. Both bad calls log an error and leave
        // the count as it was.
        line->SetPosition(3, Vector3::one());
        line->SetPosition(-1, Vector3::one());
        EXPECT_EQ(log.Count(LogLevel::Error, "SetPosition"), 2u);
    }
    EXPECT_EQ(line->positionCount(), 3);
    line->setEnabled(false);
    EXPECT_FALSE(line->enabled());
}

}  // namespace
