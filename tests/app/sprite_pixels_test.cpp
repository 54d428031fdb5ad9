#include <gtest/gtest.h>

#include "app/sdl_renderer.h"
#include "engine/render/sprite_recipe.h"

using namespace engine;

namespace {

// Sprites drawn for real: the point of each check is a pixel that only the right shape covers.
class SpritePixels : public ::testing::Test {
protected:
    std::unique_ptr<app::SdlRenderer> r;
    void SetUp() override {
        try {
            r = app::SdlRenderer::CreateOffscreen(100, 100);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no off-screen SDL renderer: " << e.what();
        }
        r->Clear(Color::black());
    }
    Color32 At(int x, int y) const { return r->ReadPixel(x, y); }
};

const Color32 kBlack(0, 0, 0, 255), kFill(255, 136, 0, 255), kEdge(0, 0, 255, 255);

TEST_F(SpritePixels, CircleWithOutline) {
    DrawSprite(*r, ParseSpriteRecipe(R"({"shape": "circle", "fill": "#ff8800", "outline": "blue", "outlineWidth": 0.1})"),
               Rect(0, 0, 100, 100));
    EXPECT_EQ(At(50, 50), kFill);
    EXPECT_EQ(At(50, 4), kEdge);   // inside the rim
    EXPECT_EQ(At(96, 50), kEdge);
    EXPECT_EQ(At(3, 3), kBlack);   // outside the circle
    EXPECT_EQ(At(50, 15), kFill);
}

TEST_F(SpritePixels, HeartHasANotchAndAPoint) {
    DrawSprite(*r, ParseSpriteRecipe(R"({"shape": "heart", "fill": "#ff8800"})"), Rect(0, 0, 100, 100));
    EXPECT_EQ(At(28, 32), kFill);  // a lobe
    EXPECT_EQ(At(72, 32), kFill);
    EXPECT_EQ(At(50, 60), kFill);
    EXPECT_EQ(At(50, 5), kBlack);  // the notch between the lobes
    EXPECT_EQ(At(8, 85), kBlack);  // beside the point
    EXPECT_EQ(At(92, 85), kBlack);
}

TEST_F(SpritePixels, StarIsConcave) {
    DrawSprite(*r, ParseSpriteRecipe(R"({"shape": "star", "fill": "#ff8800", "innerRadius": 0.4})"),
               Rect(0, 0, 100, 100));
    EXPECT_EQ(At(50, 50), kFill);
    EXPECT_EQ(At(50, 12), kFill);   // top tip
    EXPECT_EQ(At(50, 85), kBlack);  // between the two lower tips
    EXPECT_EQ(At(20, 20), kBlack);  // between the top and upper-left tips
}

TEST_F(SpritePixels, HorizontalFillShowsOnlyTheFilledPart) {
    DrawSprite(*r, SpriteRecipe{}, Rect(0, 0, 100, 20), Color(1, 0.5f, 0),
               {SpriteFill::Method::Horizontal, SpriteFill::Origin::Start, 0.3f});
    EXPECT_EQ(At(10, 10), Color32(255, 128, 0, 255));
    EXPECT_EQ(At(29, 10), Color32(255, 128, 0, 255));
    EXPECT_EQ(At(31, 10), kBlack);
    r->FillRect(Rect(0, 50, 100, 50), Color::white());  // clip was put back
    EXPECT_EQ(At(90, 90), Color32(255, 255, 255, 255));
}

}  // namespace
