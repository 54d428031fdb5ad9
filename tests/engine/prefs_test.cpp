/*
 * Tests the static PlayerPrefs store against real SQLite files in a temporary folder. A test opens
 * the store, sets entries, and ends a frame with Commit or World::Step. It then checks the result
 * from outside the store: over a second SQLite connection, in raw file bytes, in captured log
 * lines, or through StorageHealth. Since the store is process-wide state, the fixture resets it
 * before and after each test. The tests about killed processes and other users fork a child to do
 * the storing and compare what the child reports with what the file holds.
 */
#include "engine/store/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/reset.h"
#include "engine/core/types.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/storage_health.h"
#include "support/file_faults.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

// A file that is missing or cannot be opened reads as an empty string, so comparing it with
// expected content fails the check instead of throwing.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The stream's destructor flushes and closes the file, so the bytes are there for the next open.
// The folder must already exist, since an ofstream creates files but no folders.
void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Entries live in static state that outlasts a fixture object, so without this a test
        // would start with whatever an earlier one in the same process had set.
        engine::ResetStatics();
    }
    // TearDown runs before the fixture's members are destroyed, so the reset happens while dir_
    // still exists.
    void TearDown() override { engine::ResetStatics(); }
    testing_support::TempDir dir_{"cellbound_prefs_store"};
    // Declared after dir_ because its initializer uses it. Nothing here creates the "nested"
    // folder: tests that write this file themselves call create_directories first, the others
    // leave it to Open.
    fs::path file_ = dir_ / "nested" / "prefs.db";
};

TEST_F(PrefsTest, InMemoryBeforeOpenAndAfterReset) {
    EXPECT_TRUE(PlayerPrefs::Path().empty());
    PlayerPrefs::SetInt("Level", 4);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 4);
    // With no file open the entries exist in memory alone, so the reset loses them and the next
    // get falls back to its default.
    engine::ResetStatics();
    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
    EXPECT_EQ(PlayerPrefs::GetInt("Level", -1), -1);
}

// Another connection's view of one entry: its type code and value as text, or nothing.
std::optional<std::pair<int, std::string>> RawEntry(const fs::path& file, const std::string& key) {
    // The type codes the tests expect are 0 for int, 1 for float and 2 for string. A missing file,
    // a missing table and a missing key give the same nullopt, because a read-only open does not
    // create the file.
    sqlite3* raw = nullptr;
    std::optional<std::pair<int, std::string>> out;
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(raw, "SELECT type, value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
            // Length -1 binds the key up to its first zero byte, so this helper cannot look up
            // keys with a zero inside.
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
                // sqlite3_column_text converts numbers, so an int entry of 12 comes out as {0,
                // "12"}. A NULL value comes out as empty text.
                out.emplace(sqlite3_column_int(stmt, 0), text ? text : "");
            }
        }
        // The statement must go before the connection: sqlite3_close refuses to close while one is
        // left. Finalizing a null statement, as after a failed prepare, does nothing.
        sqlite3_finalize(stmt);
    }
    // SQLite usually hands out a handle even when the open fails, so the close stands outside the
    // success branch.
    sqlite3_close(raw);
    return out;
}

std::string RawText(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    // Stands for a failed prepare or a query without rows, and so stays distinct from a value that
    // is NULL or empty, which gives "". The kill test relies on this to recognise a file with no
    // stored frame.
    std::string out = "<error>";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        out = text ? text : "";
    }
    sqlite3_finalize(stmt);
    return out;
}

TEST_F(PrefsTest, RoundTripAcrossCloseAndOpenInWalMode) {
    ASSERT_TRUE(PlayerPrefs::Open(file_));  // makes the folders too
    EXPECT_EQ(PlayerPrefs::Path(), file_);
    PlayerPrefs::SetInt("Level", 12);
    PlayerPrefs::SetFloat("Volume", 0.3f);
    PlayerPrefs::SetString("Money", "12345678901");
    PlayerPrefs::Commit();
    // Committed: another connection sees it with no Save or Close.
    EXPECT_EQ(RawEntry(file_, "Level"), std::make_pair(0, std::string("12")));
    // WAL mode is recorded in the database file itself, so a fresh connection that asks for the
    // mode sees what the store chose.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(RawText(raw, "PRAGMA journal_mode"), "wal");
    sqlite3_close(raw);

    PlayerPrefs::Save();
    PlayerPrefs::Close();
    EXPECT_TRUE(PlayerPrefs::Path().empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));  // in memory again

    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 12);
    // Exact equality is meant: a float widened to double and narrowed again is the same float, so
    // no tolerance is needed.
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.3f);
    EXPECT_EQ(PlayerPrefs::GetString("Money"), "12345678901");
}

// What a frame sets is read back at once and reaches the file in one piece at the frame's end.
TEST_F(PrefsTest, AFramesChangesAreOneTransactionCommittedAtTheFramesEnd) {
    engine::RegisterEngineTypes();
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    PlayerPrefs::SetString("Money", "10");
    PlayerPrefs::SetString("List Char Index", "0,0,0,0,0,0,0,0,0,0,0,0,12,0,0");
    // Stored by the first step, so that the deletion in the second frame has a row in the file to
    // remove.
    PlayerPrefs::SetInt("gone", 1);
    engine::World::Step(1.0 / 60);
    ASSERT_EQ(RawEntry(file_, "Money"), std::make_pair(2, std::string("10")));

    // A purchase: the money, the board and the counter change in one frame.
    PlayerPrefs::SetString("Money", "7");
    PlayerPrefs::SetString("List Char Index", "0,0,0,0,0,0,0,0,0,0,0,12,12,0,0");
    PlayerPrefs::SetInt("Melee", 2);
    PlayerPrefs::DeleteKey("gone");
    EXPECT_EQ(PlayerPrefs::GetString("Money"), "7");  // the frame reads what it set
    EXPECT_EQ(PlayerPrefs::GetInt("Melee"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    // Nothing of it is in the file yet.
    EXPECT_EQ(RawEntry(file_, "Money"), std::make_pair(2, std::string("10")));
    EXPECT_EQ(RawEntry(file_, "Melee"), std::nullopt);
    // The deletion is pending like the sets: HasKey already denies the key while the row is still
    // in the file.
    EXPECT_NE(RawEntry(file_, "gone"), std::nullopt);
    engine::World::Step(1.0 / 60);
    EXPECT_EQ(RawEntry(file_, "Money"), std::make_pair(2, std::string("7")));
    EXPECT_EQ(RawEntry(file_, "List Char Index"), std::make_pair(2, std::string("0,0,0,0,0,0,0,0,0,0,0,12,12,0,0")));
    EXPECT_EQ(RawEntry(file_, "Melee"), std::make_pair(0, std::string("2")));
    EXPECT_EQ(RawEntry(file_, "gone"), std::nullopt);

    // Delete everything, then set again, in one frame: the sets after the deletion survive it.
    PlayerPrefs::SetInt("before", 1);
    // Drops the entries in the file and also "before", which was set earlier in this same frame
    // and had not been written yet. The order of calls within the frame therefore decides what
    // survives.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("after", 2);
    engine::World::Step(1.0 / 60);
    EXPECT_EQ(RawEntry(file_, "Money"), std::nullopt);
    EXPECT_EQ(RawEntry(file_, "before"), std::nullopt);
    EXPECT_EQ(RawEntry(file_, "after"), std::make_pair(0, std::string("2")));
}

// Pause and quit wait for the disk: afterwards the main file alone, without its journal, holds
// every entry. Between them the store folds the journal in on its own thread.
TEST_F(PrefsTest, PauseQuitAndTheBackgroundCheckpointFoldTheJournalIntoTheFile) {
    // SQLite looks for a journal by the database's own name. The copy has a new name and no "-wal"
    // beside it, so a query on it sees just what has reached the main file. Type code 2 limits the
    // helper to string entries.
    const auto mainFileHolds = [&](const std::string& key, const std::string& value) {
        const fs::path copy = dir_ / "main-only.db";
        // copy_file throws when its target exists, and the helper runs several times in this test.
        fs::remove(copy);
        fs::copy_file(file_, copy);
        return RawEntry(copy, key) == std::make_pair(2, value);
    };
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    PlayerPrefs::SetString("Money", "1");
    engine::World::Step(1.0 / 60);
    EXPECT_FALSE(mainFileHolds("Money", "1"));  // still only in the journal
    engine::World::ApplicationPause(true);
    EXPECT_TRUE(mainFileHolds("Money", "1"));

    PlayerPrefs::SetString("Money", "2");
    engine::World::ApplicationQuit();
    EXPECT_TRUE(mainFileHolds("Money", "2"));

    // A commit is folded in by the store's own thread about a second later, with no more changes
    // or pause to prompt it.
    PlayerPrefs::SetString("Money", "3");
    engine::World::Step(1.0 / 60);
    EXPECT_FALSE(mainFileHolds("Money", "3"));
    // 70 steps of 1/60 s are about 1.17 s of game time, enough to pass the delay of about a
    // second.
    for (int i = 0; i < 70; ++i) engine::World::Step(1.0 / 60);
    bool folded = false;
    // The folding runs on another thread in real time, so the test polls: up to 500 tries with 10
    // ms between them, roughly five seconds, and it stops at the first success. No step is taken
    // here that could prompt the store again.
    for (int i = 0; i < 500 && !folded; ++i) {
        folded = mainFileHolds("Money", "3");
        if (!folded) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(folded);
}

TEST_F(PrefsTest, FilesLeftByACrashKeepEveryCommit) {
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    PlayerPrefs::SetInt("Level", 21);
    PlayerPrefs::SetString("Money", "999");
    PlayerPrefs::Commit();
    PlayerPrefs::SetInt("Level", 22);  // not committed: a crash now loses it
    // Copy the files as they are on disk now, as a crash would leave them (journal not folded in).
    const fs::path crashed = dir_ / "crashed.db";
    // If the commit were already in the main file, the copies below would not show that a journal
    // left behind is read back.
    ASSERT_TRUE(fs::exists(fs::path(file_) += "-wal"));
    fs::copy_file(file_, crashed);
    // The "-shm" file is not copied: it is an index over the journal that SQLite rebuilds when it
    // is missing.
    fs::copy_file(fs::path(file_) += "-wal", fs::path(crashed) += "-wal");
    // Comes after the copies, because a close folds the journal in and would leave nothing of the
    // crash state to copy.
    PlayerPrefs::Close();

    engine::LogCapture capture;
    ASSERT_TRUE(PlayerPrefs::Open(crashed));
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 21);
    EXPECT_EQ(PlayerPrefs::GetString("Money"), "999");
    // Taking over a left journal is ordinary work: nothing is logged, and the file is not set
    // aside as a bad one.
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_FALSE(fs::exists(fs::path(crashed) += ".corrupt-1"));
}

TEST_F(PrefsTest, ValuesKeepTheirTypeAndExactValueThroughTheFile) {
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    const int ints[] = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // Edge values: negative zero, the smallest subnormal, the largest finite float, an infinity,
    // and 0.1f, which has no exact binary form.
    const float floats[] = {-0.0f, 1e-45f, 3.4028235e38f, -std::numeric_limits<float>::infinity(), 0.1f};
    // The explicit length 10 keeps the zero byte and what follows it. Built from the bare literal,
    // the string would end after "nul".
    const std::string strings[] = {"", "True", std::string("nul\0inside", 10), "ünïcødé ✓", std::string(100000, 'x')};
    for (std::size_t i = 0; i < std::size(ints); ++i) PlayerPrefs::SetInt("i" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < std::size(floats); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < std::size(strings); ++i) PlayerPrefs::SetString("s" + std::to_string(i), strings[i]);
    // Kept out of the array because NaN does not equal itself, so EXPECT_EQ would fail. It is also
    // a case of its own in SQLite, which stores NULL for a NaN bound as a double.
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    // The defaults 99, 99.0f and "default" occur in none of the arrays, so a lost entry shows up
    // as a mismatch.
    for (std::size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(PlayerPrefs::GetInt("i" + std::to_string(i), 99), ints[i]);
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        const float got = PlayerPrefs::GetFloat("f" + std::to_string(i), 99.0f);
        EXPECT_EQ(got, floats[i]);
        // -0.0f == 0.0f holds, so the comparison above would miss a lost sign.
        EXPECT_EQ(std::signbit(got), std::signbit(floats[i]));
    }
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1.0f)));
    for (std::size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(PlayerPrefs::GetString("s" + std::to_string(i), "default"), strings[i]);
}

TEST_F(PrefsTest, GetOfAnotherTypeGivesTheDefault) {
    PlayerPrefs::SetInt("int", 5);
    PlayerPrefs::SetFloat("float", 2.5f);
    // The text looks like a number on purpose: the gets below must not parse it, so GetInt gives
    // -1 and not 7.
    PlayerPrefs::SetString("string", "7");
    EXPECT_EQ(PlayerPrefs::GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("int", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("float", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("float", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("string", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("string", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 42), 42);
    // A set with another type replaces the entry and its type.
    PlayerPrefs::SetString("int", "now text");
    EXPECT_EQ(PlayerPrefs::GetInt("int", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("int"), "now text");
}

TEST_F(PrefsTest, HasKeyDeleteKeyDeleteAll) {
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "x");
    PlayerPrefs::SetFloat("c", 1.5f);
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::DeleteKey("a");
    // Deleting a key that does not exist is allowed and leaves the other entries alone.
    PlayerPrefs::DeleteKey("never there");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    // There was no Commit, so the reopened file shows that Close itself stores pending sets and
    // deletions.
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));  // the deletion was stored
    EXPECT_TRUE(PlayerPrefs::HasKey("c"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    PlayerPrefs::SetInt("after", 3);  // the table still works
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 3);
}

TEST_F(PrefsTest, KeysAndValuesWithQuotesAndSqlTextAreData) {
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    // Covers quotes of both kinds, SQL fragments, wildcards, a parameter name, a newline, the
    // empty key, and a key with a zero byte that needs its explicit length of 3.
    const std::string keys[] = {"List Char Index",   "it's",        "say \"hi\"",   "'; DROP TABLE prefs; --",
                                "a' OR '1'='1",      "%_*",         "",             std::string("k\0z", 3),
                                "mvsdk_key_country", "?1",          "key\nnewline"};
    int i = 0;
    // The running number makes the values distinct, for example "it's#1", so an entry stored under
    // the wrong key is noticed.
    for (const auto& k : keys) PlayerPrefs::SetString(k, k + "#" + std::to_string(i++));
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));  // the key with a zero inside is not cut short
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    // Counting restarts so that the loop rebuilds the same key and number pairs in the same order.
    i = 0;
    for (const auto& k : keys) EXPECT_EQ(PlayerPrefs::GetString(k), k + "#" + std::to_string(i++)) << k;
    // Spliced into the SQL as text, this key would make the condition true for each row and empty
    // the table. That "it's" survives shows it was matched as plain data.
    PlayerPrefs::DeleteKey("a' OR '1'='1");
    EXPECT_FALSE(PlayerPrefs::HasKey("a' OR '1'='1"));
    EXPECT_TRUE(PlayerPrefs::HasKey("it's"));
}

// Bad files at the path: each is kept aside and a fresh store takes its place.
struct BadFileCase {
    // Becomes the suffix of the test's name, which GoogleTest requires to be unique within the
    // suite and free of spaces and punctuation.
    const char* name;
    void (*make)(const fs::path&);
};

// The file does not begin with SQLite's header, so it cannot be taken for a database.
void Garbage(const fs::path& p) { WriteFile(p, std::string(5000, '\x5a') + "not a database at all"); }

// A valid SQLite file with a table of the right name but other columns, so the trouble is in the
// layout and not in the file format.
void ForeignLayout(const fs::path& p) {
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, data BLOB)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void DamagedPages(const fs::path& p) {
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)", nullptr,
                 nullptr, nullptr);
    // 2000 rows of 80 hex digits fill many pages, so there is plenty behind the first page to
    // damage.
    sqlite3_exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                 "INSERT INTO prefs SELECT 'key' || i, 2, hex(randomblob(40)) FROM n",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Keep the header page, scribble over the b-tree pages behind it.
    std::string bytes = ReadFile(p);
    // Overwrites one byte in seven from offset 4096 on. The header and the table definition stay
    // readable, so the damage lies in the table's data and not at the start of the file.
    for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i * 31);
    WriteFile(p, bytes);
}

class PrefsBadFileTest : public PrefsTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(PrefsBadFileTest, KeptAsideAndFreshStoreWorks) {
    fs::create_directories(file_.parent_path());
    GetParam().make(file_);
    // Read before Open, to prove later that the file was kept aside byte for byte.
    const std::string original = ReadFile(file_);
    // A journal belongs to its database: left in place it would stand beside the fresh store, so
    // it has to move along under the matching name.
    WriteFile(fs::path(file_) += "-wal", "stale journal");
    // An earlier kept file takes the first number; the new one must not overwrite it.
    WriteFile(fs::path(file_) += ".corrupt-1", "older");

    engine::LogCapture capture;
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_EQ(PlayerPrefs::Path(), file_);
    // Number 1 is taken, so the next free name ends in 2, and its journal becomes
    // ".corrupt-2-wal".
    const fs::path aside = fs::path(file_) += ".corrupt-2";
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, file_.string()));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, aside.string()));
    EXPECT_EQ(ReadFile(aside), original);
    EXPECT_EQ(ReadFile(fs::path(aside) += "-wal"), "stale journal");
    EXPECT_EQ(ReadFile(fs::path(file_) += ".corrupt-1"), "older");

    // The DamagedPages case holds a row with this key. The fresh store must start empty, not with
    // rows salvaged from the old file.
    EXPECT_FALSE(PlayerPrefs::HasKey("key1"));
    PlayerPrefs::SetInt("Level", 3);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 3);
}

INSTANTIATE_TEST_SUITE_P(Files, PrefsBadFileTest,
                         ::testing::Values(BadFileCase{"Garbage", Garbage}, BadFileCase{"ForeignLayout", ForeignLayout},
                                           BadFileCase{"DamagedPages", DamagedPages}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, OnlyTheNewestFiveBadFilesAreKeptWithTheirJournals) {
    fs::create_directories(file_.parent_path());
    for (int run = 1; run <= 7; ++run) {
        // Lets go of the store that the previous run put at this path before its file is
        // overwritten with garbage.
        PlayerPrefs::Close();
        Garbage(file_);
        // The run number in the text ties each kept journal to the run that produced it.
        WriteFile(fs::path(file_) += "-wal", "journal " + std::to_string(run));
        ASSERT_TRUE(PlayerPrefs::Open(file_));
    }
    PlayerPrefs::Close();
    for (int n = 1; n <= 7; ++n) {
        const fs::path aside = fs::path(file_) += ".corrupt-" + std::to_string(n);
        // Seven runs with five kept leave numbers 3 to 7. The numbering goes on although 1 and 2
        // are free again, so "journal 7" ends up beside ".corrupt-7".
        EXPECT_EQ(fs::exists(aside), n > 2) << n;
        EXPECT_EQ(fs::exists(fs::path(aside) += "-wal"), n > 2) << n;
        if (n > 2) {
            EXPECT_EQ(ReadFile(fs::path(aside) += "-wal"), "journal " + std::to_string(n));
        }
    }
}

TEST_F(PrefsTest, UnreachableFileFallsBackToMemoryAndReportsTheLossOnce) {
    fs::create_directories(dir_);
    const fs::path notAFolder = dir_ / "plain-file";
    WriteFile(notAFolder, "x");
    const fs::path folderAtPath = dir_ / "is-a-folder.db";
    fs::create_directories(folderAtPath);
    engine::LogCapture capture;
    bool first = true;
    // Two ways for a path to be unusable: its parent is a plain file, so the folders cannot be
    // made, or a folder stands where the file should be.
    for (const fs::path& bad : {notAFolder / "sub" / "prefs.db", folderAtPath}) {
        SCOPED_TRACE(bad.string());
        EXPECT_FALSE(PlayerPrefs::Open(bad));
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, bad.string()));
        EXPECT_TRUE(PlayerPrefs::Path().empty());
        // Nothing has been set since the failed Open, so on the first pass this commit must not
        // count as a loss.
        PlayerPrefs::Commit();
        // Checked on the first pass alone: the set and commit below raise the failure flag, and it
        // is still up when the second path is tried.
        if (std::exchange(first, false)) {
            EXPECT_FALSE(engine::StorageHealth::Failed());  // nothing lost yet
        }
        PlayerPrefs::SetInt("Level", 8);  // the store still works, in memory
        PlayerPrefs::Commit();
        EXPECT_EQ(PlayerPrefs::GetInt("Level"), 8);
        EXPECT_TRUE(engine::StorageHealth::Failed());
    }
    // Changes were lost at both paths, yet the player is told a single time.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Progress could not be stored"), 1u);
    // Nothing was moved or destroyed.
    EXPECT_EQ(ReadFile(notAFolder), "x");
    EXPECT_TRUE(fs::is_directory(folderAtPath));
    EXPECT_FALSE(fs::exists(fs::path(folderAtPath) += ".corrupt-1"));
}

TEST_F(PrefsTest, OpenReplacesAnEarlierFile) {
    const fs::path other = dir_ / "other.db";
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    PlayerPrefs::SetInt("where", 1);
    // There is no Close or Commit before this. Open has to store the pending "where" in the first
    // file, as its value 1 at the end shows, and must not carry it over into the second.
    ASSERT_TRUE(PlayerPrefs::Open(other));
    EXPECT_EQ(PlayerPrefs::Path(), other);
    EXPECT_FALSE(PlayerPrefs::HasKey("where"));
    PlayerPrefs::SetInt("where", 2);
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);
}

// A healthy database that cannot be written is read and left where it is; the player keeps the
// progress it holds, is told that nothing will be stored, and can play on.
class PrefsReadOnlyTest : public PrefsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PrefsReadOnlyTest, IsReadNeverMovedAndWarnedAbout) {
    // False makes just the file read-only. True also covers its folder, where SQLite would
    // otherwise create its journal files.
    const bool folderToo = GetParam();
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    PlayerPrefs::SetInt("Level", 12);
    PlayerPrefs::SetInt("Tutorial", 6);
    PlayerPrefs::SetString("Money", "345");
    PlayerPrefs::Close();
    const std::string before = ReadFile(file_);
    ::chmod(file_.c_str(), 0444);
    if (folderToo) ::chmod(file_.parent_path().c_str(), 0555);
    {
        testing_support::FilePermissionsApply permissions;
        // Permission bits do not hold back root, so the test first makes sure that this process
        // really cannot write and skips otherwise. The folder's mode is restored on that path too,
        // since files in an unwritable folder cannot be removed.
        if (!permissions.Unwritable(folderToo ? file_.parent_path() : file_)) {
            ::chmod(file_.parent_path().c_str(), 0755);
            GTEST_SKIP() << "cannot make a file that this process cannot write";
        }
        engine::LogCapture capture;
        // False means "not writable" here, not "not open": the path stays set and the entries are
        // read. When a file cannot be reached, Path() is empty after the same result.
        EXPECT_FALSE(PlayerPrefs::Open(file_));
        EXPECT_EQ(PlayerPrefs::Path(), file_);
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "cannot be written"));
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "progress will not be stored"));
        EXPECT_FALSE(capture.Contains(engine::LogLevel::Error, "not a usable database"));
        EXPECT_EQ(PlayerPrefs::GetInt("Level"), 12);
        EXPECT_EQ(PlayerPrefs::GetInt("Tutorial"), 6);
        EXPECT_EQ(PlayerPrefs::GetString("Money"), "345");

        // Play goes on in memory; the loss is reported once.
        PlayerPrefs::SetInt("Level", 13);
        PlayerPrefs::Commit();
        PlayerPrefs::SetInt("Level", 14);
        // The second failed commit is there to show that the loss is not reported again.
        PlayerPrefs::Commit();
        EXPECT_EQ(PlayerPrefs::GetInt("Level"), 14);
        EXPECT_TRUE(engine::StorageHealth::Failed());
        EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Progress could not be stored"), 1u);
        PlayerPrefs::Close();
    }
    ::chmod(file_.parent_path().c_str(), 0755);
    EXPECT_EQ(ReadFile(file_), before);
    EXPECT_FALSE(fs::exists(fs::path(file_) += ".corrupt-1"));
}

INSTANTIATE_TEST_SUITE_P(Files, PrefsReadOnlyTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "FileAndFolder" : "File"); });

// A healthy database whose journal files cannot be used is read as it stands and left where it
// is, whatever stands beside it; the warning names the obstacle. The game runs in a child process,
// as an unprivileged user where this process may switch to one: a run as root reads any file.
struct JournalObstacleCase {
    const char* name;
    void (*make)(const fs::path& file);
    bool othersFiles;   // the journal files are root's, left by a run under sudo
    const char* named;  // what the warning says of them
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name. Without
// it, a failure would show the struct as raw bytes.
void PrintTo(const JournalObstacleCase& c, std::ostream* out) { *out << c.name; }

void FolderAtJournal(const fs::path& file) { fs::create_directory(fs::path(file) += "-wal"); }

// Nothing creates the target, so the link dangles. That is why the test's last check uses
// symlink_status, which looks at the link itself; a plain exists would follow it and say no.
void LinkAtJournal(const fs::path& file) { fs::create_symlink(file.parent_path() / "elsewhere", fs::path(file) += "-wal"); }

void RootsPrivateJournal(const fs::path& file) {
    // Owned by root with mode 600, both files are closed to the unprivileged child although the
    // folder and the database are its own.
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = fs::path(file) += suffix;
        WriteFile(side, std::string(32768, '\0'));
        ::chown(side.c_str(), 0, 0);
        ::chmod(side.c_str(), 0600);
    }
}

// What PlayerPrefs::Open saw in a child process running as `user` (or as this one).
struct ChildOpen {
    // The defaults are the opposite of what the test expects, so a report that was never filled in
    // cannot pass.
    bool writable = true;
    int level = -1;
    std::string log;
};

std::optional<ChildOpen> OpenInChild(const fs::path& file, const passwd* user) {
    // The child reports over this pipe: a first line such as "0 5" for writable and level, then
    // one line for each log entry. A failed pipe or fork, or a child that does not exit with 0,
    // gives nullopt.
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(out[0]);
        // The order matters: groups and group id go first, because after setuid the process may no
        // longer change them. The geteuid check makes sure root was really given up. The child
        // leaves through _exit, so it does not run the exit handlers or flush the buffers it
        // inherited from the test program.
        if (user && (::setgroups(0, nullptr) != 0 || ::setgid(user->pw_gid) != 0 || ::setuid(user->pw_uid) != 0 ||
                     ::geteuid() == 0))
            ::_exit(3);
        std::string report;
        {
            engine::LogCapture capture;
            const bool writable = PlayerPrefs::Open(file);
            report = std::to_string(writable) + " " + std::to_string(PlayerPrefs::GetInt("Level", -1)) + "\n";
            // Set after the level has gone into the report, so that the child has a change it
            // would like to store. The parent later checks that the file's bytes are the same as
            // before.
            PlayerPrefs::SetInt("Level", 6);
            PlayerPrefs::Close();
            // The level's letter goes in front of the text, which lets the test look for "W
            // PlayerPrefs: ..." and so check message and severity together.
            for (const auto& line : capture.lines())
                report += (line.level == engine::LogLevel::Warning ? "W " : line.level == engine::LogLevel::Error ? "E " : "I ") +
                          line.text + "\n";
        }
        // A pipe may take fewer bytes than offered, so the loop goes on from where the last write
        // stopped.
        for (std::size_t done = 0; done < report.size();) {
            const ssize_t n = ::write(out[1], report.data() + done, report.size() - done);
            if (n <= 0) ::_exit(4);
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(out[1]);
    std::string report;
    char buffer[4096];
    // Ends when the last write end is closed, which is why the parent has closed its own copy
    // first. Reading comes before waitpid: a child whose report exceeds the pipe's buffer waits
    // for a reader and would not exit.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    ChildOpen seen;
    std::istringstream in(report);
    in >> seen.writable >> seen.level;
    // The log begins after the first newline, behind the two numbers.
    seen.log = report.substr(report.find('\n') + 1);
    return seen;
}

class PrefsJournalObstacleTest : public PrefsTest, public ::testing::WithParamInterface<JournalObstacleCase> {};

TEST_P(PrefsJournalObstacleTest, HealthyFileIsReadAndNeverMovedAside) {
    const JournalObstacleCase& c = GetParam();
    // Null means that the child runs as this process's own user. That is enough for the folder and
    // the link, which block any user.
    const passwd* user = ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
    if (c.othersFiles && !user) GTEST_SKIP() << "needs root and a user 'nobody' to run the game as another user";
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    PlayerPrefs::SetInt("Level", 5);
    PlayerPrefs::SetString("Money", "77");
    PlayerPrefs::Close();
    // Close has removed the journal, so the name is free for the obstacle. It also leaves no open
    // connection for the child to inherit across fork.
    ASSERT_FALSE(fs::exists(fs::path(file_) += "-wal"));
    if (user) {
        // The player's own folder and file; only what the other run left is root's.
        ::chmod(dir_.string().c_str(), 0755);
        // Done before the obstacle is made, so that the change of owner does not reach the journal
        // files.
        for (const fs::path& p : {file_.parent_path(), file_}) ASSERT_EQ(::chown(p.c_str(), user->pw_uid, user->pw_gid), 0);
    }
    const std::string before = ReadFile(file_);
    c.make(file_);

    const std::optional<ChildOpen> seen = OpenInChild(file_, user);
    ASSERT_TRUE(seen) << "the child did not run to its end";
    SCOPED_TRACE(seen->log);
    EXPECT_FALSE(seen->writable);
    EXPECT_EQ(seen->level, 5);
    EXPECT_NE(seen->log.find(c.named), std::string::npos);
    EXPECT_NE(seen->log.find("W PlayerPrefs: the preference file '" + file_.string() + "' was read, but it cannot be written"),
              std::string::npos);
    EXPECT_EQ(seen->log.find("not a usable database"), std::string::npos);
    EXPECT_EQ(ReadFile(file_), before);
    EXPECT_FALSE(fs::exists(fs::path(file_) += ".corrupt-1"));
    EXPECT_TRUE(fs::exists(fs::symlink_status(fs::path(file_) += "-wal")));
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, PrefsJournalObstacleTest,
    ::testing::Values(JournalObstacleCase{"Folder", FolderAtJournal, false, "-wal' is a folder"},
                      JournalObstacleCase{"SymbolicLink", LinkAtJournal, false, "-wal' is a symbolic link"},
                      JournalObstacleCase{"AnotherUsersPrivateFiles", RootsPrivateJournal, true,
                                          "-wal' cannot be opened (Permission denied; owner 0, mode 600)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A table of the store's columns declared with a type affinity: SQLite then keeps the values in
// that affinity's form (12 as the text "12", "12" as the real 12.0). They read by their type code,
// and the table is rebuilt so that later values keep their exact form.
struct AffinityCase {
    const char* name;
    // Pasted into the CREATE TABLE statement as the declared type of the value column.
    const char* valueType;
    bool stringsKept;  // REAL and NUMERIC turn number-like texts into numbers before we see them
};

class PrefsAffinityTest : public PrefsTest, public ::testing::WithParamInterface<AffinityCase> {};

TEST_P(PrefsAffinityTest, ValuesReadByTheirTypeCodeAndTheTableIsRebuilt) {
    fs::create_directories(file_.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    const std::string create = std::string("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value ") +
                               GetParam().valueType + ")";
    ASSERT_EQ(sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // Bound as the store binds them.
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES (?1, ?2, ?3)", -1, &stmt, nullptr), SQLITE_OK);
    // The caller binds the third parameter because its type differs from row to row. The reset is
    // needed before the next row, since SQLite refuses to bind to a statement that has been
    // stepped and not reset. SQLITE_STATIC is enough as the keys are literals.
    const auto insert = [&](const char* key, int type, auto bind) {
        sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_int(stmt, 2, type);
        bind();
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE) << key;
        sqlite3_reset(stmt);
    };
    insert("Level", 0, [&] { sqlite3_bind_int64(stmt, 3, 12); });
    insert("Tutorial", 0, [&] { sqlite3_bind_int64(stmt, 3, 6); });
    insert("Low", 0, [&] { sqlite3_bind_int64(stmt, 3, std::numeric_limits<int>::min()); });
    // Widening 0.3f to double is exact, so the read below can expect the very same float.
    insert("Volume", 1, [&] { sqlite3_bind_double(stmt, 3, static_cast<double>(0.3f)); });
    insert("Largest", 1, [&] { sqlite3_bind_double(stmt, 3, static_cast<double>(std::numeric_limits<float>::max())); });
    insert("Money", 2, [&] { sqlite3_bind_text(stmt, 3, "12", -1, SQLITE_STATIC); });
    insert("Sound", 2, [&] { sqlite3_bind_text(stmt, 3, "True", -1, SQLITE_STATIC); });
    sqlite3_finalize(stmt);
    sqlite3_close(db);

    engine::LogCapture capture;
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "rebuilt"));
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 1), 12);
    EXPECT_EQ(PlayerPrefs::GetInt("Tutorial", 0), 6);
    EXPECT_EQ(PlayerPrefs::GetInt("Low", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume", 0), 0.3f);
    EXPECT_EQ(PlayerPrefs::GetFloat("Largest", 0), std::numeric_limits<float>::max());
    EXPECT_EQ(PlayerPrefs::GetString("Sound", ""), "True");
    // In a REAL column the text "12" has already become 12.0 before the store opens the file. The
    // original spelling is gone, so there is nothing exact to expect.
    if (GetParam().stringsKept) {
        EXPECT_EQ(PlayerPrefs::GetString("Money", ""), "12");
    }

    // The rebuilt table declares no affinity, so a number-like text now comes back exactly.
    PlayerPrefs::SetString("Money", "12");
    // A numeric affinity would turn this text into the number 100000, so getting "1e5" back after
    // the reopen proves that the column no longer converts.
    PlayerPrefs::SetString("Code", "1e5");
    PlayerPrefs::SetInt("Level", 13);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_EQ(PlayerPrefs::GetString("Money", ""), "12");
    EXPECT_EQ(PlayerPrefs::GetString("Code", ""), "1e5");
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 1), 13);
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume", 0), 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Tables, PrefsAffinityTest,
                         ::testing::Values(AffinityCase{"Text", "TEXT", true}, AffinityCase{"Real", "REAL", false},
                                           AffinityCase{"Numeric", "NUMERIC", false},
                                           AffinityCase{"Integer", "INTEGER", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Entries whose value is no value of their type: they read as the default, are named in a
// warning, and stay in the file as they are until they are set again.
TEST_F(PrefsTest, UnreadableEntriesAreNamedAndKept) {
    fs::create_directories(file_.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    // Each bad row fails in its own way: text for an int, a number beyond int's 2147483647, a type
    // code outside 0 to 2, a fraction for an int, text for a float, and NULL for a string. 'Fine'
    // is the control. The quoted "key" column must still be accepted as the store's own layout.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs (\"key\" TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                           "INSERT INTO prefs VALUES ('Level', 0, 'twelve'), ('Huge', 0, 1099511627776),"
                           "('Odd', 9, 1), ('Half', 0, 2.5), ('Float', 1, 'x'), ('Fine', 0, 3), ('NoText', 2, NULL)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    engine::LogCapture capture;
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    for (const char* key : {"Level", "Huge", "Odd", "Half", "Float", "NoText"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, std::string("'") + key + "'"));
        // The key exists although its value cannot be read. TryGetInt returns nullopt in that
        // case, while the gets hide it behind their default.
        EXPECT_TRUE(PlayerPrefs::HasKey(key));
        EXPECT_EQ(PlayerPrefs::TryGetInt(key), std::nullopt);
        EXPECT_EQ(PlayerPrefs::GetInt(key, -7), -7);
        EXPECT_EQ(PlayerPrefs::GetFloat(key, -7.0f), -7.0f);
    }
    EXPECT_FALSE(capture.Contains("'Fine'"));
    EXPECT_EQ(PlayerPrefs::TryGetInt("Fine"), 3);
    PlayerPrefs::SetInt("Level", 4);
    PlayerPrefs::Close();
    // Loading and closing must not rewrite entries that could not be read. Of the bad rows just
    // 'Level' changes, because it was set again.
    EXPECT_EQ(RawEntry(file_, "Huge"), std::make_pair(0, std::string("1099511627776")));
    EXPECT_EQ(RawEntry(file_, "Odd"), std::make_pair(9, std::string("1")));
    EXPECT_EQ(RawEntry(file_, "Level"), std::make_pair(0, std::string("4")));
}

// A disk that takes no more bytes: the game keeps what it set, the loss is said once, and the
// changes land when the disk takes them again.
TEST_F(PrefsTest, AFullDiskKeepsPlayingReportsOnceAndStoresLater) {
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    PlayerPrefs::SetInt("Level", 2);
    PlayerPrefs::Commit();
    engine::LogCapture capture;
    {
        // Writes fail while this object lives; the end of the block gives the disk back.
        testing_support::DiskFull full;
        // Eleven commits fail in a row, for levels 3 to 13, so the last money value is "130" and
        // one error line has to cover them together.
        for (int level = 3; level <= 13; ++level) {
            PlayerPrefs::SetInt("Level", level);
            PlayerPrefs::SetString("Money", std::to_string(level * 10));
            PlayerPrefs::Commit();
        }
        EXPECT_EQ(PlayerPrefs::GetInt("Level"), 13);
        EXPECT_EQ(PlayerPrefs::GetString("Money"), "130");
        EXPECT_TRUE(engine::StorageHealth::Failed());
        EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Progress could not be stored"), 1u);
        EXPECT_EQ(RawEntry(file_, "Level"), std::make_pair(0, std::string("2")));
    }
    // A new change gives the commit something to do. The pending Level and Money must go to the
    // file along with it, not Tutorial alone.
    PlayerPrefs::SetInt("Tutorial", 6);
    PlayerPrefs::Commit();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "stored again"));
    EXPECT_EQ(RawEntry(file_, "Level"), std::make_pair(0, std::string("13")));
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 13);
    EXPECT_EQ(PlayerPrefs::GetString("Money"), "130");
    EXPECT_EQ(PlayerPrefs::GetInt("Tutorial"), 6);
}

// A child process sets three entries every frame and says which frame it committed; it is killed
// at random moments, often in the middle of a commit or a background checkpoint. Each time the
// database must be intact and hold every frame the child reported, each frame whole.
TEST_F(PrefsTest, AKilledProcessLeavesAnIntactFileWithEveryCommittedFrame) {
    fs::create_directories(file_.parent_path());
    // A fixed seed gives the same delays in each run. Where in its work the child is hit still
    // depends on the machine.
    std::mt19937 random(20240601u);
    // The frame found in the file after the last round. Later rounds may not fall behind it.
    int lastSeen = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFd[2];
        ASSERT_EQ(::pipe(pipeFd), 0);
        // The parent does not use the store in this test, so no open SQLite connection crosses the
        // fork.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFd[0]);
            // From the second round on, this opens the files as the killed child left them, and
            // the loop continues after the last stored frame.
            PlayerPrefs::Open(file_);
            for (int frame = PlayerPrefs::GetInt("frame", 0) + 1;; ++frame) {
                PlayerPrefs::SetInt("frame", frame);
                PlayerPrefs::SetInt("triple", frame * 3);
                // The text's length follows from the frame, for example one dot for frame 701, so
                // the rows vary in size and the parent can rebuild the exact text from the number.
                PlayerPrefs::SetString("text", "frame " + std::to_string(frame) + std::string(static_cast<std::size_t>(frame % 700), '.'));
                PlayerPrefs::Commit();
                // Written after Commit, so a reported frame is a stored one. A kill between the
                // two leaves the file one frame ahead of the report, hence the "at least" check
                // below.
                if (::write(pipeFd[1], &frame, sizeof frame) != sizeof frame) ::_exit(3);
            }
        }
        ::close(pipeFd[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(500, 40000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The loop in the child has no normal end. An exit of its own, such as status 3 after a
        // failed write, fails here.
        ASSERT_TRUE(WIFSIGNALED(status));
        // Starts from the previous round's frame, so a child killed before it could report must
        // still have kept the older progress. What the child wrote stays readable in the pipe
        // after its death, and the reads end because the parent closed its write end.
        int reported = lastSeen, frame = 0;
        while (::read(pipeFd[0], &frame, sizeof frame) == sizeof frame) reported = frame;
        ::close(pipeFd[0]);

        sqlite3* db = nullptr;
        // Opened for writing so that SQLite can recover the journal that the killed process left.
        ASSERT_EQ(sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_EQ(RawText(db, "PRAGMA integrity_check"), "ok");
        const std::string stored = RawText(db, "SELECT value FROM prefs WHERE key = 'frame'");
        const std::string triple = RawText(db, "SELECT value FROM prefs WHERE key = 'triple'");
        const std::string text = RawText(db, "SELECT value FROM prefs WHERE key = 'text'");
        sqlite3_close(db);
        // A missing table or row is accepted as long as no frame has been reported or found so
        // far. After that, "<error>" makes stoi throw and the test fails.
        if (reported == 0 && stored == "<error>") continue;  // killed before its first commit
        const int got = std::stoi(stored);
        EXPECT_GE(got, reported);
        // The three entries were set in one frame, so they must agree: for a stored frame 5,
        // triple is "15" and text is "frame 5" with five dots. A mix would mean a commit was
        // split.
        EXPECT_EQ(triple, std::to_string(got * 3));
        EXPECT_EQ(text, "frame " + std::to_string(got) + std::string(static_cast<std::size_t>(got % 700), '.'));
        lastSeen = got;
    }
    // More than one frame per round on average, which shows that the children were storing and not
    // just being killed at startup.
    EXPECT_GT(lastSeen, 30);
}

}  // namespace
