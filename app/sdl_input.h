#pragma once
// SDL mouse and keyboard events into engine::InputFeed. The mouse is the finger (the left button
// is button 0). The game's screen is its picture in the window's drawable area (app/game_picture.h),
// in pixels with the origin at its bottom-left, so a point at SDL window coordinates (x, y) is first
//   (x * pixelW / windowW, y * pixelH / windowH)
// in the drawable area, which also covers high-density displays where the window's coordinates
// are not pixels, and then taken into the picture.
#include <SDL.h>

#include <bitset>

#include "app/game_picture.h"
#include "engine/input/input.h"
#include "engine/math/vector.h"

namespace app {

struct WindowMetrics {
    int windowW = 540, windowH = 960;  // SDL's window coordinates
    int pixelW = 540, pixelH = 960;    // the drawable area
    PictureRect picture;               // the game's picture in it; empty: all of it

    PictureRect pictureRect() const { return picture.width > 0 ? picture : PictureRect{0, 0, pixelW, pixelH}; }
};

// The window's sizes, with the game's picture fitted into its drawable area.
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
