/*
 * Checks that sprite recipes written in JSON are parsed strictly and drawn as expected. Most
 * drawing tests parse a recipe, draw it into a rect with a recording renderer, and compare the
 * recorded colours, points, sizes and clips with values worked out by hand. No pixels are
 * involved, so the order of the commands stands for what covers what. The last group feeds in
 * faulty recipes and looks for the part of the error message that names the fault.
 */
#include "engine/render/sprite_recipe.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class EveryShape : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryShape, ParsesAndDrawsInsideItsRect) {
    const std::string name = GetParam();
    // The outline and the rotation are there to make each shape go through both of those paths as
    // well as its plain fill.
    const SpriteRecipe s = ParseSpriteRecipe(R"({"shape": ")" + name + R"(", "fill": "#ff8800",
        "outline": [0, 0, 0], "outlineWidth": 0.1, "rotation": 30})");
    SpriteShape expected;
    // The enum value comes from the name itself, so a new shape needs only an entry in the list of
    // names below.
    ASSERT_TRUE(ParseSpriteShape(name, expected));
    EXPECT_EQ(s.shape, expected);

    RecordingRenderer r;
    const Rect rect(100, 200, 80, 60);
    DrawSprite(r, s, rect);
    ASSERT_FALSE(r.commands().empty());
    bool sawFill = false, sawOutline = false;
    // Rotation can carry corners a little past the rect; the shape's centre stays put.
    const Rect bounds = rect.Inset(-0.3f * rect.width);
    for (const auto& c : r.commands()) {
        for (const Vector2& p : c.points) EXPECT_TRUE(bounds.Contains(p)) << name << " " << p.x << "," << p.y;
        sawFill |= c.color == s.fill;
        sawOutline |= c.color == Color::black();
    }
    EXPECT_TRUE(sawFill) << name;
    EXPECT_TRUE(sawOutline) << name;
    // Outline first, fill over it.
    EXPECT_EQ(r.commands().front().color, Color::black()) << name;
}

// The shape "none" is left out because it draws no shape, and this test requires fill and outline
// commands. The next test covers it.
INSTANTIATE_TEST_SUITE_P(Shapes, EveryShape,
                         ::testing::Values("rect", "roundedRect", "circle", "star", "heart", "coin", "arrow",
                                           "triangle", "diamond", "hexagon", "cross"));

TEST(SpriteRecipe, DefaultsAndNoneDrawOnlyText) {
    const SpriteRecipe d = ParseSpriteRecipe("{}");
    EXPECT_EQ(d.shape, SpriteShape::Rect);
    EXPECT_EQ(d.fill, Color::white());
    EXPECT_TRUE(d.layers.empty());

    const SpriteRecipe s = ParseSpriteRecipe(R"({"shape": "none", "text": "<b>x</b>9", "textColor": "#ff0000",
                                                 "textSize": 0.25, "bold": false})");
    RecordingRenderer r;
    DrawSprite(r, s, Rect(0, 0, 100, 40), Color(1, 1, 1, 0.5f));
    // The markup splits the text into two runs, a bold "x" and a plain "9". Nothing else is
    // recorded, as the shape is none.
    ASSERT_EQ(r.commands().size(), 2u);
    for (const auto& c : r.commands()) {
        EXPECT_EQ(c.kind, RecordingRenderer::Kind::Run);
        // 0.25 of the rect's height of 40 is 10.
        EXPECT_FLOAT_EQ(c.size, 10);  // a quarter of the height
        EXPECT_EQ(c.color, Color(1, 0, 0, 0.5f));  // text colour times tint
    }
    EXPECT_TRUE(r.commands()[0].font.bold);  // from the tag
    EXPECT_FALSE(r.commands()[1].font.bold);
}

// A layer's area is given in fractions of its parent's rect. Red takes the right half and top
// quarter of 200 x 100, from (100, 0) to (200, 25). Lime takes the lower half of red, not of the
// whole sprite, and so starts at y = 12.5.
TEST(SpriteRecipe, LayersDrawAfterTheBaseInTheirArea) {
    const SpriteRecipe s = ParseSpriteRecipe(R"({"fill": "blue", "layers": [
        {"fill": "red", "area": [0.5, 0, 0.5, 0.25], "layers": [{"fill": "lime", "area": [0, 0.5, 1, 0.5]}]}]})");
    RecordingRenderer r;
    DrawSprite(r, s, Rect(0, 0, 200, 100));
    ASSERT_EQ(r.counts().rects, 3);
    const auto& cmds = r.commands();
    EXPECT_EQ(cmds[0].color, Color::blue());
    EXPECT_EQ(cmds[1].color, Color::red());
    EXPECT_EQ(cmds[1].points[0], Vector2(100, 0));
    EXPECT_EQ(cmds[1].points[2], Vector2(200, 25));
    EXPECT_EQ(cmds[2].points[0], Vector2(100, 12.5f));
    EXPECT_EQ(cmds[2].points[2], Vector2(200, 25));
}

TEST(SpriteRecipe, PreserveAspectDrawsInTheCentredSquare) {
    const SpriteRecipe s = ParseSpriteRecipe(R"({"preserveAspect": true})");
    RecordingRenderer r;
    DrawSprite(r, s, Rect(0, 0, 200, 100));
    ASSERT_EQ(r.commands().size(), 1u);
    // The square's side is the shorter one, 100, and the spare width of 100 is split evenly, so x
    // runs from 50 to 150.
    EXPECT_EQ(r.commands()[0].points[0], Vector2(50, 0));
    EXPECT_EQ(r.commands()[0].points[2], Vector2(150, 100));
}

TEST(SpriteRecipe, FillClipsInsideTheClipAlreadySetAndRestoresIt) {
    RecordingRenderer r;
    const SpriteRecipe s;
    r.SetClip(Rect(0, 0, 150, 1000));
    DrawSprite(r, s, Rect(100, 0, 100, 50), Color::white(), {SpriteFill::Method::Horizontal, SpriteFill::Origin::Start, 0.8f});
    ASSERT_EQ(r.commands().size(), 1u);
    // A fill of 0.8 shows x from 100 to 180, and the clip already set ends at 150, which leaves a
    // width of 50.
    EXPECT_EQ(*r.commands()[0].clip, Rect(100, 0, 50, 50));
    EXPECT_EQ(*r.clip(), Rect(0, 0, 150, 1000));

    r.SetClip(std::nullopt);
    r.ClearCommands();
    DrawSprite(r, s, Rect(0, 0, 10, 100), Color::white(), {SpriteFill::Method::Vertical, SpriteFill::Origin::Start, 0.25f});
    // y grows downwards, so the lowest quarter of a height of 100 starts at 75.
    EXPECT_EQ(*r.commands()[0].clip, Rect(0, 75, 10, 25));  // from the bottom
    r.ClearCommands();
    DrawSprite(r, s, Rect(0, 0, 10, 100), Color::white(), {SpriteFill::Method::Horizontal, SpriteFill::Origin::End, 0.0f});
    // With nothing to show, no command is issued, and no clip may be left behind either.
    EXPECT_TRUE(r.commands().empty());
    EXPECT_FALSE(r.clip().has_value());
}

struct BadCase {
    const char* json;
    // A piece of text that the error message must contain.
    const char* mentions;
};
// GoogleTest finds this by argument type and prints the JSON for a failing case instead of the raw
// bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.json; }
class BadRecipe : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadRecipe, IsAClearError) {
    // The message has to be inspected, so the exception is caught by hand. An exception of another
    // type is not caught here and fails the test.
    try {
        ParseSpriteRecipe(std::string_view(GetParam().json));
        FAIL() << "accepted " << GetParam().json;
    } catch (const SpriteRecipeError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().mentions), std::string::npos) << e.what();
    }
}

// Messages point to the exact place, with indexes counted from zero. In "fill": [1, 2, 3] the 1 is
// accepted and the 2 is the first bad value, so fill[1] is named. A bad area in the second layer
// is reported as layers[1].area.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRecipe,
    ::testing::Values(BadCase{R"({"shape": "blob"})", "shape"}, BadCase{R"({"fil": "red"})", "fil: unknown key"},
                      BadCase{R"({"fill": "#12345"})", "not a colour"}, BadCase{R"({"fill": [1, 2, 3]})", "fill[1]"},
                      BadCase{R"({"outlineWidth": 0.9})", "outlineWidth"}, BadCase{R"({"points": 4.5})", "whole"},
                      BadCase{R"({"layers": [{}, {"area": [0, 0, 1]}]})", "layers[1].area"},
                      BadCase{R"([1])", "expected an object"}, BadCase{R"({"shape": )", "not JSON"},
                      BadCase{R"({"size": [1]})", "size: expected [x, y]"}, BadCase{R"({"size": [0, 1]})", "size[0]"},
                      BadCase{R"({"layers": [{"pivot": [0, 0]}]})", "layers[0].pivot: only the sprite itself"}));

}  // namespace
