/*
 * Checks how rich text tags are stripped or turned into terminal codes, and where a logged line
 * goes: to sinks, captures, standard error and a file. Most of the logging tests hold a
 * LogCapture, which records lines and keeps them off standard error. Those that look at standard
 * error point its descriptor at a temporary file instead. Sinks, the log file and the standard
 * error switch belong to the whole process, so a change left in place carries over to later tests.
 */
#include "engine/log/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using engine::LogCapture;
using engine::LogLevel;
namespace Log = engine::Log;

// Binary mode keeps the bytes as written; a file that can't be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct RichCase {
    const char* input;
    const char* stripped;
    const char* ansi;
};

class RichTextTest : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTest, StripsAndConverts) {
    const RichCase& c = GetParam();
    EXPECT_EQ(Log::StripRichText(c.input), c.stripped);
    EXPECT_EQ(Log::RichTextToAnsi(c.input), c.ansi);
}

// Colours become 24-bit codes: #f80 doubles each digit to ff, 88, 00, hence 255;136;0, and the
// alpha pair of an eight-digit colour is dropped. Code 39 restores the default foreground, 22 and
// 23 end bold and italic, and 0 resets everything at once.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextTest,
    ::testing::Values(
        RichCase{"plain text", "plain text", "plain text"},
        RichCase{"<color=#0092cc>sent</color>", "sent", "\x1b[38;2;0;146;204msent\x1b[39m"},
        RichCase{"<color=#779933>got</color> done", "got done", "\x1b[38;2;119;153;51mgot\x1b[39m done"},
        RichCase{"<color=#f80>x</color>", "x", "\x1b[38;2;255;136;0mx\x1b[39m"},
        RichCase{"<color=#FF000080>x</color>", "x", "\x1b[38;2;255;0;0mx\x1b[39m"},
        RichCase{"<color=red>a</color>", "a", "\x1b[38;2;255;0;0ma\x1b[39m"},
        RichCase{"<color=orange>a</color><color=yellow>b</color>", "ab",
                 "\x1b[38;2;255;165;0ma\x1b[39m\x1b[38;2;255;255;0mb\x1b[39m"},
        RichCase{"<COLOR=Cyan>a</Color>", "a", "\x1b[38;2;0;255;255ma\x1b[39m"},
        RichCase{"<color=\"#000\">a</color>", "a", "\x1b[38;2;0;0;0ma\x1b[39m"},
        // Nested colours: closing the inner one brings back the outer.
        RichCase{"<color=red>a<color=blue>b</color>c</color>", "abc",
                 "\x1b[38;2;255;0;0ma\x1b[38;2;0;0;255mb\x1b[38;2;255;0;0mc\x1b[39m"},
        RichCase{"<b>bold</b> <i>it</i>", "bold it", "\x1b[1mbold\x1b[22m \x1b[3mit\x1b[23m"},
        // An unreadable colour is still a tag (stripped) but changes nothing.
        RichCase{"<color=#12>a</color>", "a", "a\x1b[39m"},
        // Unclosed tags reset at the end of the line.
        RichCase{"<b><color=green>open", "open", "\x1b[1m\x1b[38;2;0;128;0mopen\x1b[0m"},
        // Not our tags: left alone.
        RichCase{"a < b > c", "a < b > c", "a < b > c"},
        RichCase{"<size=3>x</size>", "<size=3>x</size>", "<size=3>x</size>"},
        RichCase{"<color=a b>x", "<color=a b>x", "<color=a b>x"},
        RichCase{"<color=>x", "<color=>x", "<color=>x"},
        RichCase{"trailing <", "trailing <", "trailing <"},
        RichCase{"<<b>x</b>", "<x", "<\x1b[1mx\x1b[22m"}));

TEST(Log, SinksGetTaggedTextAndLevelInOrder) {
    LogCapture silence;
    std::vector<std::pair<LogLevel, std::string>> seen;
    const int id = Log::AddSink([&](LogLevel l, const std::string& t) { seen.emplace_back(l, t); });
    Log::Info("<color=#0092cc>one</color>");
    Log::Warning("two");
    Log::Error("three");
    Log::RemoveSink(id);
    Log::Info("after removal");
    ASSERT_EQ(seen.size(), 3u);
    // Sinks get the tags unstripped, so each output can treat them its own way.
    EXPECT_EQ(seen[0], std::make_pair(LogLevel::Info, std::string("<color=#0092cc>one</color>")));
    EXPECT_EQ(seen[1], std::make_pair(LogLevel::Warning, std::string("two")));
    EXPECT_EQ(seen[2], std::make_pair(LogLevel::Error, std::string("three")));
}

TEST(Log, CaptureRecordsCountsAndClears) {
    LogCapture capture;
    Log::Info("alpha beta");
    Log::Error("beta gamma");
    Log::Warning("delta");
    EXPECT_TRUE(capture.Contains("gamma"));
    EXPECT_FALSE(capture.Contains("omega"));
    // "beta" occurs in the Info and the Error line, giving 2; the level filter leaves 1.
    EXPECT_EQ(capture.Count("beta"), 2u);
    EXPECT_EQ(capture.Count(LogLevel::Error, "beta"), 1u);
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "delta"));
    ASSERT_EQ(capture.lines().size(), 3u);
    EXPECT_EQ(capture.lines()[2].level, LogLevel::Warning);
    capture.Clear();
    EXPECT_TRUE(capture.lines().empty());
    Log::Info("again");
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(Log, NestedCapturesBothRecordAndOuterOutlivesInner) {
    LogCapture outer;
    {
        LogCapture inner;
        Log::Info("inside");
        EXPECT_TRUE(inner.Contains("inside"));
    }
    Log::Info("outside");
    EXPECT_TRUE(outer.Contains("inside"));
    EXPECT_TRUE(outer.Contains("outside"));
}

// Redirects standard error into a file for the life of the object.
class StderrToFile {
public:
    explicit StderrToFile(const std::filesystem::path& p) : path_(p) {
        // Flushed first so that text already buffered still goes to the old target. saved_ holds
        // that target for the destructor, and f can be closed at once because dup2 gave stderr its
        // own descriptor for the file.
        std::fflush(stderr);
        saved_ = dup(fileno(stderr));
        std::FILE* f = std::fopen(p.c_str(), "w");
        dup2(fileno(f), fileno(stderr));
        std::fclose(f);
    }
    ~StderrToFile() {
        // Flushing before the switch back keeps late output in the file.
        std::fflush(stderr);
        dup2(saved_, fileno(stderr));
        close(saved_);
    }
    std::string Text() {
        std::fflush(stderr);
        return ReadFile(path_);
    }

private:
    std::filesystem::path path_;
    int saved_;
};

TEST(Log, StderrStripsTagsWhenNotTerminalAndCaptureSilencesIt) {
    const auto path = std::filesystem::temp_directory_path() / ("log_stderr_" + std::to_string(getpid()));
    std::string text;
    {
        // No capture is held at this point, since that would silence standard error. The target is
        // a file and not a terminal, so tags are stripped rather than turned into colour codes.
        StderrToFile redirect(path);
        Log::Info("<color=red>hello</color> <b>world</b>");
        Log::Error("bad thing");
        {
            LogCapture capture;
            Log::Info("quiet while captured");
        }
        Log::SetStderrEnabled(false);
        Log::Info("stderr disabled");
        Log::SetStderrEnabled(true);
        Log::Warning("back");
        text = redirect.Text();
    }
    std::filesystem::remove(path);
    EXPECT_EQ(text, "hello world\nError: bad thing\nWarning: back\n");
}

TEST(Log, FileSinkAppendsStrippedLines) {
    LogCapture silence;
    const auto path = std::filesystem::temp_directory_path() / ("log_file_" + std::to_string(getpid()) + ".txt");
    // The log appends, so a file left by an earlier run would spoil the comparison.
    std::filesystem::remove(path);
    Log::SetFile(path);
    Log::Info("<color=#0092cc>first</color>");
    Log::SetFile({});
    Log::Info("not in the file");
    // Reopening the same path must keep "first"; the empty path in between only stops the writing.
    Log::SetFile(path);
    Log::Warning("<i>second</i>");
    Log::SetFile({});
    EXPECT_EQ(ReadFile(path), "first\nWarning: second\n");
    std::filesystem::remove(path);
}

TEST(Log, FileThatCannotBeOpenedIsReported) {
    // The parent directories don't exist, so opening fails; the complaint goes to standard error
    // and logging there goes on.
    const auto path = std::filesystem::temp_directory_path() / "no_such_dir_for_log" / "x" / "log.txt";
    const auto errPath = std::filesystem::temp_directory_path() / ("log_err_" + std::to_string(getpid()));
    std::string text;
    {
        StderrToFile redirect(errPath);
        Log::SetFile(path);
        Log::Info("still logged");
        text = redirect.Text();
    }
    std::filesystem::remove(errPath);
    EXPECT_NE(text.find("cannot open the log file"), std::string::npos) << text;
    EXPECT_NE(text.find("still logged"), std::string::npos) << text;
}

TEST(Log, SinkThatLogsOrRemovesItselfDoesNotLoop) {
    LogCapture capture;
    int calls = 0;
    int id = 0;
    // id is captured by reference because AddSink returns it only after the lambda exists. The
    // line logged inside reaches neither this sink, which would loop, nor the capture, and the
    // sink removes itself while it is being called.
    id = Log::AddSink([&](LogLevel, const std::string& t) {
        ++calls;
        Log::Info("from inside a sink: " + t);  // goes to stderr only
        Log::RemoveSink(id);
    });
    Log::Info("trigger");
    Log::Info("second");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(capture.Count("from inside a sink"), 0u);
    EXPECT_EQ(capture.Count("second"), 1u);
}

TEST(Log, ManyThreadsLogWholeLinesInPerThreadOrder) {
    LogCapture capture;
    constexpr int kThreads = 6;
    constexpr int kLines = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) Log::Info("t" + std::to_string(t) + " " + std::to_string(i));
        });
    for (auto& th : threads) th.join();
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
    // Threads may interleave freely, so order is checked per thread: next[t] is the number due
    // from thread t. "t3 17" splits at index 2 into t = 3 and i = 17, and passes only if next[3]
    // is 17. With 6 threads of 300 lines, 1800 lines are checked.
    std::vector<int> next(kThreads, 0);
    for (const auto& l : lines) {
        const auto space = l.text.find(' ');
        const int t = std::stoi(l.text.substr(1, space - 1));
        const int i = std::stoi(l.text.substr(space + 1));
        ASSERT_EQ(i, next[t]) << l.text;
        ++next[t];
    }
}

}  // namespace
