#pragma once
// Where the game's picture sits in a window or an image of any shape. The game is laid out for
// portrait phones: it is drawn whole at shapes from 9:16 to 9:20, so a tall phone uses all of its
// height; a wider area shows the 9:16 picture at its full height with plain bars beside it, a
// taller one the 9:20 picture at its full width with bars above and below. The game's screen
// (engine::Screen) is the picture's size, and pointer positions are mapped into it.
#include "app/png_image.h"
#include "engine/math/vector.h"

namespace app {

// In pixels of the whole area, from its top-left.
struct PictureRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PictureRect&) const = default;
};

// The largest picture of a shape from 9:16 to 9:20 in a width x height area, centred.
PictureRect FitGamePicture(int width, int height);
// A point of the area (pixels from its top-left) on the game's screen (pixels, y up); points on
// the bars fall outside the screen.
engine::Vector2 AreaToScreen(float x, float y, const PictureRect& picture);
// The game's picture (of the fitted size) in an image of width x height, with the bars.
RgbaImage Framed(const RgbaImage& picture, int width, int height);

}  // namespace app
