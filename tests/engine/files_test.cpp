/*
 * Exercises the file helpers against a real temporary folder: setting a bad file aside under a
 * number, copying it under the same numbering, and replacing a file's contents through a
 * temporary. Each test plants files by name, calls one helper, then compares contents and the
 * sorted folder listing, so a stray leftover fails as surely as a missing file. The numbering
 * tests rely on the highest number in use deciding the next one. The replace tests rely on the
 * temporary's name being the target's name plus ".tmp".
 */
#include "engine/platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace files = engine::files;

// Returns an empty string when the file can't be opened, so a missing file and an empty one look
// alike here.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The stream is a temporary, so the file is flushed and closed before the next statement reads or
// moves it.
void WriteText(const fs::path& p, std::string_view text) { std::ofstream(p, std::ios::binary) << text; }

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Sorted because directory_iterator gives no fixed order. The sort is by character, so
// "corrupt-10" comes before "corrupt-6".
std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// file_ is built from dir_, so dir_ must stay declared first. file_ is only a path; a test that
// needs the file writes it.
class FilesTest : public ::testing::Test {
protected:
    testing_support::TempDir dir_{"cellbound_files"};
    fs::path file_ = dir_ / "save.qv";
};

TEST_F(FilesTest, KeptAsideFilesAreNumberedUpAndOnlyTheNewestFiveStay) {
    // Numbers that are not plainly ours (leading zero, other words, another file's) are left alone.
    WriteText(dir_ / "save.qv.corrupt-07", "not ours");
    WriteText(dir_ / "save.qv.corrupt-x", "not ours");
    WriteText(dir_ / "other.qv.corrupt-9", "another file's");
    WriteText(dir_ / "save.qv.corrupt-3", "kept earlier");

    // The next number is one above the highest in use, not the first gap, so numbers follow age.
    for (int run = 4; run <= 10; ++run) {
        // The first run must get 4, though 1 and 2 are free. Counting "-07" would give 8, and
        // counting the other file's 9 would give 10.
        WriteText(file_, "bad " + std::to_string(run));
        const fs::path kept = files::KeepAside(file_);
        EXPECT_EQ(kept, dir_ / ("save.qv.corrupt-" + std::to_string(run)));
        EXPECT_EQ(ReadText(kept), "bad " + std::to_string(run));
        EXPECT_FALSE(fs::exists(file_));
    }
    // Numbers 6 to 10 are the newest five; 3, 4 and 5 have been deleted along the way.
    EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"other.qv.corrupt-9", "save.qv.corrupt-07", "save.qv.corrupt-10",
                                                       "save.qv.corrupt-6", "save.qv.corrupt-7", "save.qv.corrupt-8",
                                                       "save.qv.corrupt-9", "save.qv.corrupt-x"}));
}

// A kept file numbered near the end of the numbers (planted, or copied in) must not make every
// later file take one same number past it: each new file gets a number of its own, and the
// newest five stay.
TEST_F(FilesTest, APlantedHugeNumberNeverMakesOneKeptFileReplaceAnother) {
    // The values straddle one million and reach the largest unsigned 64-bit number, where adding
    // one would wrap to 0.
    for (const char* planted : {"4611686018427387903", "18446744073709551615", "1000001", "1000000", "999999"}) {
        SCOPED_TRACE(planted);
        // Start each planted number from an empty folder, or files kept in the previous round
        // would affect the numbering.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteText(dir_ / (std::string("save.qv.corrupt-") + planted), "planted");
        for (int run = 1; run <= 8; ++run) {
            WriteText(file_, "bad " + std::to_string(run));
            // += changes the path it is called on, hence the copy of file_. Unlike /, it appends
            // without a separator.
            WriteText(fs::path(file_) += "-wal", "journal " + std::to_string(run));
            const fs::path kept = files::KeepAside(file_, {"-wal"});
            EXPECT_EQ(ReadText(kept), "bad " + std::to_string(run));
            // Each of the newest five is there once, with its own journal beside it.
            std::map<std::string, int> held;
            for (const std::string& name : Listing(dir_)) {
                if (name.ends_with("-wal")) continue;
                const std::string text = ReadText(dir_ / name);
                ++held[text];
                if (text.starts_with("bad ")) {
                    EXPECT_EQ(ReadText(dir_ / (name + "-wal")), "journal " + text.substr(4)) << name;
                }
            }
            // After run 8 this checks runs 4 to 8; after run 2 it checks only 1 and 2.
            for (int older = std::max(1, run - 4); older <= run; ++older)
                EXPECT_EQ(held["bad " + std::to_string(older)], 1) << "run " << run << ", file of run " << older;
            // Five kept files, plus the planted one if it is still there.
            EXPECT_LE(held.size(), 6u);
        }
    }
}

TEST_F(FilesTest, SideFilesMoveAndAreDeletedWithTheirNumber) {
    for (int n = 1; n <= files::kKeptAside; ++n) {
        WriteText(dir_ / ("save.qv.corrupt-" + std::to_string(n)), "old");
        WriteText(dir_ / ("save.qv.corrupt-" + std::to_string(n) + "-wal"), "old journal");
    }
    // A number used only by a side file still counts as used.
    WriteText(dir_ / "save.qv.corrupt-6-shm", "stray");
    WriteText(file_, "bad");
    WriteText(dir_ / "save.qv-wal", "journal");

    // No "-shm" file lies beside save.qv, so this also checks that a missing side file is no
    // error.
    const fs::path kept = files::KeepAside(file_, {"-wal", "-shm"});
    EXPECT_EQ(kept, dir_ / "save.qv.corrupt-7");
    EXPECT_EQ(ReadText(dir_ / "save.qv.corrupt-7-wal"), "journal");
    EXPECT_FALSE(fs::exists(dir_ / "save.qv-wal"));
    // The newest five numbers are 3 to 7, and 6 takes a place although only a side file has it.
    // Numbers 1 and 2 go together with their journals.
    EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"save.qv.corrupt-3", "save.qv.corrupt-3-wal", "save.qv.corrupt-4",
                                                       "save.qv.corrupt-4-wal", "save.qv.corrupt-5", "save.qv.corrupt-5-wal",
                                                       "save.qv.corrupt-6-shm", "save.qv.corrupt-7", "save.qv.corrupt-7-wal"}));
}

// The journal must keep its name when the main file is missing, so a failed call can't separate
// the two.
TEST_F(FilesTest, KeepAsideOfAMissingFileThrowsAndMovesNothing) {
    WriteText(dir_ / "save.qv-wal", "journal");
    EXPECT_THROW(files::KeepAside(file_, {"-wal"}), fs::filesystem_error);
    EXPECT_EQ(Listing(dir_), std::vector<std::string>{"save.qv-wal"});
}

TEST_F(FilesTest, KeepCopyLeavesTheFileAndSharesTheNumbering) {
    WriteText(dir_ / "save.qv.corrupt-2", "older");
    WriteText(file_, "odd values");
    EXPECT_EQ(files::KeepCopy(file_), dir_ / "save.qv.corrupt-3");
    EXPECT_EQ(ReadText(file_), "odd values");
    EXPECT_EQ(ReadText(dir_ / "save.qv.corrupt-3"), "odd values");
    EXPECT_EQ(ReadText(dir_ / "save.qv.corrupt-2"), "older");
}

TEST_F(FilesTest, ReplaceWritesTheWholeFileAndLeavesNoTemporary) {
    WriteText(file_, "old");
    files::Replace(file_, Bytes("new contents"));
    EXPECT_EQ(ReadText(file_), "new contents");
    EXPECT_EQ(Listing(dir_), std::vector<std::string>{"save.qv"});
}

TEST_F(FilesTest, ReplaceNeverWritesThroughAPlantedLink) {
    const fs::path victim = dir_ / "victim";
    WriteText(victim, "precious");
    WriteText(file_, "old");
    struct Case {
        const char* what;
        void (*plant)(const fs::path& temporary, const fs::path& victim);
    };
    // Writing through the first link would overwrite the victim; writing through the dangling one
    // would create "victim-new". The lambdas capture nothing, so they convert to the plain
    // function pointer in Case.
    const Case cases[] = {
        {"a link to a file", [](const fs::path& t, const fs::path& v) { fs::create_symlink(v, t); }},
        {"a dangling link", [](const fs::path& t, const fs::path& v) { fs::create_symlink(fs::path(v) += "-new", t); }},
        {"a leftover file", [](const fs::path& t, const fs::path&) { WriteText(t, "half a save"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must match the name Replace uses. With another name the planted entries would never be
        // in its way and the case would prove nothing.
        const fs::path temporary = fs::path(file_) += ".tmp";
        c.plant(temporary, victim);
        files::Replace(file_, Bytes(std::string("after ") + c.what));
        EXPECT_EQ(ReadText(file_), std::string("after ") + c.what);
        // Moving a planted link into place would leave file_ itself a link.
        EXPECT_FALSE(fs::is_symlink(file_));
        EXPECT_EQ(ReadText(victim), "precious");
        EXPECT_FALSE(fs::exists(fs::path(victim) += "-new"));
        // symlink_status looks at the entry itself. Plain exists follows links and would report a
        // leftover dangling link as absent.
        EXPECT_FALSE(fs::exists(fs::symlink_status(temporary)));
    }
}

TEST_F(FilesTest, FailedReplaceLeavesTheOldFileAndNoTemporary) {
    WriteText(file_, "old");
    // The exception thrown by the callback must reach the caller, with the temporary removed on
    // the way.
    EXPECT_THROW(files::Replace(file_, Bytes("new"), [](const fs::path&) { throw std::runtime_error("power cut"); }), std::runtime_error);
    EXPECT_EQ(ReadText(file_), "old");
    EXPECT_EQ(Listing(dir_), std::vector<std::string>{"save.qv"});

    // A folder where the temporary would go cannot be taken over.
    fs::create_directories(fs::path(file_) += ".tmp");
    // With a file inside, the folder can't be deleted by a plain remove.
    WriteText((fs::path(file_) += ".tmp") / "inside", "x");
    EXPECT_THROW(files::Replace(file_, Bytes("new")), std::runtime_error);
    EXPECT_EQ(ReadText(file_), "old");

    // Replace doesn't create missing parent folders. filesystem_error derives from runtime_error,
    // so either type passes.
    EXPECT_THROW(files::Replace(dir_ / "missing" / "save.qv", Bytes("new")), std::runtime_error);
    EXPECT_THROW(files::ReadAll(dir_ / "missing" / "save.qv"), std::runtime_error);
}

}  // namespace
