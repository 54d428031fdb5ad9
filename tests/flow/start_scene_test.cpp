/*
 * Starts the game from prepared preferences and checks what start-up leaves behind in the static
 * GameParam fields, the active scene, the log, the tutorial screen and the audio service. A test
 * first writes the stored values, through PlayerPrefs or straight into a SQLite file, then calls
 * Boot, then reads the results. That order matters, because the stored values have to be in place
 * before the scene loads. Tests that start the game several times reset the world and register the
 * game types again before each start, since GameParam and the store are shared by the whole
 * process.
 */
#include "flow/start_scene.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "engine/log/log.h"
#include "engine/store/prefs.h"
#include "flow/tutorial_canvas.h"
#include "framework/audio.h"
#include "gameplay/game_param.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace {

class StartSceneTest : public testing_support::GameTest {
protected:
    // Loads the scene at once and then runs five steps, after which the tests expect the gameplay
    // scene to be active. A fatal assertion here ends only this helper, so a test still runs its
    // own checks after a failed load.
    void Boot() {
        ASSERT_TRUE(engine::SceneManager::LoadNow("Boot"));
        Step(5);
    }
};

TEST_F(StartSceneTest, FirstLaunchUsesTheDefaultsAndReachesTheGameplayScene) {
    Boot();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "GameplayScene");
    EXPECT_EQ(GameParam::Level, 0);
    EXPECT_EQ(GameParam::Money, 2);
    EXPECT_EQ(GameParam::Melee, 1);
    EXPECT_EQ(GameParam::Ranger, 0);
    EXPECT_TRUE(GameParam::vibraSetting);
    EXPECT_TRUE(GameParam::soundSetting);
    EXPECT_TRUE(GameParam::ListNewHero.empty());
    EXPECT_EQ(GameParam::ListCharIdx[12], 12);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::NeverSleep);
}

TEST_F(StartSceneTest, StoredProgressIsReadInFull) {
    engine::PlayerPrefs::SetInt("Level", 7);
    // Kept as text because the amount does not fit a 32-bit int: 12345678901 is above 2147483647.
    engine::PlayerPrefs::SetString("Money", "12345678901");
    engine::PlayerPrefs::SetInt("Melee", 4);
    engine::PlayerPrefs::SetInt("Ranger", 3);
    engine::PlayerPrefs::SetString("Vibration", "False");
    // The padding and capitals check that the switch is read without regard to case or surrounding
    // spaces.
    engine::PlayerPrefs::SetString("Sound", " TRUE ");
    // Set directly rather than through the store, so the check for an empty list proves that
    // start-up clears it.
    GameParam::ListNewHero = {14};
    Boot();
    EXPECT_EQ(GameParam::Level, 7);
    EXPECT_EQ(GameParam::Money, 12345678901LL);
    EXPECT_EQ(GameParam::Melee, 4);
    EXPECT_EQ(GameParam::Ranger, 3);
    EXPECT_FALSE(GameParam::vibraSetting);
    EXPECT_TRUE(GameParam::soundSetting);
    EXPECT_TRUE(GameParam::ListNewHero.empty());  // nothing counts as new after a restart
}

TEST_F(StartSceneTest, UnreadableStoredValuesFallBackToTheirDefaults) {
    engine::PlayerPrefs::SetString("Money", "lots");
    engine::PlayerPrefs::SetString("Vibration", "yes");
    // "0" is not taken as a spelling of false: it is unreadable, so the switch ends up at its
    // default, on.
    engine::PlayerPrefs::SetString("Sound", "0");
    engine::PlayerPrefs::SetString("List Char Index", "broken");
    engine::LogCapture log;
    Boot();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "GameplayScene");
    EXPECT_EQ(GameParam::Money, 2);
    EXPECT_TRUE(GameParam::vibraSetting);
    EXPECT_TRUE(GameParam::soundSetting);
    EXPECT_EQ(GameParam::ListCharIdx[12], 12);
    // The quotes are part of the searched text, so the log has to contain each key in quotes.
    for (const char* key : {"\"Money\"", "\"Vibration\"", "\"Sound\"", "\"List Char Index\""})
        EXPECT_TRUE(log.Contains(key)) << key;
}

// Play never empties the board; an empty stored one would leave nothing to move or fight with.
TEST_F(StartSceneTest, AStoredBoardWithoutHeroesFallsBackToTheDefault) {
    engine::PlayerPrefs::SetString("List Char Index", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    engine::LogCapture log;
    Boot();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "GameplayScene");
    // The default board has 15 cells, all empty except cell 12, which holds hero 12. Comparing the
    // whole vector also catches a stray hero elsewhere.
    std::vector<std::int32_t> expected(15, 0);
    expected[12] = 12;
    EXPECT_EQ(GameParam::ListCharIdx, expected);
    EXPECT_TRUE(log.Contains("\"List Char Index\" holds no hero"));
}

// Stored counters outside their range, or not ints at all, are bad stored values: the key's
// default with a warning naming it, and the gameplay scene is reached. The tutorial step is read
// by the screens as they go, so a bad one is replaced in the store too.
TEST_F(StartSceneTest, OutOfRangeOrUnreadableCountersFallBackToTheirDefaults) {
    struct Case {
        const char* key;
        std::optional<int> stored;  // nothing: stored as the text "12"
        int expected;
    };
    constexpr int kMost = std::numeric_limits<int>::max(), kLeast = std::numeric_limits<int>::min();
    // Both sides of the limits are covered: kMaxLevel is kept while kMaxLevel + 1 gives 0, and
    // Tutorial keeps 6 but not 7 or -1. Melee has no such upper limit, as the largest int is kept,
    // and its default is 1 rather than 0.
    const Case cases[] = {
        {"Level", -2, 0},       {"Level", kLeast, 0},  {"Level", std::nullopt, 0}, {"Level", kMost, 0},
        {"Level", GameParam::kMaxLevel + 1, 0},        {"Level", GameParam::kMaxLevel, GameParam::kMaxLevel},
        {"Melee", kMost, kMost},
        {"Melee", -1, 1},       {"Ranger", -5, 0},     {"Ranger", std::nullopt, 0},
        {"Tutorial", 7, 0},     {"Tutorial", -1, 0},   {"Tutorial", kMost, 0},     {"Tutorial", std::nullopt, 0},
        {"Tutorial", 6, 6},
    };
    // Tutorial has no GameParam field here, so it takes its own branch below; looking it up with
    // at() would throw.
    const std::map<std::string, std::int32_t*> fields = {
        {"Level", &GameParam::Level}, {"Melee", &GameParam::Melee}, {"Ranger", &GameParam::Ranger}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + (c.stored ? std::to_string(*c.stored) : "\"12\""));
        engine::World::Reset();
        RegisterGameTypes();
        if (c.stored)
            engine::PlayerPrefs::SetInt(c.key, *c.stored);
        else
            engine::PlayerPrefs::SetString(c.key, "12");
        engine::LogCapture log;
        Boot();
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "GameplayScene");
        // A value counts as bad when it is text or when start-up had to change it. Level -2 with 0
        // expected needs a warning, while Tutorial 6 with 6 expected must give none, so the check
        // fails on a needless warning too.
        const bool bad = !c.stored || *c.stored != c.expected;
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, std::string("\"") + c.key + "\""), bad);
        if (std::string(c.key) == "Tutorial") {
            EXPECT_EQ(engine::PlayerPrefs::TryGetInt("Tutorial"), c.expected);
            // The screen of the step shows: at step 0 the first purchase, so the player can go on.
            auto* tutorial = engine::FindObjectOfType<TutorialCanvas>(true);
            // The screen must be found even at step 6, where its object is inactive.
            ASSERT_NE(tutorial, nullptr);
            EXPECT_EQ(tutorial->gameObject()->activeSelf(), c.expected != 6);
            if (c.expected == 0) {
                EXPECT_TRUE(tutorial->btnNewRanger->activeInHierarchy());
            }
        } else {
            EXPECT_EQ(*fields.at(c.key), c.expected);
        }
    }
}

// Forms that only a file can hold: a value past 32 bits, an unknown type code.
TEST_F(StartSceneTest, ALevelTheStoreCannotReadIsNamedInAWarning) {
    const testing_support::TempDir dir("cellbound_start_scene");
    for (const char* row : {"('Level', 0, 1099511627776)", "('Level', 7, 3)", "('Level', 2, '12')"}) {
        SCOPED_TRACE(row);
        engine::World::Reset();
        RegisterGameTypes();
        const auto file = dir / "prefs.db";
        // Every row uses the same path, and CREATE TABLE would fail on a file left by the previous
        // one.
        std::filesystem::remove(file);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // The value column has no declared type, so SQLite stores '12' as text and the large
        // number as an integer, without converting either.
        const std::string sql =
            std::string("CREATE TABLE prefs (\"key\" TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                        "INSERT INTO prefs VALUES ") + row;
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        ASSERT_TRUE(engine::PlayerPrefs::Open(file));
        engine::LogCapture log;
        Boot();
        EXPECT_EQ(GameParam::Level, 0);
        // The level alone cannot prove the first row was rejected: 1099511627776 is 2^40, whose
        // low 32 bits are 0, the same as the default. The warning tells the two apart.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"Level\""));
        engine::PlayerPrefs::Close();
    }
}

TEST_F(StartSceneTest, HeroDescriptionsHaveARowForEveryHero) {
    Boot();
    // Hero ids index the rows directly, so ids 1 to 22 need 23 rows, and reading column 4 needs
    // five columns.
    ASSERT_GE(GameParam::heroDesc.rows(), 23u);
    ASSERT_GE(GameParam::heroDesc.cols(), 5u);
    for (std::size_t id = 1; id <= 22; ++id)
        for (std::size_t col : {0u, 4u}) {
            ASSERT_TRUE(GameParam::heroDesc(id, col).has_value()) << id << "," << col;
            EXPECT_FALSE(GameParam::heroDesc(id, col)->empty()) << id << "," << col;
        }
    // Pins one known name to its id, which a table shifted by a row would fail even with every
    // cell filled.
    EXPECT_EQ(*GameParam::heroDesc(17, 0), "Vaskel");
}

// The stored "Sound" is what the audio service's saved switch becomes at every start, whatever the
// service's save file held and whether it was made before the start-up read "Sound" or by it.
TEST_F(StartSceneTest, TheStoredSoundSwitchIsTheAudioServicesSwitchAfterStartUp) {
    const testing_support::TempDir dir("cellbound_start_sound");
    const std::filesystem::path oldData = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(dir);
    const auto file = dir / "(Tavo.Audio+Data).qv";
    const std::optional<std::string> storedSounds[] = {"False", "True", std::nullopt};
    const std::optional<std::string> saveFiles[] = {std::nullopt, R"({"enableMusic":false,"enableSound":true})",
                                                    R"({"enableMusic":true,"enableSound":false})"};
    for (const auto& stored : storedSounds)
        for (const auto& saved : saveFiles)
            for (const bool openedFirst : {false, true}) {
                SCOPED_TRACE("Sound " + stored.value_or("(none)") + ", save file " + saved.value_or("(none)") +
                             (openedFirst ? ", opened before the start-up" : ", opened by the start-up"));
                engine::World::Reset();
                RegisterGameTypes();
                std::filesystem::remove(file);
                // The temporary stream closes at the end of this statement, so the text is on disk
                // before the audio service can read it.
                if (saved) std::ofstream(file) << *saved;
                if (stored) engine::PlayerPrefs::SetString("Sound", *stored);
                // Called only for its effect: the service's data exists before start-up reads
                // "Sound".
                if (openedFirst) Tavo::Audio::Data::instance();
                Boot();
                // An empty optional compares unequal to "False", so a missing key counts as on,
                // the default.
                const bool on = stored != "False";
                // Music follows the save file alone, or is on without one; the stored "Sound" must
                // not alter it.
                const bool music = saved ? saved->find("\"enableMusic\":true") != std::string::npos : true;
                EXPECT_EQ(GameParam::soundSetting, on);
                EXPECT_EQ(Tavo::Audio::Data::instance().enableSound, on);
                EXPECT_EQ(Tavo::Audio::Data::instance().enableMusic, music);
                ASSERT_NE(Tavo::Audio::soundEffect(), nullptr);
                EXPECT_EQ(Tavo::Audio::soundEffect()->mute(), !on);
                engine::World::ApplicationQuit();
                std::ifstream in(file);
                // The match is exact, including field order and the lack of spaces. With "False"
                // stored and a file holding music false and sound true, both must be false after
                // quitting.
                EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
                          std::string("{\"enableMusic\":") + (music ? "true" : "false") + ",\"enableSound\":" +
                              (on ? "true" : "false") + "}");
            }
    engine::Application::SetPersistentDataPath(oldData);
}

}  // namespace
