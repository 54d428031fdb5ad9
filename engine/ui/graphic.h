#pragma once
// Drawable interface elements: the Graphic base, images and rich-text labels.
//
// What shows is color x tint x the canvas groups' alpha. `tint` belongs to the selectable that
// drives this graphic (a button's pressed or disabled colour) and is not stored with the component.
#include <string>

#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"

namespace engine {

class Renderer;
class Canvas;

struct GraphicDrawContext {
    float screenHeight = 0;  // flips y-up world positions to the renderer's y-down pixels
    float groupAlpha = 1;
};

class Graphic : public Behaviour, public Fadeable {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    Color tint = Color::white();

    RectTransform* rectTransform() const { return RectTransform::Of(transform()); }
    // The canvas this graphic draws on (the nearest canvas above it), or null.
    Canvas* canvas() const;

    float fadeAlpha() const override { return color.a; }
    void setFadeAlpha(float a) override { color.a = a; }

    // Whether a screen point (pixels, y up) hits this graphic; the rect by default.
    virtual bool Raycast(Vector2 screenPoint) const;
    virtual void Draw(Renderer& r, const GraphicDrawContext& ctx) const = 0;

    // The rect in the renderer's y-down pixels (axis-aligned bounds when rotated).
    Rect ScreenRect(float screenHeight) const;
    // The colour that shows, before group alpha.
    Color DrawColor() const { return color * tint; }

    ENGINE_FIELDS_WITH_BASE(Behaviour, color, raycastTarget)
};

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    // Radial90 and Radial180 fill as Radial360 does.
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right,
    // 2 top, 3 left.

    Ref<Sprite> sprite;
    Type type = Type::Simple;  // "imageType" in JSON
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1 (NaN counts as 0).
    void setFillAmount(float v);

    void Draw(Renderer& r, const GraphicDrawContext& ctx) const override;

    template <class V_>
    void Reflect(V_& v_) {
        Graphic::Reflect(v_);
        v_("sprite", sprite);
        v_("imageType", type);  // "type" names the component in templates
        v_("fillMethod", fillMethod);
        v_("fillOrigin", fillOrigin);
        v_("fillAmount", fillAmount_);
        v_("fillClockwise", fillClockwise);
        v_("preserveAspect", preserveAspect);
        if constexpr (std::is_same_v<V_, JsonReader>) setFillAmount(fillAmount_);
    }

private:
    float fillAmount_ = 1;
};

// Label alignment: vertical band then horizontal position.
enum class TextAlignment {
    TopLeft = 0, Top = 1, TopRight = 2,
    Left = 3, Center = 4, Right = 5,
    BottomLeft = 6, Bottom = 7, BottomRight = 8,
};

// A rich-text label (tags as in engine/render/rich_text.h). fontSize is in canvas units.
class TextLabel : public Graphic {
public:
    std::string text;
    float fontSize = 36;
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;
    bool italic = false;
    bool richText = true;
    bool enableWordWrapping = true;
    float lineSpacing = 1;

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    void Draw(Renderer& r, const GraphicDrawContext& ctx) const override;

    ENGINE_FIELDS_WITH_BASE(Graphic, text, fontSize, alignment, bold, italic, richText, enableWordWrapping,
                            lineSpacing)
};

}  // namespace engine
