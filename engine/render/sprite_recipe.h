#pragma once
// A sprite as data: a shape with fill and outline colours and optional text, drawn procedurally
// into whatever rect the image has, plus optional layers (each a recipe of its own, placed in a
// part of the rect). Content ships recipes as JSON:
//
//   {"shape": "roundedRect", "fill": "#3a7bd5", "outline": "#10243f", "outlineWidth": 0.06,
//    "cornerRadius": 0.2, "text": "<b>1</b>", "textColor": "white", "textSize": 0.5,
//    "layers": [{"shape": "star", "fill": "#ffd700", "area": [0.6, 0.0, 0.4, 0.4]}]}
//
// Keys (all optional): shape (rect, roundedRect, circle, star, heart, coin, arrow, triangle,
// diamond, hexagon, cross, none), fill, outline (colours: "#rgb", "#rrggbb", "#rrggbbaa", a name,
// or [r, g, b] / [r, g, b, a] in 0..1), outlineWidth and cornerRadius (fractions of the rect's
// smaller side), points and innerRadius (star), rotation (degrees, clockwise on screen; arrow points
// right at 0, triangle up), text, textColor, textSize (fraction of the rect's height), bold,
// preserveAspect (draw in the centred square), area ([x, y, w, h] fractions of the parent's rect,
// y down), layers. Unknown keys and bad values are errors, so a typo in content is caught at load.
//
// Two keys of the sprite itself (not of its layers) say how it stands in the world on a sprite
// renderer: size ([w, h], the world units it covers at scale 1; default [1, 1]) and pivot ([x, y]
// fractions of that size, y down, the point that sits at the object's position; default
// [0.5, 0.5]). A bar drawn from its left end is a thin size with the pivot [0, 0.5]: scaling the
// object in x then shortens it towards that end. Interface images fill their rects and ignore both.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/render/canvas.h"

namespace engine {

enum class SpriteShape { None, Rect, RoundedRect, Circle, Star, Heart, Coin, Arrow, Triangle, Diamond, Hexagon, Cross };

struct SpriteRecipe {
    SpriteShape shape = SpriteShape::Rect;
    Color fill = Color::white();
    Color outline = Color::clear();
    float outlineWidth = 0;
    float cornerRadius = 0.2f;
    int points = 5;
    float innerRadius = 0.45f;
    float rotation = 0;
    std::string text;
    Color textColor = Color::white();
    float textSize = 0.5f;
    bool bold = true;
    bool preserveAspect = false;
    Rect area{0, 0, 1, 1};
    std::vector<SpriteRecipe> layers;
    Vector2 size{1, 1};
    Vector2 pivot{0.5f, 0.5f};
};

class SpriteRecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws SpriteRecipeError naming the key (with its path inside layers) that is wrong.
SpriteRecipe SpriteRecipeFromJson(const nlohmann::json& j);
SpriteRecipe ParseSpriteRecipe(std::string_view jsonText);
bool ParseSpriteShape(std::string_view name, SpriteShape& out);

// How much of an image shows, as interface images fill: amount 0..1 from the origin side.
struct SpriteFill {
    enum class Method { Horizontal, Vertical };
    enum class Origin { Start, End };  // Start: left / bottom; End: right / top
    Method method = Method::Horizontal;
    Origin origin = Origin::Start;
    float amount = 1;
};

// Draws the recipe into rect (screen pixels, y down); every colour is multiplied by tint.
void DrawSprite(Renderer& r, const SpriteRecipe& recipe, const Rect& rect, Color tint = Color::white());
// Partly filled: drawn clipped to the filled part (inside any clip already set, which is kept).
void DrawSprite(Renderer& r, const SpriteRecipe& recipe, const Rect& rect, Color tint, const SpriteFill& fill);

}  // namespace engine
