#pragma once
// The drawing interface the scene and interface drawers call. Everything is in screen pixels of
// the render target with the origin at the top-left and y growing downward (what window systems
// and image files use); the game's y-up screen coordinates (Input::mousePosition, camera screen
// points) convert with yDown = height() - yUp. Colours are straight (not premultiplied) alpha and
// blend over what is already drawn.
//
// Backends implement the primitives; text layout and rich-text tags are handled here, on top of
// two text primitives (DrawRun, MeasureRun) and the font metrics, so every backend lays text out
// the same way.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/render/rich_text.h"

namespace engine {

struct TextStyle {
    FontStyle font;
    Color color = Color::white();
    HAlign horizontal = HAlign::Left;
    VAlign vertical = VAlign::Top;
    bool richText = true;  // honour <b>, <i>, <size>, <color> tags
    bool wrap = false;     // word wrap at the box's width
    float lineSpacing = 1.0f;
};

class Renderer : public TextMeasurer {
public:
    ~Renderer() override;

    // Size of the render target in pixels; may change between frames (a resized window).
    virtual int width() const = 0;
    virtual int height() const = 0;

    virtual void Clear(Color c) = 0;
    // A convex polygon, either winding. Fewer than three points draw nothing.
    virtual void FillPolygon(std::span<const Vector2> points, Color c) = 0;
    virtual void FillRect(const Rect& r, Color c);
    // A segment of the given width (pixels, at least 1), square ends.
    virtual void Line(Vector2 a, Vector2 b, float width, Color c);
    virtual void FillCircle(Vector2 center, float radius, Color c);
    // A filled polygon that is star-shaped about `center` (every point seen from it): drawn as a
    // fan of triangles, so stars, hearts and other concave outlines need no triangulation.
    void FillFan(Vector2 center, std::span<const Vector2> rim, Color c);

    // Drawing is limited to the clip rect while one is set; nullopt draws everywhere.
    void SetClip(std::optional<Rect> clip);
    const std::optional<Rect>& clip() const { return clip_; }

    // Text laid out in `box` (wrapped at its width when style.wrap; aligned by the style's
    // alignment; a zero-size box aligns around a point). Returns the laid-out block's size.
    Vector2 Text(std::string_view utf8, const Rect& box, const TextStyle& style);
    Vector2 Text(std::string_view utf8, Vector2 anchor, const TextStyle& style) {
        return Text(utf8, Rect(anchor.x, anchor.y, 0, 0), style);
    }
    // Size the text would take; maxWidth > 0 wraps (when style.wrap) at that width.
    Vector2 MeasureText(std::string_view utf8, const TextStyle& style, float maxWidth = 0) const;
    TextLayout Layout(std::string_view utf8, const Rect& box, const TextStyle& style) const;

    // One line of plain text (no tags, no '\n') with its line box's top-left at `topLeft`.
    virtual void DrawRun(std::string_view utf8, Vector2 topLeft, const FontStyle& font, Color c) = 0;

protected:
    virtual void ApplyClip(const std::optional<Rect>& clip) = 0;

private:
    std::optional<Rect> clip_;
};

// Corners of r in order, for backends and drawers that build on FillPolygon.
std::vector<Vector2> RectCorners(const Rect& r);
// `segments` points on a circle (or an ellipse with radii rx, ry), clockwise on screen from +x.
std::vector<Vector2> EllipsePoints(Vector2 center, float rx, float ry, int segments);
// A count of segments that looks round at this radius.
int CircleSegments(float radius);

// Draws nothing and counts what it was asked to draw; text measures with a fixed advance
// (0.5 em per code point, 0.6 em bold) so layouts are predictable in tests.
class NullRenderer : public Renderer {
public:
    struct Counts {
        int clears = 0, polygons = 0, rects = 0, lines = 0, circles = 0, runs = 0, clips = 0;
        int total() const { return clears + polygons + rects + lines + circles + runs; }
    };

    explicit NullRenderer(int width = 540, int height = 960) : width_(width), height_(height) {}
    void Resize(int width, int height) { width_ = width; height_ = height; }

    int width() const override { return width_; }
    int height() const override { return height_; }
    void Clear(Color c) override;
    void FillPolygon(std::span<const Vector2> points, Color c) override;
    void FillRect(const Rect& r, Color c) override;
    void Line(Vector2 a, Vector2 b, float width, Color c) override;
    void FillCircle(Vector2 center, float radius, Color c) override;
    void DrawRun(std::string_view utf8, Vector2 topLeft, const FontStyle& font, Color c) override;
    Vector2 MeasureRun(std::string_view utf8, const FontStyle& font) const override;
    FontMetrics Metrics(const FontStyle& font) const override;

    const Counts& counts() const { return counts_; }
    void ResetCounts() { counts_ = {}; }

protected:
    void ApplyClip(const std::optional<Rect>&) override { ++counts_.clips; }

private:
    int width_, height_;
    Counts counts_;
};

// A NullRenderer that also keeps every command, for tests that check what was drawn and where.
class RecordingRenderer : public NullRenderer {
public:
    enum class Kind { Clear, Polygon, Rect, Line, Circle, Run };
    struct Command {
        Kind kind;
        Color color;
        std::vector<Vector2> points;  // polygon points; rect corners; line ends; circle centre
        float size = 0;               // line width, circle radius, font size
        std::string text;             // runs
        FontStyle font;
        std::optional<Rect> clip;     // in force when drawn
    };

    using NullRenderer::NullRenderer;
    void Clear(Color c) override;
    void FillPolygon(std::span<const Vector2> points, Color c) override;
    void FillRect(const Rect& r, Color c) override;
    void Line(Vector2 a, Vector2 b, float width, Color c) override;
    void FillCircle(Vector2 center, float radius, Color c) override;
    void DrawRun(std::string_view utf8, Vector2 topLeft, const FontStyle& font, Color c) override;

    const std::vector<Command>& commands() const { return commands_; }
    void ClearCommands() { commands_.clear(); }

private:
    std::vector<Command> commands_;
};

}  // namespace engine
