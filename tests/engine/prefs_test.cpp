#include "engine/store/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/reset.h"
#include "engine/log/log.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetStatics();
    }
    void TearDown() override { engine::ResetStatics(); }
    testing_support::TempDir dir_{"cellbound_prefs_store"};
    fs::path file_ = dir_ / "nested" / "prefs.db";
};

TEST_F(PrefsTest, InMemoryBeforeOpenAndAfterReset) {
    EXPECT_TRUE(PlayerPrefs::Path().empty());
    PlayerPrefs::SetInt("Level", 4);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 4);
    engine::ResetStatics();
    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
    EXPECT_EQ(PlayerPrefs::GetInt("Level", -1), -1);
}

TEST_F(PrefsTest, RoundTripAcrossCloseAndOpenInWalMode) {
    ASSERT_TRUE(PlayerPrefs::Open(file_));  // makes the folders too
    EXPECT_EQ(PlayerPrefs::Path(), file_);
    PlayerPrefs::SetInt("Level", 12);
    PlayerPrefs::SetFloat("Volume", 0.3f);
    PlayerPrefs::SetString("Money", "12345678901");

    // Committed at once: another connection sees it with no Save or Close.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT type, value FROM prefs WHERE key = 'Level'", -1, &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 0);
    EXPECT_EQ(sqlite3_column_int(stmt, 1), 12);
    sqlite3_finalize(stmt);
    ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(raw);

    PlayerPrefs::Save();
    PlayerPrefs::Close();
    EXPECT_TRUE(PlayerPrefs::Path().empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));  // in memory again

    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 12);
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.3f);
    EXPECT_EQ(PlayerPrefs::GetString("Money"), "12345678901");
}

TEST_F(PrefsTest, FilesLeftByACrashKeepEverySet) {
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    PlayerPrefs::SetInt("Level", 21);
    PlayerPrefs::SetString("Money", "999");
    // Copy the files as they are on disk now, as a crash would leave them (journal not folded in).
    const fs::path crashed = dir_ / "crashed.db";
    ASSERT_TRUE(fs::exists(fs::path(file_) += "-wal"));
    fs::copy_file(file_, crashed);
    fs::copy_file(fs::path(file_) += "-wal", fs::path(crashed) += "-wal");
    PlayerPrefs::Close();

    engine::LogCapture capture;
    ASSERT_TRUE(PlayerPrefs::Open(crashed));
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 21);
    EXPECT_EQ(PlayerPrefs::GetString("Money"), "999");
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_FALSE(fs::exists(fs::path(crashed) += ".corrupt-1"));
}

TEST_F(PrefsTest, ValuesKeepTheirTypeAndExactValue) {
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    const int ints[] = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    const float floats[] = {-0.0f, 1e-45f, 3.4028235e38f, std::numeric_limits<float>::infinity(), 0.1f};
    const std::string strings[] = {"", "True", std::string("nul\0inside", 10), "ünïcødé ✓", std::string(100000, 'x')};
    for (int v : ints) {
        PlayerPrefs::SetInt("i", v);
        EXPECT_EQ(PlayerPrefs::GetInt("i", 99), v);
    }
    for (float v : floats) {
        PlayerPrefs::SetFloat("f", v);
        const float got = PlayerPrefs::GetFloat("f", 99.0f);
        EXPECT_EQ(got, v);
        EXPECT_EQ(std::signbit(got), std::signbit(v));
    }
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1.0f)));
    for (const auto& v : strings) {
        PlayerPrefs::SetString("s", v);
        EXPECT_EQ(PlayerPrefs::GetString("s", "default"), v);
    }
}

TEST_F(PrefsTest, GetOfAnotherTypeGivesTheDefault) {
    PlayerPrefs::SetInt("int", 5);
    PlayerPrefs::SetFloat("float", 2.5f);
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
    PlayerPrefs::DeleteKey("never there");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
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
    const std::string keys[] = {"List Char Index",   "it's",        "say \"hi\"",   "'; DROP TABLE prefs; --",
                                "a' OR '1'='1",      "%_*",         "",             std::string("k\0z", 3),
                                "mvsdk_key_country", "?1",          "key\nnewline"};
    int i = 0;
    for (const auto& k : keys) PlayerPrefs::SetString(k, k + "#" + std::to_string(i++));
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));  // the key with a zero inside is not cut short
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    i = 0;
    for (const auto& k : keys) EXPECT_EQ(PlayerPrefs::GetString(k), k + "#" + std::to_string(i++)) << k;
    PlayerPrefs::DeleteKey("a' OR '1'='1");
    EXPECT_FALSE(PlayerPrefs::HasKey("a' OR '1'='1"));
    EXPECT_TRUE(PlayerPrefs::HasKey("it's"));
}

// Bad files at the path: each is kept aside and a fresh store takes its place.
struct BadFileCase {
    const char* name;
    void (*make)(const fs::path&);
};

void Garbage(const fs::path& p) { WriteFile(p, std::string(5000, '\x5a') + "not a database at all"); }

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
    sqlite3_exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                 "INSERT INTO prefs SELECT 'key' || i, 2, hex(randomblob(40)) FROM n",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Keep the header page, scribble over the b-tree pages behind it.
    std::string bytes = ReadFile(p);
    for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i * 31);
    WriteFile(p, bytes);
}

class PrefsBadFileTest : public PrefsTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(PrefsBadFileTest, KeptAsideAndFreshStoreWorks) {
    fs::create_directories(file_.parent_path());
    GetParam().make(file_);
    const std::string original = ReadFile(file_);
    WriteFile(fs::path(file_) += "-wal", "stale journal");
    // An earlier kept file takes the first number; the new one must not overwrite it.
    WriteFile(fs::path(file_) += ".corrupt-1", "older");

    engine::LogCapture capture;
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_EQ(PlayerPrefs::Path(), file_);
    const fs::path aside = fs::path(file_) += ".corrupt-2";
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, file_.string()));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, aside.string()));
    EXPECT_EQ(ReadFile(aside), original);
    EXPECT_EQ(ReadFile(fs::path(aside) += "-wal"), "stale journal");
    EXPECT_EQ(ReadFile(fs::path(file_) += ".corrupt-1"), "older");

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
        PlayerPrefs::Close();
        Garbage(file_);
        WriteFile(fs::path(file_) += "-wal", "journal " + std::to_string(run));
        ASSERT_TRUE(PlayerPrefs::Open(file_));
    }
    PlayerPrefs::Close();
    for (int n = 1; n <= 7; ++n) {
        const fs::path aside = fs::path(file_) += ".corrupt-" + std::to_string(n);
        EXPECT_EQ(fs::exists(aside), n > 2) << n;
        EXPECT_EQ(fs::exists(fs::path(aside) += "-wal"), n > 2) << n;
        if (n > 2) {
            EXPECT_EQ(ReadFile(fs::path(aside) += "-wal"), "journal " + std::to_string(n));
        }
    }
}

TEST_F(PrefsTest, UnreachableFileFallsBackToMemoryAndReportsIt) {
    fs::create_directories(dir_);
    const fs::path notAFolder = dir_ / "plain-file";
    WriteFile(notAFolder, "x");
    const fs::path folderAtPath = dir_ / "is-a-folder.db";
    fs::create_directories(folderAtPath);
    for (const fs::path& bad : {notAFolder / "sub" / "prefs.db", folderAtPath}) {
        SCOPED_TRACE(bad.string());
        engine::LogCapture capture;
        EXPECT_FALSE(PlayerPrefs::Open(bad));
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, bad.string()));
        EXPECT_TRUE(PlayerPrefs::Path().empty());
        PlayerPrefs::SetInt("Level", 8);  // the store still works, in memory
        EXPECT_EQ(PlayerPrefs::GetInt("Level"), 8);
    }
    // Nothing was moved or destroyed.
    EXPECT_EQ(ReadFile(notAFolder), "x");
    EXPECT_TRUE(fs::is_directory(folderAtPath));
    EXPECT_FALSE(fs::exists(fs::path(folderAtPath) += ".corrupt-1"));
}

TEST_F(PrefsTest, OpenReplacesAnEarlierFile) {
    const fs::path other = dir_ / "other.db";
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    PlayerPrefs::SetInt("where", 1);
    ASSERT_TRUE(PlayerPrefs::Open(other));
    EXPECT_EQ(PlayerPrefs::Path(), other);
    EXPECT_FALSE(PlayerPrefs::HasKey("where"));
    PlayerPrefs::SetInt("where", 2);
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);
}

}  // namespace
