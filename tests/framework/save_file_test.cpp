/*
 * Checks how records are stored as JSON files, plain or encrypted, by running the real open and
 * save code against a temporary folder and then looking at the files, the log and the in-memory
 * records. The first read of a record opens or creates its file and registers it with a
 * FileDelegate, which writes registered records back on quit or pause. Resetting the world stands
 * for a new run: it forgets loaded records and changed device settings while the files stay, so
 * tests that need encryption or other log flags set them again after each reset. Most failures are
 * judged by what is left on disk.
 */
#include "framework/save_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "framework/register.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

namespace {

namespace fs = std::filesystem;
using Tavo::Device;
using Tavo::FileDelegate;
using Tavo::LogType;
using Tavo::SaveEvent;

// Both fields default to true, so a false read back can only have come from a file, and a true
// after a bad file shows the default was used. The full name, with its dot and plus sign, becomes
// part of the file name.
struct AudioData : Tavo::Serializable<AudioData> {
    static constexpr std::string_view kFullName = "Tavo.Audio+Data";
    bool enableMusic = true;
    bool enableSound = true;
    ENGINE_FIELDS(enableMusic, enableSound)
};

// A single field that defaults to false, the reverse of AudioData: a stored true proves that a
// save took place.
struct LoaderData : Tavo::Serializable<LoaderData> {
    static constexpr std::string_view kFullName = "Loader+Data";
    bool policy = false;
    ENGINE_FIELDS(policy)
};

// Holds a map so that tests can check values below the top level and objects with very many keys.
struct PrefsRecord : Tavo::Serializable<PrefsRecord> {
    static constexpr std::string_view kFullName = "Tavo.PlayerPrefs";
    std::map<std::string, int> ints;
    ENGINE_FIELDS(ints)
};

// The exact text of an untouched AudioData: fields in the order of ENGINE_FIELDS, with no spaces.
// Tests compare whole files with it, so a change of field order, default or formatting shows up
// here.
const std::string kAudioDefault = R"({"enableMusic":true,"enableSound":true})";

// Binary mode keeps line ends and NUL bytes as they are on disk. A file that can't be opened gives
// an empty string rather than an error, so existence needs its own check where it matters.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Truncates first, so nothing of a longer earlier file stays behind the new text. The stream
// closes on return, and the bytes are on disk before the code under test opens the file.
void WriteText(const fs::path& p, std::string_view text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Used for encrypted files, whose contents are not text. The two iterators can't convert to bytes,
// so the braces choose the range constructor and not a list of two elements.
std::vector<uint8_t> ReadBytes(const fs::path& p) {
    const std::string s = ReadText(p);
    return {s.begin(), s.end()};
}

// Every entry of the folder, by file name.
std::vector<std::string> Listing(const fs::path& dir) {
    // Directory iteration has no set order, so the names are sorted to let tests compare whole
    // lists. Comparing the full list also catches temporary files left behind.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SaveFileTest : public testing_support::WorldTest {
protected:
    // The old data path must be read before it is replaced, or TearDown would restore the
    // temporary folder. The log flags are set on the loaded device asset and last until the next
    // world reset, whereas the data path set here stays in force across resets.
    void SetUp() override {
        WorldTest::SetUp();
        Tavo::RegisterFrameworkTypes();
        previousDataPath_ = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(dir_);
        device().logType = LogType::Info | LogType::Error;
    }
    // The hook goes first, because a test that stops at a failed ASSERT may leave one that refers
    // to its dead local variables. The data path is put back last, so that anything written while
    // the world is torn down still goes to the temporary folder.
    void TearDown() override {
        Tavo::File::SetBeforeReplaceHookForTests(nullptr);
        WorldTest::TearDown();
        engine::Application::SetPersistentDataPath(previousDataPath_);
    }
    // Asks for the instance on each call, so after a world reset the tests reach the freshly
    // loaded device. A reference kept across a reset would not follow it.
    static Device& device() { return *Device::instance(); }
    fs::path file(std::string_view name) const { return dir_ / std::string(name); }
    fs::path audioFile() const { return file("(Tavo.Audio+Data).qv"); }
    fs::path loaderFile() const { return file("(Loader+Data).qv"); }

    testing_support::TempDir dir_{"cellbound_save"};
    fs::path previousDataPath_;
    // Captures from the start of the test, set-up included. Tests call Clear before a step when
    // they must show that a line came, or did not come, from that step.
    engine::LogCapture log_;
};

// Opening a record with no file creates the file at once with the default values, before any save
// is asked for.
TEST_F(SaveFileTest, FirstPlainOpenWritesTheDefaultRecordAndRegistersIt) {
    AudioData& audio = AudioData::instance();
    EXPECT_TRUE(audio.enableMusic);
    EXPECT_EQ(audio.path(), audioFile().string());
    EXPECT_EQ(ReadText(audioFile()), kAudioDefault);
    EXPECT_EQ(Listing(dir_), std::vector<std::string>{"(Tavo.Audio+Data).qv"});  // no temporary left

    EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "File Openned.\n" + audioFile().string()));
    EXPECT_TRUE(log_.Contains("<color=#0000ffff>----------FileDelegate---------- Initialized.</color>"));

    // The delegate lives on a persistent object and holds the path with the JSON at opening.
    FileDelegate* delegate = engine::FindObjectOfType<FileDelegate>();
    // An ASSERT, since the lines below use the pointer; the size check that follows guards the
    // index in the same way.
    ASSERT_NE(delegate, nullptr);
    EXPECT_EQ(delegate->gameObject()->name(), "----------FileDelegate----------");
    ASSERT_EQ(delegate->openedFiles.size(), 1u);
    EXPECT_EQ(delegate->openedFiles[0].path, audioFile().string());
    EXPECT_EQ(delegate->openedFiles[0].jsonData, kAudioDefault);

    // Later reads give the same record without another open; the delegate is made once.
    log_.Clear();
    EXPECT_EQ(&AudioData::instance(), &audio);
    EXPECT_FALSE(log_.Contains("File Openned."));
    // Opening a second record type must reuse the delegate: the log shows no new initialisation
    // and the search still finds one object.
    Tavo::File::Open<LoaderData>("");
    EXPECT_FALSE(log_.Contains("Initialized."));
    EXPECT_EQ(engine::FindObjectsOfType<FileDelegate>().size(), 1u);
}

// The name is built as the full type name in parentheses, then the caller's file name, then the
// extension from the device. With "Slot2" and ".qv", LoaderData gives "(Loader+Data)Slot2.qv".
TEST_F(SaveFileTest, FileNamesFollowTheFullTypeNameAndTheExtension) {
    EXPECT_EQ(Device::filePath<AudioData>(), audioFile().string());
    EXPECT_EQ(Device::filePath<LoaderData>(), loaderFile().string());
    EXPECT_EQ(Device::filePath<PrefsRecord>(), file("(Tavo.PlayerPrefs).qv").string());

    struct Case {
        std::string fileType;
        std::string fileName;
        std::string expected;
    };
    for (const Case& c : std::vector<Case>{{".qv", "", "(Loader+Data).qv"},
                                           {".qv", "Slot2", "(Loader+Data)Slot2.qv"},
                                           {".sav", "", "(Loader+Data).sav"}}) {
        // The extension is read from the device at the time of opening, so changing it between
        // opens is enough, without a reset. The three names differ, so each round creates a file
        // of its own.
        device().fileType = c.fileType;
        const auto record = Tavo::File::Open<LoaderData>(c.fileName);
        EXPECT_EQ(record->path(), file(c.expected).string());
        EXPECT_TRUE(fs::exists(file(c.expected))) << c.expected;
    }
}

// A missing key is no fault: the field keeps its default, nothing is warned about, no copy is made
// and the short file stays as it was until a save.
TEST_F(SaveFileTest, ExistingPlainFileIsReadAndMissingKeysAreTolerated) {
    WriteText(audioFile(), R"({"enableSound":false})");
    const AudioData& audio = AudioData::instance();
    EXPECT_TRUE(audio.enableMusic);  // missing: keeps its default
    EXPECT_FALSE(audio.enableSound);
    EXPECT_EQ(ReadText(audioFile()), R"({"enableSound":false})");  // reading does not rewrite
    EXPECT_EQ(Listing(dir_), std::vector<std::string>{"(Tavo.Audio+Data).qv"});
    EXPECT_FALSE(log_.Contains(engine::LogLevel::Warning, "cannot be read as stored"));
}

// A file that parses but whose values don't all fit the record is still used, as far as it goes.
// Since the next save would lose what did not fit, the original bytes are copied aside at opening,
// and the file itself changes only at quit.
TEST_F(SaveFileTest, ValuesThatCannotBeReadAreReportedAndTheFileIsCopiedBeforeItIsWritten) {
    struct Case {
        std::string stored;
        std::string unread;     // as the warning names them
        std::string afterQuit;  // what the next save writes
    };
    // In the second case 0 becomes false, and the array can't be taken, so enableSound stays true;
    // both are named. In the third, volume has no matching field and would vanish at the next
    // save, which counts as unread as well.
    const std::vector<Case> cases = {
        {R"({"enableMusic":"no","enableSound":false})", "(enableMusic)", R"({"enableMusic":true,"enableSound":false})"},
        // A number in a bool field is taken as a bool, but not as stored.
        {R"({"enableMusic":0,"enableSound":[false]})", "(enableMusic, enableSound)", R"({"enableMusic":false,"enableSound":true})"},
        {R"({"enableSound":false,"volume":3})", "(volume)", R"({"enableMusic":true,"enableSound":false})"},
    };
    for (const bool encrypt : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.stored + (encrypt ? " encrypted" : " plain"));
            // Without the reset the record from the previous case would still be in memory and the
            // new file would never be opened. It also drops the device changes, so encrypt has to
            // be set after it.
            engine::World::Reset();
            device().encrypt = encrypt;
            // Emptying the folder makes the numbering of copies start again, so that each case can
            // expect corrupt-1.
            for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
            const std::vector<uint8_t> stored =
                encrypt ? Tavo::Cryptography::WriteEncryptedForm(c.stored, device().cipher()) : std::vector<uint8_t>(c.stored.begin(), c.stored.end());
            { std::ofstream(audioFile(), std::ios::binary).write(reinterpret_cast<const char*>(stored.data()), static_cast<std::streamsize>(stored.size())); }
            log_.Clear();

            // Called for its effect: the first read opens the file, and that is when the warning
            // and the copy are made.
            AudioData::instance();
            const fs::path copy = file("(Tavo.Audio+Data).qv.corrupt-1");
            EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "'" + audioFile().string() + "' holds values that cannot be read as stored " + c.unread));
            EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, copy.string()));
            // The copy must equal the stored bytes, so in the encrypted rounds it stays encrypted.
            EXPECT_EQ(ReadBytes(copy), stored);
            EXPECT_EQ(ReadBytes(audioFile()), stored);  // not rewritten until a save

            // Quit writes the record as it was understood. The encrypted result is decrypted
            // before comparing, so both modes share the same expected text.
            engine::World::ApplicationQuit();
            const auto saved = ReadBytes(audioFile());
            EXPECT_EQ(encrypt ? Tavo::Cryptography::ReadEncryptedForm(saved, device().cipher()) : std::string(saved.begin(), saved.end()), c.afterQuit);
            EXPECT_EQ(ReadBytes(copy), stored);

            // The rewritten file reads cleanly: no second copy.
            engine::World::Reset();
            device().encrypt = encrypt;
            log_.Clear();
            AudioData::instance();
            EXPECT_FALSE(log_.Contains(engine::LogLevel::Warning, "cannot be read as stored"));
            EXPECT_FALSE(fs::exists(file("(Tavo.Audio+Data).qv.corrupt-2")));
        }
    }
}

// Inside a map the warning gives the path to the value, such as ints.b. The text "x" and the
// fraction 2.5 are both reported for an int map, while their neighbours a and d are read normally.
TEST_F(SaveFileTest, UnreadValuesInsideMapsAreNamedByTheirPlace) {
    WriteText(file("(Tavo.PlayerPrefs).qv"), R"({"ints":{"a":1,"b":"x","c":2.5,"d":4}})");
    const PrefsRecord& prefs = PrefsRecord::instance();
    EXPECT_EQ(prefs.ints.at("a"), 1);
    EXPECT_EQ(prefs.ints.at("d"), 4);
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "cannot be read as stored (ints.b, ints.c)"));
    EXPECT_TRUE(fs::exists(file("(Tavo.PlayerPrefs).qv.corrupt-1")));
}

// Numbers keep rising instead of being reused, and the oldest copies go first. After seven bad
// files, copies 1 and 2 are gone and 3 to 7 remain.
TEST_F(SaveFileTest, OnlyTheNewestFiveUnreadableFilesAreKept) {
    for (int run = 1; run <= 7; ++run) {
        // Each round has to be a new run, otherwise the record already in memory would be returned
        // and the broken file never read.
        engine::World::Reset();
        WriteText(audioFile(), "broken " + std::to_string(run));
        AudioData::instance();
        EXPECT_EQ(ReadText(audioFile()), kAudioDefault);
    }
    for (int n = 1; n <= 7; ++n) {
        const fs::path kept = file("(Tavo.Audio+Data).qv.corrupt-" + std::to_string(n));
        EXPECT_EQ(fs::exists(kept), n > 2) << n;
        if (n > 2) {
            // Checking the text as well as the number shows that copies are not renamed when old
            // ones are dropped: copy 3 still holds "broken 3".
            EXPECT_EQ(ReadText(kept), "broken " + std::to_string(n));
        }
    }
}

// A save goes through a temporary file next to the target. If a symbolic link already has that
// name, writing through it would overwrite the file it points to, so the link itself has to go.
TEST_F(SaveFileTest, SaveNeverWritesThroughAPlantedLink) {
    const fs::path victim = dir_ / "victim";
    WriteText(victim, "precious");
    // Opens the record first, so that the link is met by the save and not by the creation of the
    // default file.
    LoaderData::instance();
    fs::create_symlink(victim, file("(Loader+Data).qv.tmp"));
    LoaderData::instance().policy = true;
    LoaderData::Save();
    EXPECT_EQ(ReadText(victim), "precious");
    EXPECT_EQ(ReadText(loaderFile()), R"({"policy":true})");
    // symlink_status looks at the link itself. A plain exists would follow it and report on the
    // victim instead.
    EXPECT_FALSE(fs::exists(fs::symlink_status(file("(Loader+Data).qv.tmp"))));
}

// Nesting deeper than any record is refused before anything recursive sees it: the file is
// unreadable, kept aside whole and replaced by the default.
TEST_F(SaveFileTest, DeeplyNestedFileIsUnreadable) {
    // The text is balanced and valid but for its depth, and enableMusic is false at the front, so
    // a true afterwards proves that no part of the file was applied.
    const std::string deep = R"({"enableMusic":false,"x":)" + std::string(200000, '[') + std::string(200000, ']') + "}";
    WriteText(audioFile(), deep);
    const AudioData& audio = AudioData::instance();
    EXPECT_TRUE(audio.enableMusic);
    EXPECT_EQ(ReadText(audioFile()), kAudioDefault);
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "JSON nested deeper than 64 levels"));
    // Looks for the kept copy by content, whatever its name. One match means that the whole text
    // was kept, and kept once.
    std::size_t keptWhole = 0;
    for (const std::string& name : Listing(dir_))
        if (ReadText(file(name)) == deep) ++keptWhole;
    EXPECT_EQ(keptWhole, 1u);
}

// Large objects are read in linear time (bench/); here: whole and by the rule for a repeated key.
TEST_F(SaveFileTest, FileWithManyKeysIsReadWhole) {
    // The loop writes k0 to k199999, each ending in a comma, and the last entry repeats k5 to
    // close the list. The repeat adds no key, so the size stays 200000, and the later value wins:
    // k5 is -1, not 5.
    constexpr int kKeys = 200000;
    std::string text = R"({"ints":{)";
    for (int i = 0; i < kKeys; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += R"("k5":-1}})";
    WriteText(file("(Tavo.PlayerPrefs).qv"), text);
    const PrefsRecord& prefs = PrefsRecord::instance();
    EXPECT_EQ(prefs.ints.size(), static_cast<std::size_t>(kKeys));
    EXPECT_EQ(prefs.ints.at("k0"), 0);
    EXPECT_EQ(prefs.ints.at("k5"), -1);
    EXPECT_EQ(prefs.ints.at("k199999"), 199999);
    EXPECT_EQ(ReadText(file("(Tavo.PlayerPrefs).qv")), text);  // read, not replaced
}

// The broken text is moved to the first free number. As corrupt-1 exists already, it becomes
// corrupt-2 and the older copy is left as it was.
TEST_F(SaveFileTest, UnreadablePlainFileIsKeptAsideAndReplacedByTheDefault) {
    WriteText(audioFile(), "enableMusic = false");
    WriteText(file("(Tavo.Audio+Data).qv.corrupt-1"), "an older casualty");
    std::string parserMessage;
    // Takes the message from the parser itself, so the log check below follows its wording instead
    // of repeating it. The ASSERT after it makes sure that the parser really refused the text.
    try {
        engine::Json j;
        engine::JsonUtility::ParseObject("enableMusic = false", j);
    } catch (const std::invalid_argument& e) {
        parserMessage = e.what();
    }
    ASSERT_FALSE(parserMessage.empty());

    const AudioData& audio = AudioData::instance();
    EXPECT_TRUE(audio.enableMusic);
    EXPECT_EQ(ReadText(audioFile()), kAudioDefault);
    EXPECT_EQ(ReadText(file("(Tavo.Audio+Data).qv.corrupt-1")), "an older casualty");
    EXPECT_EQ(ReadText(file("(Tavo.Audio+Data).qv.corrupt-2")), "enableMusic = false");
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error,
                              "Can't deserialize, file format not found.\nAttemping create another file. \n" +
                                  parserMessage));
    EXPECT_TRUE(log_.Contains(file("(Tavo.Audio+Data).qv.corrupt-2").string()));
    EXPECT_EQ(audio.path(), audioFile().string());
}

// Anything after the record, a NUL byte and what follows it too, would be lost by the next save:
// such a file is unreadable as stored and kept aside whole.
TEST_F(SaveFileTest, TextAfterTheRecordMakesTheFileUnreadable) {
    using namespace std::string_literals;
    // The s suffix matters: it keeps the literal's full length, while building a string from a
    // plain pointer would stop at the first NUL and store a valid record. Each first object sets
    // enableMusic to false, so a true shows that it was not accepted.
    const std::string stored[] = {
        "{\"enableMusic\":false,\"enableSound\":true}\0{\"enableMusic\":true,\"enableSound\":false}"s,
        "{\"enableMusic\":false,\"enableSound\":true}\0"s,
        "{\"enableMusic\":false,\"enableSound\":true} {\"enableMusic\":true}"s,
    };
    // The folder is not emptied between rounds, so the copies are numbered 1, 2 and 3 along with
    // this counter.
    int kept = 0;
    for (const std::string& text : stored) {
        SCOPED_TRACE(testing::PrintToString(text));
        engine::World::Reset();
        WriteText(audioFile(), text);
        const AudioData& audio = AudioData::instance();
        EXPECT_TRUE(audio.enableMusic);
        EXPECT_EQ(ReadText(audioFile()), kAudioDefault);
        const fs::path aside = file("(Tavo.Audio+Data).qv.corrupt-" + std::to_string(++kept));
        EXPECT_EQ(ReadText(aside), text);
        EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "Kept the unreadable file as '" + aside.string() + "'"));
    }
}

// Plain JSON is not accepted as a fallback in encrypted mode, even when it would parse. It is
// handled like any other unreadable file: kept aside, then replaced.
TEST_F(SaveFileTest, PlainFileOpenedInEncryptedModeIsReplacedByTheEncryptedDefault) {
    const std::string plain = R"({"enableMusic":false,"enableSound":false})";
    WriteText(audioFile(), plain);
    device().encrypt = true;

    const AudioData& audio = AudioData::instance();
    EXPECT_TRUE(audio.enableMusic);
    // Encrypting the same text with the same device settings gives the same bytes, so the file can
    // be compared directly with a fresh encryption of the default.
    EXPECT_EQ(ReadBytes(audioFile()), Tavo::Cryptography::WriteEncryptedForm(kAudioDefault, device().cipher()));
    EXPECT_EQ(ReadText(file("(Tavo.Audio+Data).qv.corrupt-1")), plain);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "Can't deserialize, file format not found."), 1u);
}

TEST_F(SaveFileTest, EncryptedRecordRoundTripsThroughQuit) {
    device().encrypt = true;
    AudioData::instance().enableSound = false;
    engine::World::ApplicationQuit();
    const std::string json = R"({"enableMusic":true,"enableSound":false})";
    const auto bytes = ReadBytes(audioFile());
    EXPECT_EQ(bytes, Tavo::Cryptography::WriteEncryptedForm(json, device().cipher()));
    // The field names must not show up in the file; this would fail if the JSON were written in
    // the clear.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("enable"), std::string::npos);

    // A new run reads it back.
    engine::World::Reset();
    device().encrypt = true;
    EXPECT_FALSE(AudioData::instance().enableSound);
    // The log has not been cleared, so this covers both runs: neither the first opening nor the
    // reading back reported a format error.
    EXPECT_FALSE(log_.Contains(engine::LogLevel::Error, "Can't deserialize"));
    EXPECT_FALSE(fs::exists(file("(Tavo.Audio+Data).qv.corrupt-1")));
}

// The saveEvent flag decides whether a pause writes. With OnQuit alone the file still holds the
// default written at opening, while the change lives in memory.
TEST_F(SaveFileTest, PauseSavesOnlyWithThePauseFlagAndOnlyWhenPausing) {
    for (SaveEvent event : {SaveEvent::OnQuit, SaveEvent::OnPause}) {
        SCOPED_TRACE(static_cast<int>(event));
        engine::World::Reset();
        device().logType = LogType::Info;
        device().saveEvent = event;
        // Removing a file that isn't there is no error, so the first round needs no special case.
        // The removal makes the opening below write the default again.
        fs::remove(audioFile());
        AudioData::instance().enableMusic = false;
        log_.Clear();

        engine::World::ApplicationPause(true);
        const bool saves = event == SaveEvent::OnPause;
        EXPECT_EQ(ReadText(audioFile()), saves ? R"({"enableMusic":false,"enableSound":true})" : kAudioDefault);
        EXPECT_EQ(log_.Contains("File saved, event OnApplicationPause(bool status)\n" + audioFile().string()), saves);

        // Changes a second field so that a save on resuming would be visible. The file must still
        // show what the pause left, with enableSound true.
        AudioData::instance().enableSound = false;
        engine::World::ApplicationPause(false);  // resuming writes nothing
        EXPECT_EQ(ReadText(audioFile()), saves ? R"({"enableMusic":false,"enableSound":true})" : kAudioDefault);
    }
}

// Running both opening orders shows that the order of saving comes from the order of opening and
// not from type names or registration.
TEST_F(SaveFileTest, QuitSavesEveryOpenedRecordInOpeningOrder) {
    for (bool audioFirst : {true, false}) {
        SCOPED_TRACE(audioFirst);
        engine::World::Reset();
        device().logType = LogType::Info;
        fs::remove(audioFile());
        fs::remove(loaderFile());
        if (audioFirst) {
            AudioData::instance();
            LoaderData::instance();
        } else {
            LoaderData::instance();
            AudioData::instance();
        }
        // These reads come after both records are open, so they change values without adding
        // entries to the delegate's list.
        AudioData::instance().enableMusic = false;
        LoaderData::instance().policy = true;
        log_.Clear();

        engine::World::ApplicationQuit();
        EXPECT_EQ(ReadText(audioFile()), R"({"enableMusic":false,"enableSound":true})");
        EXPECT_EQ(ReadText(loaderFile()), R"({"policy":true})");

        // Keeps just the lines for quit saves, in the order logged, and compares the whole list. A
        // missing, extra or swapped save therefore fails.
        std::vector<std::string> saved;
        for (const auto& line : log_.lines())
            if (line.text.starts_with("File saved, event OnApplicationQuit\n")) saved.push_back(line.text);
        const std::string audioLine = "File saved, event OnApplicationQuit\n" + audioFile().string();
        const std::string loaderLine = "File saved, event OnApplicationQuit\n" + loaderFile().string();
        const std::vector<std::string> expected =
            audioFirst ? std::vector<std::string>{audioLine, loaderLine} : std::vector<std::string>{loaderLine, audioLine};
        EXPECT_EQ(saved, expected);
        const auto& opened = engine::FindObjectOfType<FileDelegate>()->openedFiles;
        ASSERT_EQ(opened.size(), 2u);
        EXPECT_EQ(opened[0].path, (audioFirst ? audioFile() : loaderFile()).string());
    }
}

// Open makes a new object on each call, but a path is registered once, with the first object. The
// change to enableMusic in the first is saved; the change to enableSound in the second is lost at
// quit.
TEST_F(SaveFileTest, OnlyTheFirstRecordOpenedForAPathIsWrittenBack) {
    AudioData& first = AudioData::instance();
    const auto second = Tavo::File::Open<AudioData>("");
    EXPECT_NE(second.get(), &first);
    EXPECT_EQ(engine::FindObjectOfType<FileDelegate>()->openedFiles.size(), 1u);

    first.enableMusic = false;
    second->enableSound = false;
    engine::World::ApplicationQuit();
    EXPECT_EQ(ReadText(audioFile()), R"({"enableMusic":false,"enableSound":true})");
    EXPECT_EQ(log_.Count("File saved, event OnApplicationQuit"), 1u);
}

// Save writes without waiting for a quit or pause event. Delete takes the full path, not a type or
// a bare file name.
TEST_F(SaveFileTest, ExplicitSaveWritesTheRecordNow) {
    LoaderData::instance().policy = true;
    LoaderData::Save();
    EXPECT_EQ(ReadText(loaderFile()), R"({"policy":true})");
    Tavo::File::Delete(loaderFile().string());
    EXPECT_FALSE(fs::exists(loaderFile()));
}

// The new contents are written in full to a temporary file and only then take the place of the old
// one. A failure in between must leave the old bytes untouched and no temporary behind.
TEST_F(SaveFileTest, InterruptedSaveLeavesThePreviousFileReadable) {
    for (bool encrypt : {false, true}) {
        SCOPED_TRACE(encrypt);
        engine::World::Reset();
        device().encrypt = encrypt;
        fs::remove(loaderFile());
        LoaderData::instance();
        const auto before = ReadBytes(loaderFile());

        bool hookRan = false;
        // The hook runs when the temporary exists and the target has not been replaced yet. It
        // must be in the same folder as the target. The throw stands for a failure at that moment;
        // Save catches it and logs its text, so it does not reach the test.
        Tavo::File::SetBeforeReplaceHookForTests([&](const fs::path& temporary) {
            hookRan = true;
            EXPECT_EQ(temporary.parent_path(), dir_);
            EXPECT_TRUE(fs::exists(temporary));
            throw std::runtime_error("power cut");
        });
        LoaderData::instance().policy = true;
        LoaderData::Save();
        // The lambda refers to hookRan, which ends with this round of the loop, so it must be gone
        // before another save can call it.
        Tavo::File::SetBeforeReplaceHookForTests(nullptr);

        EXPECT_TRUE(hookRan);
        EXPECT_EQ(ReadBytes(loaderFile()), before);
        EXPECT_EQ(Listing(dir_), std::vector<std::string>{"(Loader+Data).qv"});  // the temporary is gone
        EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "power cut"));

        // The next run still reads the old record.
        engine::World::Reset();
        device().encrypt = encrypt;
        log_.Clear();
        EXPECT_FALSE(LoaderData::instance().policy);
        EXPECT_FALSE(log_.Contains(engine::LogLevel::Error, "Can't deserialize"));
    }
}

// The log flags silence ordinary messages, but a failed open or save is reported even with no flag
// set. The caller still gets a usable record with default values.
TEST_F(SaveFileTest, WorkerFailuresAreLoggedWhateverTheLogFlags) {
    device().logType = LogType{0};
    // The data folder is a plain file: nothing can be created in it.
    const fs::path blocker = dir_ / "blocker";
    WriteText(blocker, "x");
    engine::Application::SetPersistentDataPath(blocker);

    const auto record = Tavo::File::Open<AudioData>("");
    EXPECT_TRUE(record->enableMusic);  // the default, as far as it got
    // The path is filled in only by a successful open. An empty one goes with the empty delegate
    // list below: this record will not be written at quit.
    EXPECT_TRUE(record->path().empty());
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Can't open file.\n" + (blocker / "(Tavo.Audio+Data).qv").string()));
    EXPECT_TRUE(engine::FindObjectOfType<FileDelegate>()->openedFiles.empty());
    EXPECT_FALSE(log_.Contains("File Openned."));

    // A save that cannot be written is reported too.
    engine::Application::SetPersistentDataPath(dir_);
    AudioData& audio = AudioData::instance();
    // The delegate saves to the path that the record holds at that time. Pointing it below a plain
    // file after a good open makes the save fail, while the opening had no trouble.
    audio.setPath((blocker / "inside").string());
    log_.Clear();
    engine::World::ApplicationQuit();
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Can't save file.\n" + (blocker / "inside").string()));
}

// Bad settings say nothing about the file, so it must not be treated as corrupt. Replacing or
// moving it would cost the user a record that good settings can still read.
TEST_F(SaveFileTest, UnusableCipherSettingsAreReportedAndLeaveFilesAlone) {
    device().encrypt = true;
    AudioData::instance().enableMusic = false;
    engine::World::ApplicationQuit();
    const auto good = ReadBytes(audioFile());

    // The two values are 15 and 17 characters long, and both lengths are refused.
    for (const std::string viKey : {"100011110001000", "10001111000100001"}) {
        SCOPED_TRACE(viKey);
        engine::World::Reset();
        device().encrypt = true;
        device().viKey = viKey;
        log_.Clear();
        const auto record = Tavo::File::Open<AudioData>("");
        // The good file stores enableMusic as false, so true here means that the record was not
        // read from it. The byte comparison below shows that this default was not written over it
        // either.
        EXPECT_TRUE(record->enableMusic);  // the default
        EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Can't open file."));
        EXPECT_EQ(ReadBytes(audioFile()), good);
        EXPECT_FALSE(fs::exists(file("(Tavo.Audio+Data).qv.corrupt-1")));
    }

    // A record opened with good settings, saved after the IV went bad: reported, file kept.
    engine::World::Reset();
    device().encrypt = true;
    AudioData::instance().enableSound = false;
    // Settings are used again at save time, so a change after opening counts. The new enableSound
    // value is lost, but the file keeps its last good contents.
    device().viKey = "short";
    log_.Clear();
    engine::World::ApplicationQuit();
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Can't save file."));
    EXPECT_EQ(ReadBytes(audioFile()), good);
}

TEST_F(SaveFileTest, LogLinesFollowTheLogTypeFlags) {
    struct Case {
        int32_t logType;
        bool info;
        bool error;
    };
    // Bit 1 stands for info lines and bit 2 for errors, so 0 to 3 covers each combination.
    for (const Case& c : std::vector<Case>{{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}}) {
        SCOPED_TRACE(c.logType);
        engine::World::Reset();
        device().logType = static_cast<LogType>(c.logType);
        device().encrypt = true;
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
        // Not valid in encrypted mode, so each round meets one unreadable file. LoaderData has
        // none, which adds an ordinary opening to the same round.
        WriteText(audioFile(), "garbage");
        log_.Clear();

        AudioData::instance();
        LoaderData::instance();
        engine::World::ApplicationQuit();

        EXPECT_EQ(log_.Contains(engine::LogLevel::Error, "Can't deserialize, file format not found."), c.error);
        // Two openings are logged when info is on: AudioData, after its default has replaced the
        // bad file, and LoaderData. Both are then saved at quit, which gives two again.
        EXPECT_EQ(log_.Count(engine::LogLevel::Info, "File Openned.\n"), c.info ? 2u : 0u);
        EXPECT_EQ(log_.Count(engine::LogLevel::Info, "File saved, event OnApplicationQuit\n"), c.info ? 2u : 0u);
        // Where the bad file went is always told; the secrets never are.
        EXPECT_TRUE(log_.Contains("(Tavo.Audio+Data).qv.corrupt-1"));
        for (const auto& line : log_.lines())
            for (const std::string& secret : {device().passwordHash, device().saltKey, device().viKey})
                EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    }
}

// Handlers run in the order they were added, and adding one returns the id needed to remove it.
// Pause handlers run on resuming too and tell the two apart by their argument.
TEST_F(SaveFileTest, HandlersRunInOrderAndCanBeRemoved) {
    FileDelegate* delegate = FileDelegate::instance();
    std::vector<std::string> calls;
    const int a = delegate->AddQuitHandler([&] { calls.push_back("a"); });
    delegate->AddQuitHandler([&] { calls.push_back("b"); });
    const int p = delegate->AddPauseHandler([&](bool s) { calls.push_back(s ? "paused" : "resumed"); });
    engine::World::ApplicationPause(true);
    engine::World::ApplicationPause(false);
    engine::World::ApplicationQuit();
    EXPECT_EQ(calls, (std::vector<std::string>{"paused", "resumed", "a", "b"}));

    calls.clear();
    delegate->RemoveQuitHandler(a);
    delegate->RemovePauseHandler(p);
    engine::World::ApplicationPause(true);
    engine::World::ApplicationQuit();
    // With both removed, the pause calls nothing and the quit still reaches "b": taking out the
    // first handler does not disturb the next one.
    EXPECT_EQ(calls, std::vector<std::string>{"b"});
}

TEST_F(SaveFileTest, DelegateIsRecreatedAfterItsObjectIsDestroyed) {
    FileDelegate* first = FileDelegate::instance();
    EXPECT_EQ(FileDelegate::instance(), first);
    engine::Destroy(first->gameObject());
    // Destroy only marks the object; it goes away in this step. Init then has to find no delegate
    // and make a new one. The new pointer is not compared with the old, as freed memory may be
    // handed out again.
    Step();
    log_.Clear();
    FileDelegate::Init();
    FileDelegate* second = FileDelegate::instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->gameObject()->name(), "----------FileDelegate----------");
    EXPECT_EQ(log_.Count("Initialized."), 1u);
}

// Compares the serialized text of both, so the asset file and the defaults in the code can't drift
// apart unnoticed in any serialized field.
TEST_F(SaveFileTest, ShippedDeviceAssetHoldsTheCodeDefaults) {
    engine::World::Reset();  // drop the fixture's changes to the loaded asset
    const Device defaults;
    Device* shipped = engine::Resources::Load<Device>("Device");
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(engine::JsonUtility::ToJson(*shipped), engine::JsonUtility::ToJson(defaults));
    EXPECT_EQ(shipped->name(), "Device");
}

TEST_F(SaveFileTest, MissingDeviceAssetFallsBackToTheCodeDefaults) {
    engine::World::Reset();
    // A folder that does not exist, so the load of the device asset has to fail. Opening a record
    // must still work with the built-in defaults.
    engine::Resources::SetRoot(dir_ / "no_resources");
    Device* device = Device::instance();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(engine::JsonUtility::ToJson(*device), engine::JsonUtility::ToJson(Device{}));
    const auto record = Tavo::File::Open<LoaderData>("");
    EXPECT_EQ(ReadText(loaderFile()), R"({"policy":false})");
}

TEST_F(SaveFileTest, MissingDeviceAssetIsReportedOnceAndReplacedWhenItAppears) {
    engine::World::Reset();
    const fs::path resources = dir_ / "late_resources";
    fs::create_directories(resources);
    engine::Resources::SetRoot(resources);
    log_.Clear();
    Device* stand_in = Device::instance();
    EXPECT_EQ(Device::instance(), stand_in);  // one stand-in for the run
    EXPECT_EQ(stand_in->name(), "Device");
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "\"Device\" not found"), 1u);

    // The load is tried again on every read, so an asset that turns up is used from then on.
    WriteText(resources / "Device.json", R"({"fileType":".sav"})");
    Device* loaded = Device::instance();
    EXPECT_NE(loaded, stand_in);
    EXPECT_EQ(loaded->fileType, ".sav");
    EXPECT_EQ(Tavo::ScriptableSingleton<Device>::instance(), loaded);
}

}  // namespace
