/*
 * OfColour narrows a recorded command list, BoxOf folds the points of a list into one Box, and
 * boxes are then compared by size or overlap.
 */
#pragma once
// Reading recorded draw calls: those of one colour, and the screen box their points span.
#include <algorithm>
#include <vector>

#include "engine/render/canvas.h"

namespace testing_support {

struct Box {
    // Starts inside out, so the first Add sets all four edges and a box without points stays
    // empty.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(engine::Vector2 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    bool empty() const { return x1 < x0; }
    float width() const { return empty() ? 0 : x1 - x0; }
    float height() const { return empty() ? 0 : y1 - y0; }
    float area() const { return width() * height(); }
    float Overlap(const Box& o) const {
        // Both spans must be positive, since two negative gaps would multiply to a positive area;
        // x ranges 0 to 10 and 6 to 20 share 4.
        const float w = std::min(x1, o.x1) - std::max(x0, o.x0), h = std::min(y1, o.y1) - std::max(y0, o.y0);
        return w > 0 && h > 0 ? w * h : 0;
    }
};

inline Box BoxOf(const std::vector<engine::RecordingRenderer::Command>& cmds) {
    Box b;
    for (const auto& c : cmds)
        for (const engine::Vector2& p : c.points) b.Add(p);
    return b;
}

inline std::vector<engine::RecordingRenderer::Command> OfColour(
    const std::vector<engine::RecordingRenderer::Command>& cmds, engine::Color c) {
    std::vector<engine::RecordingRenderer::Command> out;
    for (const auto& cmd : cmds)
        if (cmd.color == c) out.push_back(cmd);
    // Matches keep their recorded order.
    return out;
}

}  // namespace testing_support
