/*
 * Draws images and text labels in y-down pixels from rects laid out with y up. Both draw methods
 * combine the tinted colour with the group alpha, stop early when nothing would show, and share
 * one step that turns the world corners into an upright rect and an angle. Images then go out as a
 * whole sprite, a straight partial fill or a radial fan, while labels derive their font size from
 * the placed rect.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/render/sprite_recipe.h"
#include "engine/ui/canvas.h"

namespace engine {

Canvas* Graphic::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

bool Graphic::Raycast(Vector2 screenPoint) const {
    auto* rt = rectTransform();
    return rt && rt->ContainsWorldPoint(screenPoint);
}

Rect Graphic::ScreenRect(float screenHeight) const {
    auto* rt = rectTransform();
    if (!rt) return {};
    const Rect w = rt->WorldRect();
    // The top edge in y-down pixels comes from yMax: on a screen 1000 high, a rect from y 100 to
    // 150 starts at 850.
    return {w.x, screenHeight - w.yMax(), w.width, w.height};
}

void Image::setFillAmount(float v) { fillAmount_ = std::isnan(v) ? 0.0f : Mathf::Clamp01(v); }

namespace {

// The element's own rect in y-down pixels before rotation, and its clockwise-on-screen angle.
struct Placement {
    Rect rect;
    float clockwiseDeg = 0;
};

Placement Place(const RectTransform& rt, float screenHeight) {
    Vector3 c[4];
    rt.GetWorldCorners(c);
    // The midpoint of two opposite corners stays the centre under rotation, and the edge lengths
    // below give the size with scale included.
    const Vector3 centre = (c[0] + c[2]) * 0.5f;
    const float w = (c[3] - c[0]).magnitude();
    const float h = (c[1] - c[0]).magnitude();
    // Interface rotations are about z, counter-clockwise with y up: clockwise on a y-down screen.
    const float angle = std::atan2(c[3].y - c[0].y, c[3].x - c[0].x) * Mathf::Rad2Deg;
    Placement p;
    p.rect = Rect(centre.x - w * 0.5f, screenHeight - centre.y - h * 0.5f, w, h);
    // Tiny angles left by rounding become exactly 0, which makes Rotated leave the recipe as it
    // is.
    p.clockwiseDeg = std::fabs(angle) < 1e-3f ? 0.0f : -angle;
    return p;
}

SpriteRecipe Rotated(SpriteRecipe recipe, float clockwiseDeg) {
    if (clockwiseDeg != 0) recipe.rotation += clockwiseDeg;
    return recipe;
}

// The filled wedge of a radial fill: the rect's centre and its rim from the start angle, sweeping
// amount * 360 degrees. Angles are clockwise on screen from "up".
std::vector<Vector2> RadialRim(const Rect& rect, int origin, bool clockwise, float amount) {
    static constexpr float kStart[4] = {180, 90, 0, 270};  // bottom, right, top, left
    // An origin outside 0 to 3 is clamped to the nearest valid entry, so the table is not read out
    // of bounds.
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float sweep = amount * 360 * (clockwise ? 1.0f : -1.0f);
    const Vector2 c = rect.center();
    const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
    auto onRim = [&](float deg) {
        const float a = deg * Mathf::Deg2Rad;
        const float dx = std::sin(a), dy = -std::cos(a);
        const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
        const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
        // The ray stops at whichever edge it meets first. In a 100 x 50 rect at 45 degrees, tx is
        // about 70.7 and ty about 35.4, so the point lies 25 right of and 25 above the centre. The
        // huge fallback stands for an edge the ray never meets.
        const float t = std::min(tx, ty);
        return Vector2(c.x + dx * t, c.y + dy * t);
    };
    std::vector<Vector2> rim;
    // Steps span at most about 5 degrees: an amount of 0.25 sweeps 90 degrees in 18 steps, giving
    // 19 points.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / 5)));
    for (int i = 0; i <= steps; ++i) rim.push_back(onRim(start + sweep * static_cast<float>(i) / steps));
    return rim;
}

}  // namespace

void Image::Draw(Renderer& r, const GraphicDrawContext& ctx) const {
    auto* rt = rectTransform();
    if (!rt) return;
    Color c = DrawColor();
    c.a *= ctx.groupAlpha;
    if (c.a <= 0) return;
    const Placement p = Place(*rt, ctx.screenHeight);
    static const SpriteRecipe kPlain{};
    // The recipe is a local copy, so the rotation and aspect changes here do not reach the shared
    // sprite.
    SpriteRecipe recipe = Rotated(sprite ? sprite->recipe() : kPlain, p.clockwiseDeg);
    if (preserveAspect) recipe.preserveAspect = true;

    // A full Filled image takes the same path as the other types, so a radial one shows its whole
    // sprite, not just the fill colour.
    if (type != Type::Filled || fillAmount_ >= 1) {
        DrawSprite(r, recipe, p.rect, c);
        return;
    }
    if (fillAmount_ <= 0) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        SpriteFill fill;
        fill.method = fillMethod == FillMethod::Horizontal ? SpriteFill::Method::Horizontal : SpriteFill::Method::Vertical;
        // For straight fills, any origin other than 0 counts as the far end.
        fill.origin = fillOrigin == 0 ? SpriteFill::Origin::Start : SpriteFill::Origin::End;
        fill.amount = fillAmount_;
        DrawSprite(r, recipe, p.rect, c, fill);
        return;
    }
    // Radial fills draw the filled wedge in the sprite's fill colour: a clip can only be a rect.
    const Color wedge = (recipe.shape == SpriteShape::None ? Color::clear() : recipe.fill) * c;
    if (wedge.a <= 0) return;
    const auto rim = RadialRim(p.rect, fillOrigin, fillClockwise, fillAmount_);
    r.FillFan(p.rect.center(), rim, wedge);
}

void TextLabel::Draw(Renderer& r, const GraphicDrawContext& ctx) const {
    auto* rt = rectTransform();
    if (!rt || text.empty()) return;
    Color c = DrawColor();
    c.a *= ctx.groupAlpha;
    if (c.a <= 0) return;
    const Placement p = Place(*rt, ctx.screenHeight);
    // Placed height over layout height gives the scale: 150 pixels for 100 units is 1.5, so a font
    // size of 36 becomes 54 pixels. A rect without height would divide by zero, so the transform's
    // scale is used instead.
    const float pixelsPerUnit = p.rect.height > 0 && rt->rect().height > 0 ? p.rect.height / rt->rect().height
                                                                           : std::fabs(rt->lossyScale().y);
    TextStyle style;
    style.font.sizePx = std::max(1.0f, fontSize * pixelsPerUnit);
    style.font.bold = bold;
    style.font.italic = italic;
    style.color = c;
    // The enum is a grid of three columns: Right is 5, where 5 % 3 = 2 picks the right side and 5
    // / 3 = 1 the middle band.
    const int a = static_cast<int>(alignment);
    style.horizontal = a % 3 == 0 ? HAlign::Left : a % 3 == 1 ? HAlign::Center : HAlign::Right;
    style.vertical = a / 3 == 0 ? VAlign::Top : a / 3 == 1 ? VAlign::Middle : VAlign::Bottom;
    style.richText = richText;
    style.wrap = enableWordWrapping;
    style.lineSpacing = lineSpacing;
    r.Text(text, p.rect, style);
}

}  // namespace engine
