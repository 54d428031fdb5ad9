/*
 * Checks how references written in JSON files become pointers to templates when Resources loads
 * them. The fixture writes a small Shot template into a temporary directory and makes that
 * directory the resource root. The tests then add files of their own, load them by path without
 * the extension, and inspect the references and the captured log.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/log/log.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

class Spawnable : public Behaviour {};

class Launcher : public Behaviour {
public:
    Ref<GameObject> shot;
    // Lists the members that are filled from JSON, under the same names as the keys.
    ENGINE_FIELDS(shot)
};

struct Entry {
    std::string key;
    Ref<GameObject> source;
    Ref<Spawnable> part;
    ENGINE_FIELDS(key, source, part)
};

class Catalogue : public ScriptableObject {
public:
    std::vector<Entry> entries;
    ENGINE_FIELDS(entries)
};

class SettingsAssetTest : public testing_support::WorldTest {
protected:
    testing_support::TempDir dir{"cellbound_settings_asset"};
    void SetUp() override {
        WorldTest::SetUp();
        // Templates name component types by string, so these must be registered before a file that
        // uses them is loaded.
        Types::Register<Spawnable>("Spawnable");
        Types::Register<Launcher>("Launcher");
        std::filesystem::create_directories(dir / "Prefabs");
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // anything reads it.
        std::ofstream(dir / "Prefabs/Shot.json") << R"({"name":"Shot","components":[{"type":"Spawnable"}]})";
        Resources::SetRoot(dir);
    }
    void TearDown() override {
        WorldTest::TearDown();
        // The root is cleared while dir still exists, so later tests do not look for files in this
        // test's directory.
        Resources::SetRoot({});
    }
};

TEST_F(SettingsAssetTest, ReferenceFieldsNameTemplates) {
    std::ofstream(dir / "Catalogue.json") << R"({"entries":[
        {"key":"a","source":{"prefab":"Prefabs/Shot"},"part":{"prefab":"Prefabs/Shot","component":"Spawnable"}},
        {"key":"b","source":{"prefab":"Prefabs/Nothing"},"part":{"ref":"Shot"}}]})";
    auto* asset = Resources::Load<Catalogue>("Catalogue");
    ASSERT_NE(asset, nullptr);
    ASSERT_EQ(asset->entries.size(), 2u);
    GameObject* shot = Resources::Load<GameObject>("Prefabs/Shot");
    EXPECT_EQ(asset->entries[0].source.get(), shot);
    // The component key picks one component of the named template. It must be the one on the
    // shared template object, not on a separate copy.
    EXPECT_EQ(asset->entries[0].part.get(), shot->GetComponent<Spawnable>());
    EXPECT_FALSE(asset->entries[1].source);  // a missing template reads as absent
    EXPECT_FALSE(asset->entries[1].part);    // paths mean nothing outside a template
}

// A template that names itself, directly or through another, is a content fault: a clear error
// and an empty reference, never an endless build.
TEST_F(SettingsAssetTest, TemplatesThatReferToThemselvesAreRefusedWithTheirChain) {
    std::ofstream(dir / "Prefabs/Loop.json") << R"({"name":"Loop","components":[{"type":"Launcher","shot":{"prefab":"Prefabs/Loop"}}]})";
    std::ofstream(dir / "Prefabs/A.json") << R"({"name":"A","components":[{"type":"Launcher","shot":{"prefab":"Prefabs/B"}}]})";
    std::ofstream(dir / "Prefabs/B.json") << R"({"name":"B","components":[{"type":"Launcher","shot":{"prefab":"Prefabs/A"}}]})";
    // The capture has to exist before the loads, since the errors are logged while the templates
    // are being built.
    LogCapture log;
    GameObject* loop = Resources::Load<GameObject>("Prefabs/Loop");
    ASSERT_NE(loop, nullptr);
    EXPECT_FALSE(loop->GetComponent<Launcher>()->shot);
    EXPECT_TRUE(log.Contains("Template refers to itself: \"Prefabs/Loop\" -> \"Prefabs/Loop\""));
    GameObject* a = Resources::Load<GameObject>("Prefabs/A");
    ASSERT_NE(a, nullptr);
    GameObject* b = a->GetComponent<Launcher>()->shot.get();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b, Resources::Load<GameObject>("Prefabs/B"));
    // The reference that closes the ring is the one left empty. A was loaded first, so the ring
    // closes in B: A still points to B, but B's shot is empty.
    EXPECT_FALSE(b->GetComponent<Launcher>()->shot);
    EXPECT_TRUE(log.Contains("\"Prefabs/A\" -> \"Prefabs/B\" -> \"Prefabs/A\""));
}

}  // namespace
