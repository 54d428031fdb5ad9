/*
 * Runs the saved preferences against a real file in a temporary directory. PlayerPrefs holds one
 * store per value type, and a store is a pair of lists, Keys and Values, matched by position. The
 * first use of the instance in a test reads the file, or creates it when there is none, so a test
 * that wants special contents must write them before that. Later changes live in memory until
 * File::Save writes the record. Log lines are captured to tell when a key is created.
 */
#include "framework/player_prefs.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/application.h"
#include "engine/log/log.h"
#include "framework/register.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

namespace {

namespace fs = std::filesystem;
using Tavo::Device;
using Tavo::LogType;
using Tavo::PlayerPrefs;
using Tavo::PrefsType::IntPrefs;

// Binary mode keeps the text byte for byte as it was saved. A file that cannot be opened yields an
// empty string, so a comparison fails visibly.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class PlayerPrefsTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Tavo::RegisterFrameworkTypes();
        // The data path is shared by the whole process, so the old one is kept here and put back
        // in TearDown.
        previous_ = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(dir_);
        // The line about a created key is written when the Info flag is set, and the tests count
        // those lines.
        Device::instance()->logType = LogType::Info;
    }
    void TearDown() override {
        // The world goes down first, while the path still points to the temporary directory, so a
        // save made on the way out would land there.
        WorldTest::TearDown();
        engine::Application::SetPersistentDataPath(previous_);
    }
    fs::path prefsFile() const { return dir_ / "(Tavo.PlayerPrefs).qv"; }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything reads it.
    void WriteFile(const std::string& text) { std::ofstream(prefsFile(), std::ios::binary) << text; }
    static std::size_t Created(const engine::LogCapture& log, const std::string& key) {
        return log.Count(engine::LogLevel::Info, "[PlayerPrefs]Created key [" + key + "]");
    }

    testing_support::TempDir dir_{"cellbound_prefs"};
    fs::path previous_;
};

TEST_F(PlayerPrefsTest, GetCreatesTheKeyWithTheDefaultOnceAndKeepsIt) {
    engine::LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("a", 5), 5);
    // The first call stored 5 under the key. The default 9 is ignored from then on, because the
    // key exists.
    EXPECT_EQ(PlayerPrefs::GetInt("a", 9), 5);
    EXPECT_EQ(Created(log, "a"), 1u);
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));

    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("f", 1.5f), 1.5f);
    EXPECT_TRUE(PlayerPrefs::GetBool("b", true));
    EXPECT_EQ(PlayerPrefs::GetString("s", "x"), "x");
    EXPECT_EQ(PlayerPrefs::GetString("s", "y"), "x");
    EXPECT_EQ(Created(log, "s"), 1u);
}

TEST_F(PlayerPrefsTest, SetCreatesWithZeroThenWrites) {
    engine::LogCapture log;
    PlayerPrefs::SetInt("n", 3);
    PlayerPrefs::SetInt("n", 4);
    // Setting a missing key goes through the same creation step as Get, so it logs once. The
    // second SetInt finds the key and just writes.
    EXPECT_EQ(Created(log, "n"), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("n", 0), 4);
    PlayerPrefs::SetFloat("f", 2.5f);
    PlayerPrefs::SetBool("b", true);
    PlayerPrefs::SetString("s", "hello");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("f", 0), 2.5f);
    EXPECT_TRUE(PlayerPrefs::GetBool("b", false));
    EXPECT_EQ(PlayerPrefs::GetString("s", "other"), "hello");
    // Each type has its own lists, so the other three keys do not appear among the ints.
    EXPECT_EQ(PlayerPrefs::instance().Int.Keys, std::vector<std::string>{"n"});
}

TEST_F(PlayerPrefsTest, CreatedKeyLineFollowsTheInfoFlag) {
    const struct {
        int flags;
        bool logged;
    } cases[] = {{0, false}, {static_cast<int>(LogType::Error), false}, {static_cast<int>(LogType::Info), true},
                 {static_cast<int>(LogType::Info) | static_cast<int>(LogType::Error), true}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        Device::instance()->logType = static_cast<LogType>(c.flags);
        // A key logs its creation once, so each case needs a key that has not been used yet.
        const std::string key = "k" + std::to_string(n++);
        engine::LogCapture log;
        PlayerPrefs::GetInt(key, 1);
        EXPECT_EQ(Created(log, key), c.logged ? 1u : 0u);
        // The wider prefix shows that nothing else is logged under this name either.
        EXPECT_EQ(log.Count("[PlayerPrefs]"), c.logged ? 1u : 0u);
    }
}

TEST_F(PlayerPrefsTest, SameKeyInTwoStoresIsTwoEntriesAndDeleteKeyRemovesBoth) {
    PlayerPrefs::SetInt("k", 1);
    PlayerPrefs::SetString("k", "one");
    EXPECT_EQ(PlayerPrefs::GetInt("k", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetString("k", ""), "one");
    PlayerPrefs::DeleteKey("k");
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_TRUE(PlayerPrefs::instance().Int.Keys.empty());
    EXPECT_TRUE(PlayerPrefs::instance().String.Values.empty());
    PlayerPrefs::DeleteKey("k");  // missing: nothing
}

TEST_F(PlayerPrefsTest, QuaternionAndColor32StoresAreOutsideTheKeyOperations) {
    // HasKey looks in neither the Quaternion nor the Color32 store. Deletion differs between them:
    // DeleteKey and DeleteAll empty the Color32 store but leave Quaternion entries in place.
    // Vector2 is covered by all three.
    PlayerPrefs& p = PlayerPrefs::instance();
    p.Quaternion.InitKey("q", engine::Quaternion::identity());
    p.Color32.InitKey("c", engine::Color32(1, 2, 3, 4));
    p.Vector2.InitKey("v", {1, 2});
    EXPECT_FALSE(PlayerPrefs::HasKey("q"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    EXPECT_TRUE(PlayerPrefs::HasKey("v"));

    PlayerPrefs::DeleteKey("q");
    PlayerPrefs::DeleteKey("c");
    EXPECT_TRUE(p.Quaternion.HasKey("q"));
    EXPECT_FALSE(p.Color32.HasKey("c"));

    // The entry was deleted above, so it is created again to show that DeleteAll reaches this
    // store too.
    p.Color32.InitKey("c", engine::Color32(1, 2, 3, 4));
    PlayerPrefs::SetInt("i", 1);
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(p.Quaternion.HasKey("q"));
    EXPECT_FALSE(p.Color32.HasKey("c"));
    EXPECT_FALSE(PlayerPrefs::HasKey("i"));
    EXPECT_FALSE(PlayerPrefs::HasKey("v"));
}

TEST_F(PlayerPrefsTest, DuplicateKeysFromAFileReadFirstWriteAllDeleteLast) {
    // The file has to be in place before the first call of instance(), which reads it. The
    // repeated key is loaded as it stands, giving three entries.
    WriteFile(R"({"Int":{"Keys":["a","b","a"],"Values":[1,2,3]}})");
    PlayerPrefs& p = PlayerPrefs::instance();
    ASSERT_EQ(p.Int.Keys.size(), 3u);
    engine::LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("a", 0), 1);  // present: not created again
    EXPECT_EQ(Created(log, "a"), 0u);

    PlayerPrefs::SetInt("a", 7);
    // Writing reaches both entries named a, at positions 0 and 2, and leaves b alone.
    EXPECT_EQ(p.Int.Values, (std::vector<std::int32_t>{7, 2, 7}));

    // One call removes one entry, the last match, from both lists. The first a remains readable
    // until the second call, and b keeps its value as it moves to position 0.
    p.Int.Delete("a");
    EXPECT_EQ(p.Int.Keys, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(p.Int.Values, (std::vector<std::int32_t>{7, 2}));
    p.Int.Delete("a");
    EXPECT_FALSE(p.Int.HasKey("a"));
    EXPECT_EQ(p.Int.Get("b"), 2);
}

TEST_F(PlayerPrefsTest, MismatchedListsFailOnlyWhereAValueIsMissing) {
    WriteFile(R"({"Int":{"Keys":["a","b","c"],"Values":[1]}})");
    auto& store = PlayerPrefs::instance().Int;
    EXPECT_EQ(store.Get("a"), 1);
    EXPECT_THROW(store.Get("b"), std::out_of_range);
    // Having the key is enough to skip creation, so the default 4 is not used. The read then
    // fails, because position 2 has no value.
    EXPECT_THROW(PlayerPrefs::GetInt("c", 4), std::out_of_range);  // present, so not created
    EXPECT_THROW(store.Set("b", 5), std::out_of_range);
    store.Delete("c");  // a key without a value goes alone
    EXPECT_EQ(store.Keys, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(store.Values, std::vector<std::int32_t>{1});
}

TEST(KeyValuePairTest, IndexerReadsFirstAndWritesWithoutAdding) {
    IntPrefs store;
    // The indexer alone reads nothing. The conversion to int performs the lookup, and that is what
    // throws for a missing key.
    EXPECT_THROW(static_cast<int>(store["x"]), std::out_of_range);
    store["x"] = 3;  // missing: nothing happens
    EXPECT_TRUE(store.Keys.empty());
    store.Delete("x");
    store.Keys = {"Key", "key"};
    store.Values = {1, 2};
    EXPECT_EQ(static_cast<int>(store["key"]), 2);  // case matters
    store["Key"] = 5;
    EXPECT_EQ(store.Values, (std::vector<std::int32_t>{5, 2}));
    const IntPrefs& view = store;
    // On a const store the indexer gives the value directly, so no cast is needed to compare it.
    EXPECT_EQ(view["Key"], 5);
    store.Clear();
    EXPECT_TRUE(store.Keys.empty() && store.Values.empty());
}

TEST_F(PlayerPrefsTest, RecordRoundTripsThroughItsSaveFile) {
    PlayerPrefs& p = PlayerPrefs::instance();
    // Merely asking for the instance has already written a file with ten empty stores. The exact
    // text also fixes their names and their order.
    EXPECT_EQ(ReadText(prefsFile()),
              R"({"Int":{"Keys":[],"Values":[]},"String":{"Keys":[],"Values":[]},"Float":{"Keys":[],"Values":[]},)"
              R"("Bool":{"Keys":[],"Values":[]},"Quaternion":{"Keys":[],"Values":[]},"Vector2":{"Keys":[],"Values":[]},)"
              R"("Vector3":{"Keys":[],"Values":[]},"Sprite":{"Keys":[],"Values":[]},"Color":{"Keys":[],"Values":[]},)"
              R"("Color32":{"Keys":[],"Values":[]}})");
    PlayerPrefs::SetBool("on", true);
    PlayerPrefs::SetBool("off", false);
    PlayerPrefs::SetFloat("f", 0.1f);
    p.Color32.InitKey("c", engine::Color32(10, 20, 30, 40));
    auto* marker = engine::GameObject::Create("Marker");
    p.Sprite.InitKey("s", Tavo::PrefsType::SpriteRef(marker));
    // The changes above are in memory until this call, so the file is read again after it.
    Tavo::File::Save(p);
    const std::string text = ReadText(prefsFile());
    EXPECT_NE(text.find(R"("Bool":{"Keys":["on","off"],"Values":[true,false]})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("Color32":{"Keys":["c"],"Values":[{"r":10,"g":20,"b":30,"a":40}]})"), std::string::npos)
        << text;
    // The float is written in its shortest form, 0.1, and not with the extra digits it would show
    // as a double.
    EXPECT_NE(text.find(R"("Float":{"Keys":["f"],"Values":[0.1]})"), std::string::npos) << text;

    engine::World::Reset();  // a new run reads the file back
    engine::RegisterEngineTypes();
    // The path is set again so that the new run finds the file saved above.
    engine::Application::SetPersistentDataPath(dir_);
    PlayerPrefs& again = PlayerPrefs::instance();
    EXPECT_NE(&again, &p);
    // Each default is the opposite of the saved value, so a key lost on loading would show up as a
    // wrong answer.
    EXPECT_TRUE(PlayerPrefs::GetBool("on", false));
    EXPECT_FALSE(PlayerPrefs::GetBool("off", true));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("f", 0), 0.1f);
    EXPECT_EQ(again.Color32.Get("c"), engine::Color32(10, 20, 30, 40));
    ASSERT_TRUE(again.Sprite.HasKey("s"));  // the key stays; the object reference does not outlive the run
    EXPECT_FALSE(again.Sprite.Get("s"));
}

}  // namespace
