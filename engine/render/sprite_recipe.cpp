/*
 * Turns JSON into SpriteRecipe trees and paints them through a Renderer. Parse walks an object key
 * by key over the struct's defaults and calls itself for layers, carrying a path that names the
 * offending key in errors. Draw goes the other way: it resolves fractions against the target rect
 * in pixels, paints silhouette, coin face and text, then calls itself for each layer on a part of
 * that rect. Shapes are laid out in a unit square and placed by Frame. The partly filled
 * DrawSprite reuses the same drawing under a narrower clip.
 */
#include "engine/render/sprite_recipe.h"

#include "engine/core/recipe_json.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

using Json = nlohmann::json;

struct ShapeName {
    std::string_view name;
    SpriteShape shape;
};
// ParseSpriteShape searches this table, so a new shape needs a row here as well as a case in
// Silhouette. Keep the array size equal to the number of rows: a spare element would be
// value-initialised to an empty name with SpriteShape::None, and "" would then parse as a shape.
constexpr std::array<ShapeName, 12> kShapes{{
    {"none", SpriteShape::None},       {"rect", SpriteShape::Rect},         {"roundedRect", SpriteShape::RoundedRect},
    {"circle", SpriteShape::Circle},   {"star", SpriteShape::Star},         {"heart", SpriteShape::Heart},
    {"coin", SpriteShape::Coin},       {"arrow", SpriteShape::Arrow},       {"triangle", SpriteShape::Triangle},
    {"diamond", SpriteShape::Diamond}, {"hexagon", SpriteShape::Hexagon},   {"cross", SpriteShape::Cross},
}};

// Being noreturn lets functions such as ColorValue end with this call instead of a return value.
[[noreturn]] void Fail(const std::string& path, const std::string& why) {
    recipe_json::Fail<SpriteRecipeError>("sprite recipe", path, why);
}

float Number(const Json& v, const std::string& path, float min, float max) {
    return recipe_json::Number<SpriteRecipeError>("sprite recipe", v, path, min, max);
}

// A three-number array leaves alpha at 1, so [1, 0.5, 0] is opaque. A bad component is reported
// with its index, as in "fill[2]".
Color ColorValue(const Json& v, const std::string& path) {
    Color c;
    if (v.is_string()) {
        if (!ParseHtmlColor(v.get<std::string>(), c)) Fail(path, "not a colour: \"" + v.get<std::string>() + "\"");
        return c;
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        float ch[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < v.size(); ++i) ch[i] = Number(v[i], path + "[" + std::to_string(i) + "]", 0, 1);
        return {ch[0], ch[1], ch[2], ch[3]};
    }
    Fail(path, "expected a colour string or [r, g, b(, a)]");
}

Vector2 Pair(const Json& v, const std::string& path, float min, float max) {
    if (!v.is_array() || v.size() != 2) Fail(path, "expected [x, y]");
    return {Number(v[0], path + "[0]", min, max), Number(v[1], path + "[1]", min, max)};
}

// Keys that are absent keep the struct's defaults, so {} gives a plain white rect. The path is
// empty only for the sprite itself; inside layers it grows, for example to "layers[1].fill", and
// that difference also tells a layer from the sprite.
SpriteRecipe Parse(const Json& j, const std::string& path) {
    if (!j.is_object()) Fail(path, "expected an object");
    SpriteRecipe s;
    for (const auto& [key, v] : j.items()) {
        const std::string at = path.empty() ? key : path + "." + key;
        if (key == "shape") {
            if (!v.is_string() || !ParseSpriteShape(v.get<std::string>(), s.shape)) {
                Fail(at, "unknown shape " + v.dump());
            }
        } else if (key == "fill") {
            s.fill = ColorValue(v, at);
        } else if (key == "outline") {
            s.outline = ColorValue(v, at);
        } else if (key == "outlineWidth") {
            s.outlineWidth = Number(v, at, 0, 0.5f);
        } else if (key == "cornerRadius") {
            s.cornerRadius = Number(v, at, 0, 0.5f);
        } else if (key == "points") {
            // JSON 5.0 is stored as a float and is refused here, so the cast below never drops a
            // fraction. The lower bound of 3 also keeps the star's division by points away from
            // zero.
            if (!v.is_number_integer()) Fail(at, "expected a whole number");
            s.points = static_cast<int>(Number(v, at, 3, 32));
        } else if (key == "innerRadius") {
            s.innerRadius = Number(v, at, 0.05f, 1);
        } else if (key == "rotation") {
            s.rotation = Number(v, at, -3600, 3600);
        } else if (key == "text") {
            if (!v.is_string()) Fail(at, "expected a string");
            s.text = v.get<std::string>();
        } else if (key == "textColor") {
            s.textColor = ColorValue(v, at);
        } else if (key == "textSize") {
            s.textSize = Number(v, at, 0.01f, 4);
        } else if (key == "bold") {
            if (!v.is_boolean()) Fail(at, "expected true or false");
            s.bold = v.get<bool>();
        } else if (key == "preserveAspect") {
            if (!v.is_boolean()) Fail(at, "expected true or false");
            s.preserveAspect = v.get<bool>();
        } else if (key == "area") {
            // The offset may be negative or above 1, so a layer can stick out of its parent; width
            // and height can't be negative.
            if (!v.is_array() || v.size() != 4) Fail(at, "expected [x, y, w, h]");
            s.area = {Number(v[0], at + "[0]", -4, 4), Number(v[1], at + "[1]", -4, 4), Number(v[2], at + "[2]", 0, 4),
                      Number(v[3], at + "[3]", 0, 4)};
        } else if (key == "layers") {
            if (!v.is_array()) Fail(at, "expected a list");
            for (size_t i = 0; i < v.size(); ++i) s.layers.push_back(Parse(v[i], at + "[" + std::to_string(i) + "]"));
        } else if ((key == "size" || key == "pivot") && !path.empty()) {
            Fail(at, "only the sprite itself has a " + key + ", not its layers");
        } else if (key == "size") {
            s.size = Pair(v, at, 0.001f, 1000);
        } else if (key == "pivot") {
            s.pivot = Pair(v, at, -4, 4);
        } else {
            Fail(at, "unknown key");
        }
    }
    return s;
}

// Shape geometry in the unit square (0..1, y down), mapped into a rect and turned about its centre.
struct Frame {
    Rect rect;
    float cosR = 1, sinR = 0;
    // Scales to pixels first and turns afterwards, so a turned shape isn't sheared in a rect that
    // isn't square, though it may reach outside it. In a 100 by 50 rect at the origin, (1, 0.5)
    // lies 50 px right of the centre; at 90 degrees it lands on (50, 75), below the centre, since
    // y grows downward.
    Vector2 operator()(float u, float v) const {
        const float x = (u - 0.5f) * rect.width, y = (v - 0.5f) * rect.height;
        return {rect.center().x + x * cosR - y * sinR, rect.center().y + x * sinR + y * cosR};
    }
};

// Callers pass convex corner lists in order round the shape; concave shapes such as the arrow and
// the cross are put together from several calls.
void Poly(Renderer& r, const Frame& f, std::initializer_list<Vector2> unit, Color c) {
    std::vector<Vector2> pts;
    pts.reserve(unit.size());
    for (const Vector2& p : unit) pts.push_back(f(p.x, p.y));
    r.FillPolygon(pts, c);
}

// The radii are fractions of the rect's width and height. The longer one sets the segment count,
// so a stretched ellipse stays smooth along its long side.
void Ellipse(Renderer& r, const Frame& f, float u, float v, float ru, float rv, Color c) {
    const Vector2 centre = f(u, v);
    const float rx = ru * f.rect.width, ry = rv * f.rect.height;
    r.FillPolygon(EllipsePoints(centre, rx, ry, CircleSegments(std::max(rx, ry))), c);
}

void RoundedRect(Renderer& r, const Rect& rect, float radiusPx, Color c) {
    // The radius can't pass half the shorter side, or the corner arcs would overlap: 30 px asked
    // on a 100 by 40 rect becomes 20, which gives a pill. Radii of half a pixel or less fall back
    // to a plain rect.
    const float rad = std::min({radiusPx, rect.width * 0.5f, rect.height * 0.5f});
    if (rad <= 0.5f) {
        r.FillRect(rect, c);
        return;
    }
    const int perCorner = std::max(3, CircleSegments(rad) / 4);
    std::vector<Vector2> pts;
    // The order is bottom right, bottom left, top left, top right, matching the quarter turns of
    // the angle below with y down. In another order the outline would cross itself.
    const Vector2 centres[4] = {{rect.xMax() - rad, rect.yMax() - rad},
                                {rect.xMin() + rad, rect.yMax() - rad},
                                {rect.xMin() + rad, rect.yMin() + rad},
                                {rect.xMax() - rad, rect.yMin() + rad}};
    for (int corner = 0; corner < 4; ++corner) {
        // Both ends of each arc are emitted; the straight sides come from joining the last point
        // of one corner to the first of the next.
        for (int i = 0; i <= perCorner; ++i) {
            const float a = Mathf::PI * 0.5f * (static_cast<float>(corner) + static_cast<float>(i) / perCorner);
            pts.push_back({centres[corner].x + rad * std::cos(a), centres[corner].y + rad * std::sin(a)});
        }
    }
    r.FillPolygon(pts, c);
}

// One solid silhouette of the shape in rect.
void Silhouette(Renderer& r, const SpriteRecipe& s, const Rect& rect, float cornerPx, Color c) {
    // A rect without area is an ordinary case: an outlineWidth of 0.5 insets the fill by half the
    // shorter side and leaves nothing to paint.
    if (c.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
    const float rad = s.rotation * Mathf::Deg2Rad;
    const Frame f{rect, std::cos(rad), std::sin(rad)};
    switch (s.shape) {
        case SpriteShape::None:
            break;
        case SpriteShape::Rect:
            if (s.rotation == 0) r.FillRect(rect, c);
            else Poly(r, f, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, c);
            break;
        case SpriteShape::RoundedRect:
            RoundedRect(r, rect, cornerPx, c);
            break;
        case SpriteShape::Circle:
        case SpriteShape::Coin:
            // A coin's silhouette is just the disc; Draw adds the raised face on top.
            Ellipse(r, f, 0.5f, 0.5f, 0.5f, 0.5f, c);
            break;
        case SpriteShape::Star: {
            std::vector<Vector2> rim;
            const int n = s.points * 2;
            for (int i = 0; i < n; ++i) {
                // Starts at -90 degrees, which is up on screen, and alternates tips with notches.
                // With 5 points and innerRadius 0.45 there are 10 rim points 36 degrees apart, at
                // radii 0.5 and 0.225 in turn.
                const float a = -Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(i) / static_cast<float>(s.points);
                const float k = (i % 2 == 0) ? 0.5f : 0.5f * s.innerRadius;
                rim.push_back(f(0.5f + k * std::cos(a), 0.5f + k * std::sin(a)));
            }
            // The star is concave, but every triangle from its centre to two neighbouring rim
            // points lies inside it, so a fan fills it exactly.
            r.FillFan(f(0.5f, 0.5f), rim, c);
            break;
        }
        case SpriteShape::Heart:
            // Two lobes and a point: all convex pieces.
            Ellipse(r, f, 0.28f, 0.32f, 0.25f, 0.25f, c);
            Ellipse(r, f, 0.72f, 0.32f, 0.25f, 0.25f, c);
            Poly(r, f, {{0.035f, 0.42f}, {0.5f, 0.3f}, {0.965f, 0.42f}, {0.5f, 0.97f}}, c);
            break;
        case SpriteShape::Arrow:
            Poly(r, f, {{0, 0.35f}, {0.55f, 0.35f}, {0.55f, 0.65f}, {0, 0.65f}}, c);
            Poly(r, f, {{0.5f, 0.08f}, {1, 0.5f}, {0.5f, 0.92f}}, c);
            break;
        case SpriteShape::Triangle:
            Poly(r, f, {{0.5f, 0}, {1, 1}, {0, 1}}, c);
            break;
        case SpriteShape::Diamond:
            Poly(r, f, {{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}}, c);
            break;
        case SpriteShape::Hexagon:
            Poly(r, f, {{0.25f, 0}, {0.75f, 0}, {1, 0.5f}, {0.75f, 1}, {0.25f, 1}, {0, 0.5f}}, c);
            break;
        case SpriteShape::Cross:
            Poly(r, f, {{0.35f, 0}, {0.65f, 0}, {0.65f, 1}, {0.35f, 1}}, c);
            Poly(r, f, {{0, 0.35f}, {1, 0.35f}, {1, 0.65f}, {0, 0.65f}}, c);
            break;
    }
}

Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// The order of the steps is the stacking order: silhouette, coin face, text, then layers, so a
// layer covers its parent's text. The tint goes down to the layers unchanged, and each multiplies
// it into its own colours once.
void Draw(Renderer& r, const SpriteRecipe& s, Rect rect, Color tint) {
    // Everything after this, layers included, is measured against the square: 200 by 100 at the
    // origin becomes 100 by 100 at x = 50.
    if (s.preserveAspect) {
        const float side = std::min(rect.width, rect.height);
        rect = {rect.center().x - side * 0.5f, rect.center().y - side * 0.5f, side, side};
    }
    const float minSide = std::min(rect.width, rect.height);
    const float outlinePx = s.outlineWidth * minSide;
    const float cornerPx = s.cornerRadius * minSide;
    const Color fill = s.fill * tint;
    // The outline is a full-size silhouette with the fill painted over its inset middle. On a 200
    // by 100 rect, outlineWidth 0.06 is 6 px and cornerRadius 0.2 is 20 px; the inner corner gets
    // 14 px, which keeps the band equally wide round the corners.
    if (outlinePx > 0 && s.outline.a > 0) {
        Silhouette(r, s, rect, cornerPx, s.outline * tint);
        Silhouette(r, s, rect.Inset(outlinePx), std::max(0.0f, cornerPx - outlinePx), fill);
    } else {
        Silhouette(r, s, rect, cornerPx, fill);
    }
    if (s.shape == SpriteShape::Coin) {
        // A raised face: a darker ring inside the rim and a lighter centre.
        const Rect face = rect.Inset(minSide * 0.14f + outlinePx);
        SpriteRecipe disc;
        disc.shape = SpriteShape::Circle;
        Silhouette(r, disc, face, 0, Darker(fill, 0.8f));
        Silhouette(r, disc, face.Inset(minSide * 0.04f), 0, fill);
    }
    if (!s.text.empty()) {
        TextStyle style;
        style.font.sizePx = s.textSize * rect.height;
        style.font.bold = s.bold;
        style.color = s.textColor * tint;
        style.horizontal = HAlign::Center;
        style.vertical = VAlign::Middle;
        r.Text(s.text, rect, style);
    }
    for (const SpriteRecipe& layer : s.layers) {
        // With a parent of 100 by 100 at (10, 20), the area [0.6, 0, 0.4, 0.4] gives a 40 by 40
        // rect at (70, 20).
        const Rect sub(rect.x + layer.area.x * rect.width, rect.y + layer.area.y * rect.height,
                       layer.area.width * rect.width, layer.area.height * rect.height);
        Draw(r, layer, sub, tint);
    }
}

}  // namespace

// Matches the exact spelling, case included; on false, out is left as it was.
bool ParseSpriteShape(std::string_view name, SpriteShape& out) {
    for (const ShapeName& s : kShapes) {
        if (s.name == name) {
            out = s.shape;
            return true;
        }
    }
    return false;
}

SpriteRecipe SpriteRecipeFromJson(const nlohmann::json& j) { return Parse(j, ""); }

// Syntax errors are rethrown as SpriteRecipeError, so callers handle bad JSON and bad keys with
// one exception type.
SpriteRecipe ParseSpriteRecipe(std::string_view jsonText) {
    Json j;
    try {
        j = Json::parse(jsonText);
    } catch (const Json::parse_error& e) {
        throw SpriteRecipeError(std::string("sprite recipe: not JSON: ") + e.what());
    }
    return Parse(j, "");
}

void DrawSprite(Renderer& r, const SpriteRecipe& recipe, const Rect& rect, Color tint) {
    Draw(r, recipe, rect, tint);
}

// The recipe is drawn at its full rect and only the clip shrinks, so a half-filled image is cut
// off rather than squeezed. Amounts of 0 or 1 and beyond skip the clip altogether.
void DrawSprite(Renderer& r, const SpriteRecipe& recipe, const Rect& rect, Color tint, const SpriteFill& fill) {
    const float amount = Mathf::Clamp01(fill.amount);
    if (amount <= 0) return;
    if (amount >= 1) {
        Draw(r, recipe, rect, tint);
        return;
    }
    Rect shown = rect;
    if (fill.method == SpriteFill::Method::Horizontal) {
        // A 200 px wide image at 0.25 shows 50 px, from the left edge for Start or moved to end at
        // the right edge for End.
        shown.width = rect.width * amount;
        if (fill.origin == SpriteFill::Origin::End) shown.x = rect.xMax() - shown.width;
    } else {
        // Screen y grows downward: filling from the bottom keeps the lower part.
        shown.height = rect.height * amount;
        if (fill.origin == SpriteFill::Origin::Start) shown.y = rect.yMax() - shown.height;
    }
    // The earlier clip, or its absence, is kept to be put back after drawing; intersecting with it
    // stops a filled image from showing outside a masked area.
    const std::optional<Rect> previous = r.clip();
    r.SetClip(previous ? Rect::Intersect(*previous, shown) : shown);
    Draw(r, recipe, rect, tint);
    r.SetClip(previous);
}

}  // namespace engine
