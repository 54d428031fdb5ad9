#pragma once
// Flat-colour fills written straight into a 32-bit RGBA pixel buffer, row span by row span.
//
// They give exactly the pixels SDL2's software renderer gives for the same calls (the pictures
// and their golden copies do not depend on which one drew), at a fraction of its cost: SDL tests
// every pixel of a triangle's bounding box and, for a translucent colour, fills a temporary
// surface per triangle and blends it back. What is reproduced, and checked against SDL by tests:
// - a polygon is the fan (0, i, i + 1) of its points, as SDL_RenderGeometry is given it; two
//   fan triangles that make an axis-aligned rectangle are filled as that rectangle;
// - triangle corners are truncated toward zero to whole pixels; a pixel is filled when its centre
//   is inside, or on a top or left edge;
// - rectangles keep the truncated corner and the truncated size (at least 1 by 1);
// - blending: triangles as SDL's 8-bit blitter, (s*a >> 8) + (d*(255-a) >> 8) per channel,
//   rectangles as its premultiplied fill, d*(255-a)/255 + s*a/255.
// SDL works each triangle out in 32-bit integers, wrapping: exact while the triangle's area and its
// edge values over the pixels it visits fit them (for a triangle crossing a phone-sized picture, to
// a corner some 300,000 pixels away). Such triangles are filled as SDL fills them; one past that is
// cut to the square of half side kClipRange first, for there SDL's pixels are not the triangle's.
#include <cstdint>
#include <span>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace app {

struct PixelTarget {
    std::uint8_t* pixels = nullptr;  // RGBA bytes, top row first
    int pitch = 0;                   // bytes from one row to the next
    int width = 0, height = 0;
    // Pixels outside [x0, x1) x [y0, y1) are never written; kept inside the target.
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;

    void SetClip(int x0, int y0, int x1, int y1);
    void ClearClip() { SetClip(0, 0, width, height); }
};

inline constexpr float kClipRange = 16000;

// The whole target in one colour, clip or not (as SDL_RenderClear).
void FillAll(PixelTarget& t, engine::Color32 c);
// A rectangle as SDL_RenderFillRectF with blending.
void FillRectF(PixelTarget& t, float x, float y, float w, float h, engine::Color32 c);
// A polygon as SDL_RenderGeometry with blending, given its points as a triangle fan.
void FillFanPolygon(PixelTarget& t, std::span<const engine::Vector2> points, engine::Color32 c);

}  // namespace app
