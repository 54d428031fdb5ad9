#pragma once
// An axis-aligned rectangle: position (x, y) is the corner with the smallest coordinates, so in
// y-down screen pixels it is the top-left corner. width and height are expected non-negative.
#include "engine/math/mathf.h"
#include "engine/math/vector.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }

    // Half-open: the min edges are inside, the max edges are not.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
    }
    // The common part; an empty rect (zero size, at the clamped corner) when they do not meet.
    static constexpr Rect Intersect(const Rect& a, const Rect& b) {
        const float x0 = Mathf::Max(a.x, b.x), y0 = Mathf::Max(a.y, b.y);
        const float x1 = Mathf::Max(x0, Mathf::Min(a.xMax(), b.xMax()));
        const float y1 = Mathf::Max(y0, Mathf::Min(a.yMax(), b.yMax()));
        return MinMaxRect(x0, y0, x1, y1);
    }
    // Shrunk by d on every side (grown for negative d); never below zero size.
    constexpr Rect Inset(float d) const {
        const float w = Mathf::Max(0.0f, width - 2 * d), h = Mathf::Max(0.0f, height - 2 * d);
        return {center().x - w * 0.5f, center().y - h * 0.5f, w, h};
    }
};

constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

}  // namespace engine
