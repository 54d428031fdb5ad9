// The game's picture in windows and images of every shape from 3:1 wide to 1:3 tall: whole,
// undistorted, centred, as large as fits, and on the phones' own shapes the whole area.
#include "app/game_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using app::FitGamePicture;
using app::PictureRect;

TEST(GamePicture, PhoneShapesFromNineBySixteenToNineByTwentyUseTheWholeArea) {
    const int sizes[][2] = {{540, 960}, {720, 1280}, {1080, 1920}, {450, 800},  {1080, 2340},
                            {1080, 2400}, {540, 1200}, {1170, 2532}, {1440, 3200}};
    for (const auto& s : sizes)
        EXPECT_EQ(FitGamePicture(s[0], s[1]), (PictureRect{0, 0, s[0], s[1]})) << s[0] << "x" << s[1];
}

TEST(GamePicture, OtherShapesShowTheLargestPictureThatFitsBetweenBars) {
    for (int h : {300, 600, 900, 1199}) {
        for (double shape = 3.0; shape >= 1.0 / 3 - 1e-9; shape *= 0.93) {
            const int w = std::max(1, static_cast<int>(std::lround(h * shape)));
            const PictureRect r = FitGamePicture(w, h);
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            // Inside, centred to the pixel, touching the area on one axis at least.
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.width, w);
            EXPECT_LE(r.y + r.height, h);
            EXPECT_LE(std::abs((w - r.width) - 2 * r.x), 1);
            EXPECT_LE(std::abs((h - r.height) - 2 * r.y), 1);
            EXPECT_TRUE(r.width == w || r.height == h);
            // A phone's shape, to within the rounding of a pixel.
            const double aspect = static_cast<double>(r.width) / r.height;
            EXPECT_LE(aspect, 9.0 / 16 + 1.0 / r.height);
            EXPECT_GE(aspect, 9.0 / 20 - 1.0 / r.height);
            if (r.width < w) {
                EXPECT_NEAR(aspect, 9.0 / 16, 1.0 / r.height);
            }
            if (r.height < h) {
                EXPECT_NEAR(aspect, 9.0 / 20, 1.0 / r.height);
            }
        }
    }
    EXPECT_EQ(FitGamePicture(900, 900), (PictureRect{197, 0, 506, 900}));
    EXPECT_EQ(FitGamePicture(1600, 900), (PictureRect{547, 0, 506, 900}));
    EXPECT_EQ(FitGamePicture(400, 1200), (PictureRect{0, 155, 400, 889}));
}

TEST(GamePicture, AFramedImageHasThePictureInItsPlaceAndBlackBars) {
    const PictureRect at = FitGamePicture(40, 20);  // 11 x 20 at x 14
    app::RgbaImage picture;
    picture.width = at.width;
    picture.height = at.height;
    picture.rgba.assign(static_cast<std::size_t>(at.width * at.height) * 4, 200);
    const app::RgbaImage framed = app::Framed(picture, 40, 20);
    ASSERT_EQ(framed.width, 40);
    ASSERT_EQ(framed.height, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool in = x >= at.x && x < at.x + at.width;
            const std::uint8_t* p = framed.at(x, y);
            EXPECT_EQ(p[0], in ? 200 : 0) << x << "," << y;
            EXPECT_EQ(p[3], in ? 200 : 255) << x << "," << y;
        }
    // A point of the area, on the game's screen (y up from the picture's bottom).
    EXPECT_EQ(app::AreaToScreen(at.x + 3.0f, 5.0f, at), engine::Vector2(3, 15));
}

}  // namespace
