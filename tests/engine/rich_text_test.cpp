/*
 * Tests how text with style tags becomes styled runs, and how those runs are placed in a box. The
 * parser cases turn their runs into one string, so a whole result is compared at once. The layout
 * tests use a renderer with fixed character widths, which lets positions be worked out by hand
 * without a font. The last tests use a recording renderer to check what is drawn and under which
 * clip.
 */
#include "engine/render/rich_text.h"

#include <gtest/gtest.h>

#include "engine/render/canvas.h"

using namespace engine;

namespace {

// Writes a run as text, size with b or i for bold and italic, and colour as RGBA hex, for example
// [B|20b|FFFFFFFF]. The size is cut to a whole number, so 12.5 shows as 12.
std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs) {
        out += "[" + r.text + "|" + std::to_string(static_cast<int>(r.font.sizePx)) + (r.font.bold ? "b" : "") +
               (r.font.italic ? "i" : "") + "|" + ToHtmlStringRGBA(r.color) + "]";
    }
    return out;
}

struct ParseCase {
    const char* input;
    const char* expected;
};
// GoogleTest finds this by the type's namespace and prints the input text in place of raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.input; }

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, SplitsIntoStyledRuns) {
    // Text outside the tags must keep this style, which is why plain parts read 20 and FFFFFFFF.
    const FontStyle base{20, false, false};
    EXPECT_EQ(Describe(ParseRichText(GetParam().input, base, Color::white())), GetParam().expected)
        << GetParam().input;
}

// A rejected tag stays in the text around it and does not start a new run, so three bad size tags
// give a single run. Tag and colour names ignore case where shown, and a stray closing tag does
// not end the style that is open.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParse,
    ::testing::Values(
        ParseCase{"plain", "[plain|20|FFFFFFFF]"},
        ParseCase{"", ""},
        ParseCase{"a<color=#ff0000>red</color>b", "[a|20|FFFFFFFF][red|20|FF0000FF][b|20|FFFFFFFF]"},
        ParseCase{"<color=red>x</color>", "[x|20|FF0000FF]"},
        ParseCase{"<COLOR=\"#00ff0080\">x</Color>", "[x|20|00FF0080]"},
        ParseCase{"<b>B<i>BI</i></b><size=32>S</size>", "[B|20b|FFFFFFFF][BI|20bi|FFFFFFFF][S|32|FFFFFFFF]"},
        // nesting keeps the outer style after the inner one closes
        ParseCase{"<color=#0000ff>a<color=#ff0000>b</color>c</color>",
                  "[a|20|0000FFFF][b|20|FF0000FF][c|20|0000FFFF]"},
        // tags that are not ours, bad values and wrong closings stay literal
        ParseCase{"<u>x</u>", "[<u>x</u>|20|FFFFFFFF]"},
        ParseCase{"<color=#zzzzzz>x", "[<color=#zzzzzz>x|20|FFFFFFFF]"},
        ParseCase{"<size=0>x<size=-3>y<size=abc>", "[<size=0>x<size=-3>y<size=abc>|20|FFFFFFFF]"},
        ParseCase{"<b>x</i></b>", "[x</i>|20b|FFFFFFFF]"},
        ParseCase{"x</b>", "[x</b>|20|FFFFFFFF]"},
        ParseCase{"1 < 2 <b>y", "[1 < 2 |20|FFFFFFFF][y|20b|FFFFFFFF]"},
        ParseCase{"a <<b>b", "[a <|20|FFFFFFFF][b|20b|FFFFFFFF]"},
        ParseCase{"open <b", "[open <b|20|FFFFFFFF]"},
        // unclosed tags run to the end; empty styled parts vanish
        ParseCase{"<b></b><i>tail", "[tail|20i|FFFFFFFF]"},
        ParseCase{"<size=12.5px>s</size>", "[s|12|FFFFFFFF]"}));

TEST(RichText, TagColourAlphaFollowsTheBaseAlpha) {
    const auto runs = ParseRichText("<color=#ff000080>x</color>y", FontStyle{}, Color(1, 1, 1, 0.5f));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FLOAT_EQ(runs[0].color.r, 1.0f);
    EXPECT_FLOAT_EQ(runs[0].color.g, 0.0f);
    // The two alphas are multiplied: 0.5 * 128 / 255 is about 0.25. The untagged rest keeps 0.5.
    EXPECT_NEAR(runs[0].color.a, 0.5f * 128.0f / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(runs[1].color.a, 0.5f);
}

TEST(RichText, StripKeepsOnlyShownText) {
    // An unknown tag counts as shown text here too, in line with the parser.
    EXPECT_EQ(StripRichText("<b>Lv.</b> <color=#ffcc00>12</color> <x>"), "Lv. 12 <x>");
}

// NullRenderer measures 0.5 em per code point (0.6 bold), ascent 0.8, line skip 1.2 em.
class Layout : public ::testing::Test {
protected:
    NullRenderer r;
    TextStyle style;
    // At size 10 a character is 5 px wide, or 6 in bold, and a line is 12 px high. The numbers
    // below follow from this.
    void SetUp() override { style.font.sizePx = 10; }
};

TEST_F(Layout, AlignsLinesInTheBox) {
    style.horizontal = HAlign::Center;
    style.vertical = VAlign::Bottom;
    // The lines are 20 and 10 px wide and 24 px high together. Each is centred on its own, so they
    // start at x 120 and 125, while the block as a whole sits on the bottom edge with its top at y
    // 276.
    const TextLayout l = r.Layout("abcd\nab", Rect(100, 200, 60, 100), style);
    ASSERT_EQ(l.runs.size(), 2u);
    EXPECT_EQ(l.lineCount, 2);
    EXPECT_FLOAT_EQ(l.size.x, 20);
    EXPECT_FLOAT_EQ(l.size.y, 24);
    EXPECT_FLOAT_EQ(l.runs[0].topLeft.x, 100 + (60 - 20) / 2.0f);
    EXPECT_FLOAT_EQ(l.runs[0].topLeft.y, 200 + 100 - 24);
    EXPECT_FLOAT_EQ(l.runs[1].topLeft.x, 100 + (60 - 10) / 2.0f);
    EXPECT_FLOAT_EQ(l.runs[1].topLeft.y, 200 + 100 - 12);

    style.horizontal = HAlign::Right;
    style.vertical = VAlign::Middle;
    const TextLayout m = r.Layout("ab", Rect(0, 0, 60, 100), style);
    EXPECT_FLOAT_EQ(m.runs[0].topLeft.x, 50);
    // One line is 12 px high, so half of it lies above the middle of the box at 50.
    EXPECT_FLOAT_EQ(m.runs[0].topLeft.y, 50 - 6);
}

TEST_F(Layout, WrapsAtSpacesAndDropsTheSpaceAtTheBreak) {
    style.wrap = true;
    // "aaa bb cccccccc": widths 15, 10, 40; box 30 wide
    const TextLayout l = r.Layout("aaa bb cccccccc d", Rect(0, 0, 30, 0), style);
    ASSERT_EQ(l.lineCount, 3);
    std::vector<std::string> lines;
    std::vector<float> ys;
    for (const PlacedRun& run : l.runs) {
        lines.push_back(run.text);
        ys.push_back(run.topLeft.y);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"aaa bb", "cccccccc", "d"}));
    EXPECT_EQ(ys, (std::vector<float>{0, 12, 24}));
    EXPECT_FLOAT_EQ(l.runs[0].width, 30);  // fits exactly
    EXPECT_FLOAT_EQ(l.size.x, 40);         // the long word overflows rather than breaking

    // Without wrapping the same text stays on one line, however narrow the box.
    style.wrap = false;
    EXPECT_EQ(r.Layout("aaa bb cccccccc d", Rect(0, 0, 30, 0), style).lineCount, 1);
}

TEST_F(Layout, MixedSizesShareABaselineAndStylesKeepTheirPlace) {
    const TextLayout l = r.Layout("ab<size=20>C</size><b>d</b>", Rect(0, 0, 0, 0), style);
    ASSERT_EQ(l.runs.size(), 3u);
    // baseline at the largest ascent (16): the small runs sit 8 px lower
    EXPECT_FLOAT_EQ(l.runs[0].topLeft.y, 8);
    EXPECT_FLOAT_EQ(l.runs[1].topLeft.y, 0);
    EXPECT_FLOAT_EQ(l.runs[1].topLeft.x, 10);
    // Two characters of 5 px and one of 10 px at size 20 come before this run. The bold character
    // adds 6, for a total width of 26, and the line height follows the largest size: 1.2 * 20 =
    // 24.
    EXPECT_FLOAT_EQ(l.runs[2].topLeft.x, 20);
    EXPECT_TRUE(l.runs[2].font.bold);
    EXPECT_FLOAT_EQ(l.size.x, 26);
    EXPECT_FLOAT_EQ(l.size.y, 24);
}

TEST_F(Layout, EmptyLinesKeepTheirHeightAndRawTextKeepsTags) {
    // The empty line in the middle counts like the others, 3 * 12 = 36, and even an empty string
    // takes up one line.
    EXPECT_FLOAT_EQ(r.MeasureText("a\n\nb", style).y, 36);
    EXPECT_FLOAT_EQ(r.MeasureText("", style).y, 12);
    // With rich text off the tags are drawn as they are, in a single run.
    style.richText = false;
    RecordingRenderer rec;
    rec.Text("<b>x</b>", Vector2(5, 5), style);
    ASSERT_EQ(rec.commands().size(), 1u);
    EXPECT_EQ(rec.commands()[0].text, "<b>x</b>");
    EXPECT_EQ(rec.counts().runs, 1);
}

TEST(Renderer, ShapesGoThroughTheirPrimitivesAndClipIsTracked) {
    RecordingRenderer r(100, 50);
    r.FillRect(Rect(1, 2, 3, 4), Color::red());
    // Five rim points must give five polygons, so the fan closes from the last point back to the
    // first. An open fan would have four.
    const Vector2 rim[5] = {{0, -10}, {3, -3}, {10, 0}, {0, 10}, {-10, 0}};
    r.FillFan({0, 0}, rim, Color::blue());
    r.SetClip(Rect(0, 0, 10, 10));
    r.Line({0, 0}, {5, 5}, 2, Color::green());
    r.SetClip(std::nullopt);
    EXPECT_EQ(r.counts().rects, 1);
    EXPECT_EQ(r.counts().polygons, 5);
    // Clearing the clip counts as a change, just like setting it.
    EXPECT_EQ(r.counts().clips, 2);
    ASSERT_TRUE(r.commands().back().clip.has_value());
    // The recorded line keeps the clip that was in force when it was drawn, even though the
    // renderer's own clip has been cleared since.
    EXPECT_EQ(*r.commands().back().clip, Rect(0, 0, 10, 10));
    EXPECT_FALSE(r.clip().has_value());
}

}  // namespace
