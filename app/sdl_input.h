#pragma once
// SDL mouse and keyboard events into engine::InputFeed. The mouse is the finger (the left button
// is button 0). The game's screen is the window's drawable area in pixels with the origin at the
// bottom-left, so a point at SDL window coordinates (x, y) becomes
//   (x * pixelW / windowW, pixelH - y * pixelH / windowH)
// which also covers high-density displays where the window's coordinates are not pixels.
#include <SDL.h>

#include <bitset>

#include "engine/input/input.h"
#include "engine/math/vector.h"

namespace app {

struct WindowMetrics {
    int windowW = 540, windowH = 960;  // SDL's window coordinates
    int pixelW = 540, pixelH = 960;    // the drawable area
};

WindowMetrics MetricsOf(SDL_Window* window);
engine::Vector2 WindowToScreen(float x, float y, const WindowMetrics& m);
// KeyCode::None for keys the game has no name for.
engine::KeyCode KeyFromSdl(SDL_Keycode key);
// 0 left, 1 right, 2 middle, 3 and 4 the side buttons; -1 otherwise.
int MouseButtonFromSdl(Uint8 button);

class SdlInput {
public:
    explicit SdlInput(const WindowMetrics& metrics = {}) : metrics_(metrics) {}
    const WindowMetrics& metrics() const { return metrics_; }
    void SetMetrics(const WindowMetrics& metrics) { metrics_ = metrics; }

    // Feeds the event into InputFeed; true when it was one this handles. Window size changes
    // update the mapping; losing focus releases everything held, so no key stays stuck down.
    bool Handle(const SDL_Event& e);
    void ReleaseAll();

private:
    void Set(engine::KeyCode key, bool held);

    WindowMetrics metrics_;
    std::bitset<engine::kKeyCodeCount> held_;
};

}  // namespace app
