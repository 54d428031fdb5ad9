#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine log. Every line goes to every sink, in order, with its rich-text tags
// ("<color=#0092cc>", "<b>", "<i>" and their closing tags) left in the text. The built-in
// standard-error sink turns the tags into ANSI colours on a terminal and strips them otherwise;
// the optional file sink always strips them, so a log file stays readable.
//
// Thread-safe: worker threads log too. Sinks are called one line at a time under one lock, so
// lines never interleave and a sink removed by RemoveSink is never called after it returns.
// A sink must not block on another thread that logs. A line logged from inside a sink goes to
// standard error only (never back into the sinks), so a logging sink cannot loop.
namespace Log {

void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

using Sink = std::function<void(LogLevel, const std::string&)>;
// Returns an id for RemoveSink; ids are never reused within a run.
int AddSink(Sink sink);
void RemoveSink(int id);

void SetStderrEnabled(bool enabled);
// Appends every line to the file (tags stripped); an empty path closes it. A file that cannot be
// opened is reported on standard error and leaves no file sink.
void SetFile(const std::filesystem::path& file);

// The tag handling of the sinks, open for tools and tests. Unknown tags stay as they are.
std::string StripRichText(std::string_view text);
std::string RichTextToAnsi(std::string_view text);

}  // namespace Log

// Records every line logged while it is alive, and keeps standard error quiet meanwhile, so a
// test can check what was logged without cluttering its output.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const;
    bool Contains(std::string_view substring) const;
    bool Contains(LogLevel level, std::string_view substring) const;
    // The number of lines that contain the substring.
    std::size_t Count(std::string_view substring) const;
    std::size_t Count(LogLevel level, std::string_view substring) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    int sinkId_;
};

}  // namespace engine
