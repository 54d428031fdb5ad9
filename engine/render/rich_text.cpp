/*
 * Turns tagged text into styled runs, and runs into placed pieces of lines. Parser scans the text
 * once, keeping a stack of open tags whose top gives the current style. LayoutText then cuts the
 * runs into words and spaces, gathers them into lines, measures each line's height and finally
 * places everything inside the box. Its intermediate pieces point back at the caller's runs, but
 * the result holds copies and does not depend on them.
 */
#include "engine/render/rich_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace engine {

namespace {

enum class TagKind { Bold, Italic, Size, Color };

// Holds the complete style and not just the change, so closing a tag is a plain pop that uncovers
// the style before it.
struct Open {
    TagKind kind;
    FontStyle font;  // style in force after this tag
    Color color;
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: std::tolower is undefined for negative values, which UTF-8 bytes can be
    // where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Strips one matching pair of quotes. A lone quote or a mismatched pair stays and makes the value
// fail to parse later.
std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
        s = s.substr(1, s.size() - 2);
    }
    return s;
}

// Accepts \"24\" and \"24px\", but not \"24 px\", since the number must reach the end of what is
// left once the unit is gone. `out` is written only on success.
bool ParseSize(std::string_view s, float& out) {
    s = Unquote(s);
    if (s.size() > 2 && Lower(s.substr(s.size() - 2)) == "px") s.remove_suffix(2);
    float v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v <= 0) return false;
    out = v;
    return true;
}

struct Parser {
    FontStyle baseFont;
    Color baseColor;
    std::vector<Open> stack;
    std::vector<TextRun> runs;

    const FontStyle& font() const { return stack.empty() ? baseFont : stack.back().font; }
    Color color() const { return stack.empty() ? baseColor : stack.back().color; }

    void Emit(std::string_view text) {
        if (text.empty()) return;
        // Text on both sides of a tag pair that encloses nothing joins up again: \"a<b></b>b\"
        // gives the single run \"ab\".
        if (!runs.empty() && runs.back().font == font() && runs.back().color == color()) {
            runs.back().text.append(text);
            return;
        }
        runs.push_back({std::string(text), font(), color()});
    }

    // What the tag between '<' and '>' does; nothing when it is not a tag we honour here.
    struct Action {
        bool close = false;
        Open open{TagKind::Bold, {}, {}};
    };
    // Only decides and leaves the stack alone, because Run must first emit the preceding text in
    // the old style.
    std::optional<Action> Tag(std::string_view body) const {
        Action a;
        if (!body.empty() && body.front() == '/') {
            const std::string name = Lower(Trim(body.substr(1)));
            TagKind kind;
            if (name == "b") kind = TagKind::Bold;
            else if (name == "i") kind = TagKind::Italic;
            else if (name == "size") kind = TagKind::Size;
            else if (name == "color" || name == "colour") kind = TagKind::Color;
            else return std::nullopt;
            // In \"<b><i>x</b>\" the closing tag does not match the innermost <i>, so it stays as
            // text and both styles remain in force.
            if (stack.empty() || stack.back().kind != kind) return std::nullopt;
            a.close = true;
            return a;
        }
        const size_t eq = body.find('=');
        const bool hasValue = eq != std::string_view::npos;
        const std::string name = Lower(Trim(body.substr(0, eq)));
        const std::string_view value = hasValue ? body.substr(eq + 1) : std::string_view{};
        // Starting from the current style lets nested tags add up, such as bold inside a larger
        // size.
        a.open = {TagKind::Bold, font(), color()};
        if (name == "b" && !hasValue) {
            a.open.font.bold = true;
        } else if (name == "i" && !hasValue) {
            a.open.kind = TagKind::Italic;
            a.open.font.italic = true;
        } else if (name == "size" && hasValue) {
            a.open.kind = TagKind::Size;
            if (!ParseSize(value, a.open.font.sizePx)) return std::nullopt;
        } else if ((name == "color" || name == "colour") && hasValue) {
            a.open.kind = TagKind::Color;
            Color c;
            if (!ParseHtmlColor(Unquote(value), c)) return std::nullopt;
            // Multiplies by the base alpha, not the enclosing tag's, so nesting does not fade text
            // twice: with a base of 0.5, a tag alpha of 0.5 gives 0.25 at any depth.
            a.open.color = Color(c.r, c.g, c.b, c.a * baseColor.a);
        } else {
            return std::nullopt;
        }
        return a;
    }

    // literalStart marks the first character not yet emitted. A rejected tag leaves it where it
    // is, so the tag's characters go out with the text around them.
    void Run(std::string_view text) {
        size_t literalStart = 0;
        size_t i = 0;
        while (i < text.size()) {
            if (text[i] != '<') {
                ++i;
                continue;
            }
            const size_t close = text.find('>', i + 1);
            if (close == std::string_view::npos) break;
            // A '<' inside the candidate means the first one was literal.
            const size_t inner = text.find('<', i + 1);
            // With no further '<', inner is npos, which is greater than any position, so the test
            // fails as it should. In \"a<b<i>\" the scan moves on to \"<i>\".
            if (inner < close) {
                i = inner;
                continue;
            }
            if (const std::optional<Action> a = Tag(text.substr(i + 1, close - i - 1))) {
                Emit(text.substr(literalStart, i - literalStart));
                // The pop cannot hit an empty stack: Tag reports a close only when the innermost
                // open tag matches.
                if (a->close) stack.pop_back();
                else stack.push_back(a->open);
                literalStart = close + 1;
            }
            i = close + 1;
        }
        Emit(text.substr(literalStart));
    }
};

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const FontStyle& baseFont, Color baseColor) {
    Parser p{baseFont, baseColor, {}, {}};
    p.Run(text);
    // The move is needed because runs is a member; returning it by name alone would copy it.
    return std::move(p.runs);
}

std::string StripRichText(std::string_view text) {
    std::string out;
    // Any base style will do here, since which tags are recognised does not depend on it.
    for (const TextRun& r : ParseRichText(text, FontStyle{}, Color::white())) out += r.text;
    return out;
}

namespace {

// `run` points into the vector given to LayoutText, which must stay unchanged until the layout is
// done.
struct Piece {
    std::string text;
    const TextRun* run;
    float width;
    bool space;
};

struct Line {
    std::vector<Piece> pieces;
    float width = 0;
    bool wrapped = false;  // begun by word wrap, not by '\n'
};

// A run's text on one hard line, cut into words and runs of spaces.
void Tokenize(const TextRun& run, std::string_view text, const TextMeasurer& m, std::vector<Piece>& out) {
    // Only ' ' separates words; a tab or other white space counts as part of a word. \"a  b\"
    // becomes \"a\", two spaces as one piece, and \"b\".
    size_t i = 0;
    while (i < text.size()) {
        const bool space = text[i] == ' ';
        size_t j = i;
        while (j < text.size() && (text[j] == ' ') == space) ++j;
        const std::string_view part = text.substr(i, j - i);
        out.push_back({std::string(part), &run, m.MeasureRun(part, run.font).x, space});
        i = j;
    }
}

}  // namespace

TextLayout LayoutText(const std::vector<TextRun>& runs, const TextMeasurer& measurer, Rect box,
                      const TextLayoutOptions& options) {
    // Hard lines first: each a list of pieces.
    std::vector<std::vector<Piece>> hard(1);
    // A run without '\n' adds to the current hard line, so differently styled runs share it.
    // \"a\n\nb\" makes three lines, the middle one empty, and no runs at all still make one line.
    for (const TextRun& run : runs) {
        std::string_view rest = run.text;
        while (true) {
            const size_t nl = rest.find('\n');
            const std::string_view part = rest.substr(0, nl);
            if (!part.empty()) Tokenize(run, part, measurer, hard.back());
            if (nl == std::string_view::npos) break;
            hard.emplace_back();
            rest.remove_prefix(nl + 1);
        }
    }

    const bool wrap = options.wrap && box.width > 0;
    std::vector<Line> lines;
    for (std::vector<Piece>& pieces : hard) {
        lines.emplace_back();
        for (Piece& p : pieces) {
            Line& line = lines.back();
            // Only a word can cause a break, and never on an empty line, so an overlong word is
            // placed and not pushed on forever. In a box 100 wide, a line of 60 plus a space of 5
            // cannot take a word of 40; the line ends at width 60 and the word starts the next.
            if (wrap && !p.space && !line.pieces.empty() && line.width + p.width > box.width) {
                // Trailing spaces do not count toward the broken line's width.
                while (!line.pieces.empty() && line.pieces.back().space) {
                    line.width -= line.pieces.back().width;
                    line.pieces.pop_back();
                }
                lines.emplace_back();
                lines.back().wrapped = true;
            }
            // Fetched anew because adding a line may have reallocated the vector and left `line`
            // dangling.
            Line& target = lines.back();
            if (target.wrapped && target.pieces.empty() && p.space) continue;  // spaces that start a wrapped line
            target.width += p.width;
            target.pieces.push_back(std::move(p));
        }
    }

    struct LineBox {
        float ascent, height;
    };
    std::vector<LineBox> boxes;
    float totalHeight = 0, maxWidth = 0;
    for (const Line& line : lines) {
        FontMetrics lm = measurer.Metrics(options.emptyLineFont);
        if (!line.pieces.empty()) {
            // Clears the empty-line metrics so they cannot enlarge a line that has text.
            lm = {};
            for (const Piece& p : line.pieces) {
                const FontMetrics fm = measurer.Metrics(p.run->font);
                lm.ascent = std::max(lm.ascent, fm.ascent);
                lm.descent = std::max(lm.descent, fm.descent);
                lm.lineSkip = std::max(lm.lineSkip, fm.lineSkip);
            }
        }
        // The largest values may come from different runs. An ascent of 20, a descent of 5 and a
        // skip of 22 give 25, or 37.5 at a spacing of 1.5. The ascent is stored unscaled, so extra
        // spacing falls below the text.
        const float h = std::max(lm.lineSkip, lm.ascent + lm.descent) * options.lineSpacing;
        boxes.push_back({lm.ascent, h});
        totalHeight += h;
        maxWidth = std::max(maxWidth, line.width);
    }

    TextLayout out;
    out.size = {maxWidth, totalHeight};
    out.lineCount = static_cast<int>(lines.size());
    float y = box.y;
    // A block taller than its box gets a negative offset and spills out evenly: 140 in a box of
    // 100 starts 20 above it.
    if (options.vertical == VAlign::Middle) y += (box.height - totalHeight) * 0.5f;
    if (options.vertical == VAlign::Bottom) y += box.height - totalHeight;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float x = box.x;
        // Each line is aligned by its own width. Spaces dropped at a wrap do not count, but those
        // ending a hard line do.
        if (options.horizontal == HAlign::Center) x += (box.width - line.width) * 0.5f;
        if (options.horizontal == HAlign::Right) x += box.width - line.width;
        // The inner loop advances i, and its first test always holds because `run` comes from that
        // very piece, so every pass makes progress.
        for (size_t i = 0; i < line.pieces.size();) {
            // Adjacent pieces of one run draw as one piece.
            const TextRun* run = line.pieces[i].run;
            std::string text;
            float width = 0;
            for (; i < line.pieces.size() && line.pieces[i].run == run; ++i) {
                text += line.pieces[i].text;
                width += line.pieces[i].width;
            }
            const float runAscent = measurer.Metrics(run->font).ascent;
            // Lowers smaller text onto the shared baseline: on a line with ascent 30, a run with
            // ascent 12 starts 18 below the line's top.
            out.runs.push_back({std::move(text), run->font, run->color, {x, y + boxes[li].ascent - runAscent}, width});
            x += width;
        }
        y += boxes[li].height;
    }
    return out;
}

}  // namespace engine
