/*
 * Builds shapes and text from the few primitives a backend supplies: rects, lines, circles and
 * fans become polygons for FillPolygon, and laid-out text becomes DrawRun calls. NullRenderer
 * overrides the shapes to count them instead, and RecordingRenderer calls NullRenderer first and
 * then stores the command with the clip in force.
 */
#include "engine/render/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

Renderer::~Renderer() = default;

std::vector<Vector2> RectCorners(const Rect& r) {
    // The corners go round the outline, top-left, top-right, bottom-right, bottom-left on screen,
    // so the polygon does not cross itself.
    return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
}

int CircleSegments(float radius) {
    // Radius 10 gives 8 + 8 = 16 segments; radius 4 gives 11, raised to 12; above 116 pixels the
    // cap of 96 holds.
    const int n = static_cast<int>(std::ceil(std::fabs(radius) * 0.75f)) + 8;
    return std::clamp(n, 12, 96);
}

std::vector<Vector2> EllipsePoints(Vector2 center, float rx, float ry, int segments) {
    std::vector<Vector2> pts;
    segments = std::max(segments, 3);
    pts.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        // Dividing by the full count stops one step short of the start, so no point is doubled:
        // four segments give 0, 90, 180 and 270 degrees.
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        pts.push_back({center.x + rx * std::cos(a), center.y + ry * std::sin(a)});
    }
    return pts;
}

void Renderer::FillRect(const Rect& r, Color c) {
    const std::vector<Vector2> pts = RectCorners(r);
    FillPolygon(pts, c);
}

void Renderer::Line(Vector2 a, Vector2 b, float width, Color c) {
    const Vector2 d = b - a;
    const float len = d.magnitude();
    // A zero-length segment has no direction, and the division by len below would give NaN.
    if (len <= 0) return;
    const float half = std::max(width, 1.0f) * 0.5f;
    // The unit normal scaled to half the width. From (0,0) to (10,0) at width 4 it is (0,2), so
    // the quad spans y from -2 to 2.
    const Vector2 n = Vector2(-d.y / len, d.x / len) * half;
    const Vector2 pts[4] = {a + n, b + n, b - n, a - n};
    FillPolygon(pts, c);
}

void Renderer::FillCircle(Vector2 center, float radius, Color c) {
    // Written as a negation so that a NaN radius is refused as well.
    if (!(radius > 0)) return;
    const std::vector<Vector2> pts = EllipsePoints(center, radius, radius, CircleSegments(radius));
    FillPolygon(pts, c);
}

void Renderer::FillFan(Vector2 center, std::span<const Vector2> rim, Color c) {
    if (rim.size() < 2) return;
    for (size_t i = 0; i < rim.size(); ++i) {
        // The modulo closes the rim: with five points the last triangle joins point 4 to point 0.
        const Vector2 tri[3] = {center, rim[i], rim[(i + 1) % rim.size()]};
        FillPolygon(tri, c);
    }
}

void Renderer::SetClip(std::optional<Rect> clip) {
    // Stored before the backend is told, so clip() already gives the new value inside ApplyClip.
    clip_ = clip;
    ApplyClip(clip_);
}

TextLayout Renderer::Layout(std::string_view utf8, const Rect& box, const TextStyle& style) const {
    std::vector<TextRun> runs;
    if (style.richText) runs = ParseRichText(utf8, style.font, style.color);
    else if (!utf8.empty()) runs.push_back({std::string(utf8), style.font, style.color});
    TextLayoutOptions options;
    options.horizontal = style.horizontal;
    options.vertical = style.vertical;
    options.wrap = style.wrap;
    options.lineSpacing = style.lineSpacing;
    options.emptyLineFont = style.font;
    return LayoutText(runs, *this, box, options);
}

Vector2 Renderer::Text(std::string_view utf8, const Rect& box, const TextStyle& style) {
    const TextLayout layout = Layout(utf8, box, style);
    for (const PlacedRun& run : layout.runs) {
        // Fully transparent runs are not drawn but still count in the returned size.
        if (run.color.a <= 0) continue;
        DrawRun(run.text, run.topLeft, run.font, run.color);
    }
    return layout.size;
}

Vector2 Renderer::MeasureText(std::string_view utf8, const TextStyle& style, float maxWidth) const {
    // Alignment is reset on a copy because only the block's size is wanted. Going through the same
    // Layout as Text keeps measured and drawn sizes in agreement.
    TextStyle s = style;
    s.horizontal = HAlign::Left;
    s.vertical = VAlign::Top;
    return Layout(utf8, Rect(0, 0, maxWidth, 0), s).size;
}

// --- NullRenderer ---

void NullRenderer::Clear(Color) { ++counts_.clears; }
void NullRenderer::FillPolygon(std::span<const Vector2> points, Color) {
    if (points.size() >= 3) ++counts_.polygons;
}
// Does not call the base version, so a rect counts once and not also as a polygon. FillFan is not
// virtual and does reach FillPolygon: five rim points count as five polygons.
void NullRenderer::FillRect(const Rect&, Color) { ++counts_.rects; }
void NullRenderer::Line(Vector2, Vector2, float, Color) { ++counts_.lines; }
void NullRenderer::FillCircle(Vector2, float, Color) { ++counts_.circles; }
void NullRenderer::DrawRun(std::string_view, Vector2, const FontStyle&, Color) { ++counts_.runs; }

Vector2 NullRenderer::MeasureRun(std::string_view utf8, const FontStyle& font) const {
    // Code points, not bytes: continuation bytes (10xxxxxx) do not start one.
    int codePoints = 0;
    for (const char ch : utf8) {
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++codePoints;
    }
    const float em = font.bold ? 0.6f : 0.5f;
    // Four regular characters at size 20 measure 4 * 0.5 * 20 = 40 wide and 20 high.
    return {static_cast<float>(codePoints) * em * font.sizePx, font.sizePx};
}

FontMetrics NullRenderer::Metrics(const FontStyle& font) const {
    return {0.8f * font.sizePx, 0.2f * font.sizePx, 1.2f * font.sizePx};
}

// --- RecordingRenderer ---

void RecordingRenderer::Clear(Color c) {
    NullRenderer::Clear(c);
    commands_.push_back({Kind::Clear, c, {}, 0, {}, {}, clip()});
}
void RecordingRenderer::FillPolygon(std::span<const Vector2> points, Color c) {
    NullRenderer::FillPolygon(points, c);
    // Matches the base class's own test, so the polygon count and the recorded polygons agree.
    if (points.size() < 3) return;
    commands_.push_back({Kind::Polygon, c, {points.begin(), points.end()}, 0, {}, {}, clip()});
}
void RecordingRenderer::FillRect(const Rect& r, Color c) {
    NullRenderer::FillRect(r, c);
    commands_.push_back({Kind::Rect, c, RectCorners(r), 0, {}, {}, clip()});
}
void RecordingRenderer::Line(Vector2 a, Vector2 b, float width, Color c) {
    NullRenderer::Line(a, b, width, c);
    commands_.push_back({Kind::Line, c, {a, b}, width, {}, {}, clip()});
}
void RecordingRenderer::FillCircle(Vector2 center, float radius, Color c) {
    NullRenderer::FillCircle(center, radius, c);
    commands_.push_back({Kind::Circle, c, {center}, radius, {}, {}, clip()});
}
void RecordingRenderer::DrawRun(std::string_view utf8, Vector2 topLeft, const FontStyle& font, Color c) {
    NullRenderer::DrawRun(utf8, topLeft, font, c);
    // The text is copied into the command, since the view may not outlive this call.
    commands_.push_back({Kind::Run, c, {topLeft}, font.sizePx, std::string(utf8), font, clip()});
}

}  // namespace engine
