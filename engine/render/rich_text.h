#pragma once
// Rich text: labels carry inline tags that change the style of what follows.
//
//   <b>..</b>  <i>..</i>  <size=N>..</size> (N in pixels, > 0)  <color=#rgb|#rrggbb|#rrggbbaa|name>..</color>
//
// Tag names are case-insensitive and a value may be quoted. A tag that is not one of these, has a
// bad value, or closes something that is not the innermost open tag is kept as literal text, so a
// stray '<' in a player's name never swallows text. Tags still open at the end apply to the end.
// A tag colour replaces the base colour's rgb; its alpha is multiplied by the base alpha, so a
// fading label fades its coloured words too.
//
// Layout turns runs into positioned pieces in y-down pixels: hard line breaks at '\n', optional
// greedy word wrap at spaces (a word wider than the box overflows on a line of its own), lines
// aligned in a box. Mixed sizes on one line share a baseline.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace engine {

struct FontStyle {
    float sizePx = 16;
    bool bold = false;
    bool italic = false;
};
constexpr bool operator==(const FontStyle& a, const FontStyle& b) {
    return a.sizePx == b.sizePx && a.bold == b.bold && a.italic == b.italic;
}

struct TextRun {
    std::string text;  // UTF-8, tags removed, may hold '\n'
    FontStyle font;
    Color color;
};

// Splits tagged text into runs of one style each. Adjacent runs of equal style are merged and
// empty runs dropped.
std::vector<TextRun> ParseRichText(std::string_view text, const FontStyle& baseFont, Color baseColor);
// The text as it shows, tags removed (what ParseRichText's runs spell together).
std::string StripRichText(std::string_view text);

// Vertical font metrics in pixels. ascent: top of the line box to the baseline; descent: baseline
// to the bottom (positive); lineSkip: baseline to baseline.
struct FontMetrics {
    float ascent = 0;
    float descent = 0;
    float lineSkip = 0;
};

// What layout needs from a font backend.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Advance width and line-box height of one line of plain text (no '\n').
    virtual Vector2 MeasureRun(std::string_view utf8, const FontStyle& font) const = 0;
    virtual FontMetrics Metrics(const FontStyle& font) const = 0;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextLayoutOptions {
    HAlign horizontal = HAlign::Left;
    VAlign vertical = VAlign::Top;
    bool wrap = false;          // word wrap at the box's width (when it is > 0)
    float lineSpacing = 1.0f;   // multiplies each line's line skip
    FontStyle emptyLineFont;    // the metrics of a line with no text
};

struct PlacedRun {
    std::string text;  // one line's piece, no '\n'
    FontStyle font;
    Color color;
    Vector2 topLeft;   // of the run's line box (y-down pixels)
    float width = 0;
};

struct TextLayout {
    std::vector<PlacedRun> runs;
    Vector2 size;        // of the whole block: widest line, sum of line heights
    int lineCount = 0;
};

TextLayout LayoutText(const std::vector<TextRun>& runs, const TextMeasurer& measurer, Rect box,
                      const TextLayoutOptions& options);

}  // namespace engine
