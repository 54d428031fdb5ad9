/*
 * Sends log lines to stderr, an optional file and any added sinks, and renders or strips the
 * rich-text tags in them. Write is the common path: under one lock it passes the text to
 * WriteStderr and WriteFile, which both use RenderRichText, and then to the sinks with its tags
 * still in place. The shared state sits in one LogState, and a per-thread flag marks lines logged
 * from inside a sink. LogCapture is itself a sink that collects lines and mutes stderr while it
 * lives, though the file is still written.
 */
#include "engine/log/log.h"

#include "engine/math/color.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace engine {

namespace {

// ---- colours of the colour tag ----------------------------------------------------------

struct Rgb {
    int r = 0, g = 0, b = 0;
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts matter too: std::tolower is undefined for a negative char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The tag's colour, read like any other colour of the engine (alpha ignored: a terminal has none).
std::optional<Rgb> ParseTagColor(std::string_view s) {
    Color c;
    if (!ParseHtmlColor(s, c)) return std::nullopt;
    Color32 b(c);
    return Rgb{b.r, b.g, b.b};
}

// ---- rich-text tags -----------------------------------------------------------------------

struct Tag {
    enum Kind { ColorOpen, ColorClose, BoldOpen, BoldClose, ItalicOpen, ItalicClose } kind;
    std::optional<Rgb> color;  // ColorOpen only; empty for a colour we cannot read
    std::size_t length;        // characters from '<' to '>' inclusive
};

bool IsColorValueChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '#'; }

// A tag starting at text[pos] == '<', or nothing when the text there is not one of our tags
// (such text is shown as it is).
std::optional<Tag> ParseTagAt(std::string_view text, std::size_t pos) {
    // The tag ends at the nearest '>'. In "a < b <b>" the first '<' yields " b <b", which matches
    // nothing, so the caller shows that '<' and still finds the real tag further on.
    const std::size_t close = text.find('>', pos + 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view inner = text.substr(pos + 1, close - pos - 1);
    const std::size_t length = close - pos + 1;
    if (EqualsNoCase(inner, "b")) return Tag{Tag::BoldOpen, std::nullopt, length};
    if (EqualsNoCase(inner, "/b")) return Tag{Tag::BoldClose, std::nullopt, length};
    if (EqualsNoCase(inner, "i")) return Tag{Tag::ItalicOpen, std::nullopt, length};
    if (EqualsNoCase(inner, "/i")) return Tag{Tag::ItalicClose, std::nullopt, length};
    if (EqualsNoCase(inner, "/color")) return Tag{Tag::ColorClose, std::nullopt, length};
    constexpr std::string_view kColor = "color=";
    if (inner.size() > kColor.size() && EqualsNoCase(inner.substr(0, kColor.size()), kColor)) {
        std::string_view value = inner.substr(kColor.size());
        // Quotes are dropped only as a matching pair, so "red" in either kind of quotes reads as
        // red. The size test keeps a lone quote from counting as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // A value with other characters makes the whole thing plain text, while a well-formed
        // value that names no readable colour is still a tag, with an empty colour, and disappears
        // from the output.
        if (value.empty() || !std::all_of(value.begin(), value.end(), IsColorValueChar)) return std::nullopt;
        return Tag{Tag::ColorOpen, ParseTagColor(value), length};
    }
    return std::nullopt;
}

std::string AnsiColor(const std::optional<Rgb>& c) {
    // Code 39 restores the terminal's default text colour and leaves bold and italic as they are.
    if (!c) return "\x1b[39m";
    return "\x1b[38;2;" + std::to_string(c->r) + ";" + std::to_string(c->g) + ";" + std::to_string(c->b) + "m";
}

std::string RenderRichText(std::string_view text, bool ansi) {
    std::string out;
    out.reserve(text.size() + 16);
    // Unreadable colours get an entry too, so that their closing tag pops their own entry and not
    // the colour around them.
    std::vector<std::optional<Rgb>> colors;  // one entry per open colour tag
    int bold = 0;
    int italic = 0;
    // The innermost readable colour still open, or none, which AnsiColor turns into the default.
    auto currentColor = [&]() -> std::optional<Rgb> {
        for (auto it = colors.rbegin(); it != colors.rend(); ++it)
            if (*it) return *it;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < text.size();) {
        std::optional<Tag> tag;
        if (text[i] == '<') tag = ParseTagAt(text, i);
        if (!tag) {
            // Moves on by a single character, so a tag that starts inside the rejected text is
            // still seen.
            out += text[i++];
            continue;
        }
        i += tag->length;
        // Without colour codes a recognised tag is simply dropped, whether or not it has a
        // partner.
        if (!ansi) continue;
        switch (tag->kind) {
        case Tag::ColorOpen:
            colors.push_back(tag->color);
            if (tag->color) out += AnsiColor(tag->color);
            break;
        case Tag::ColorClose:
            // A closing tag with nothing open pops nothing.
            if (!colors.empty()) colors.pop_back();
            out += AnsiColor(currentColor());
            break;
        case Tag::BoldOpen:
            // Only the outermost pair writes codes: in "<b>x<b>y</b>z</b>" the z stays bold, as
            // the count falls from 2 to 1 at the first closing tag.
            if (bold++ == 0) out += "\x1b[1m";
            break;
        case Tag::BoldClose:
            if (bold > 0 && --bold == 0) out += "\x1b[22m";
            break;
        case Tag::ItalicOpen:
            if (italic++ == 0) out += "\x1b[3m";
            break;
        case Tag::ItalicClose:
            if (italic > 0 && --italic == 0) out += "\x1b[23m";
            break;
        }
    }
    // A line never leaks its colour into the next one.
    if (ansi && (!colors.empty() || bold > 0 || italic > 0)) out += "\x1b[0m";
    return out;
}

// ---- sinks --------------------------------------------------------------------------------

struct SinkEntry {
    int id;
    Log::Sink sink;
    // Set by RemoveSink. Entries are shared pointers, so a Write walking its copied list sees the
    // mark as well.
    bool removed = false;
};

struct LogState {
    // Recursive because sinks run with the lock held and may call Write, AddSink or RemoveSink on
    // the same thread, which would deadlock on a plain mutex.
    std::recursive_mutex mutex;
    std::vector<std::shared_ptr<SinkEntry>> sinks;
    int nextId = 1;
    bool stderrEnabled = true;
    // A count rather than a flag, so stderr stays muted until the last of several overlapping
    // captures ends.
    int silenced = 0;  // live LogCaptures
    std::FILE* file = nullptr;
};

LogState& State() {
    // Built on first use, so code that logs during static initialisation finds it ready.
    static LogState state;
    return state;
}

thread_local bool insideSink = false;

std::string_view Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Warning: return "Warning: ";
    case LogLevel::Error: return "Error: ";
    case LogLevel::Info: break;
    }
    return "";
}

// NO_COLOR counts as soon as it is set, whatever its value.
bool StderrWantsColor() {
    // Asked per line: stderr may be redirected while the program runs.
    return isatty(fileno(stderr)) == 1 && std::getenv("NO_COLOR") == nullptr;
}

void WriteStderr(LogState& s, LogLevel level, std::string_view text) {
    if (!s.stderrEnabled || s.silenced > 0) return;
    std::string line;
    if (StderrWantsColor()) {
        if (level == LogLevel::Warning) line = "\x1b[33mWarning:\x1b[39m ";
        if (level == LogLevel::Error) line = "\x1b[31mError:\x1b[39m ";
        line += RenderRichText(text, true);
    } else {
        line = Prefix(level);
        line += RenderRichText(text, false);
    }
    line += '\n';
    // The line, newline included, goes out in one call, so other threads writing to stderr cannot
    // split it.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void WriteFile(LogState& s, LogLevel level, std::string_view text) {
    if (!s.file) return;
    std::string line(Prefix(level));
    line += RenderRichText(text, false);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), s.file);
    std::fflush(s.file);  // a crash keeps every line written before it
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // A line logged by a sink goes to stderr alone. Passing it to the sinks again could recurse
    // without end.
    if (insideSink) {
        WriteStderr(s, level, text);
        return;
    }
    // A copy of its own, so the text holds even if a sink changes the memory the caller's view
    // points to.
    const std::string owned(text);
    WriteStderr(s, level, owned);
    WriteFile(s, level, owned);
    // A sink may add or remove sinks; walk a copy and skip the ones removed meanwhile.
    const auto sinks = s.sinks;
    // Cleared by a destructor, so the flag is reset even when a sink throws.
    struct InsideSink {
        InsideSink() { insideSink = true; }
        ~InsideSink() { insideSink = false; }
    } inside;
    // The lock is still held, so sinks get lines one at a time and in the order written, and a
    // slow sink holds up other threads that log.
    for (const auto& entry : sinks)
        if (!entry->removed) entry->sink(level, owned);
}

void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

int AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    const int id = s.nextId++;
    s.sinks.push_back(std::make_shared<SinkEntry>(SinkEntry{id, std::move(sink)}));
    return id;
}

// Sinks run under this same lock, so once this returns to another thread the sink is not running
// and will not be called again. An unknown id is ignored.
void RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    auto it = std::find_if(s.sinks.begin(), s.sinks.end(), [id](const auto& e) { return e->id == id; });
    if (it == s.sinks.end()) return;
    (*it)->removed = true;
    s.sinks.erase(it);
}

void SetStderrEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrEnabled = enabled;
}

void SetFile(const std::filesystem::path& file) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The old file is closed before the new one is tried, so a failed open leaves no log file at
    // all. An empty path just ends file logging.
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (file.empty()) return;
    s.file = std::fopen(file.c_str(), "a");
    if (!s.file) WriteStderr(s, LogLevel::Error, "Log: cannot open the log file '" + file.string() + "'");
}

std::string StripRichText(std::string_view text) { return RenderRichText(text, false); }
std::string RichTextToAnsi(std::string_view text) { return RenderRichText(text, true); }

}  // namespace Log

// Lines are stored with their tags, so searches must allow for them. The sink takes mutex_ while
// the log's lock is held; code holding mutex_ must therefore not log, or two threads could block
// each other.
LogCapture::LogCapture() {
    sinkId_ = Log::AddSink([this](LogLevel level, const std::string& text) {
        std::lock_guard lock(mutex_);
        lines_.push_back({level, text});
    });
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    ++s.silenced;
}

LogCapture::~LogCapture() {
    // Removed first: the sink writes to lines_ through this object, so it must be out of use
    // before the members are destroyed.
    Log::RemoveSink(sinkId_);
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    --s.silenced;
}

std::vector<LogCapture::Line> LogCapture::lines() const {
    // Returns a copy, which the caller can walk while other threads go on logging.
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::Contains(std::string_view substring) const { return Count(substring) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view substring) const { return Count(level, substring) > 0; }

// Counts lines, not occurrences: a line holding the substring twice adds 1, and an empty substring
// matches every line.
std::size_t LogCapture::Count(std::string_view substring) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.text.find(substring) != std::string::npos;
    }));
}

std::size_t LogCapture::Count(LogLevel level, std::string_view substring) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
        // Level and text must match in the same line.
        return l.level == level && l.text.find(substring) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
