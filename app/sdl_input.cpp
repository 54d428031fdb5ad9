/*
 * Turns SDL mouse, keyboard and window events into calls on engine::InputFeed. Handle does the
 * dispatching: pointer positions go through WindowToScreen with the stored metrics, while keys and
 * mouse buttons are mapped to KeyCodes and go through Set, which also records them in held_. That
 * record lets ReleaseAll lift what is still down when the window loses focus. Size events replace
 * the metrics, so later pointer events are mapped against the new window.
 */
#include "app/sdl_input.h"

namespace app {

using engine::KeyCode;

// The picture is fitted to the pixel size, not the window size, because WindowToScreen has already
// scaled to pixels when it uses the rectangle.
WindowMetrics MetricsOf(SDL_Window* window) {
    WindowMetrics m;
    SDL_GetWindowSize(window, &m.windowW, &m.windowH);
    SDL_GetWindowSizeInPixels(window, &m.pixelW, &m.pixelH);
    m.picture = FitGamePicture(m.pixelW, m.pixelH);
    return m;
}

// With a 540-wide window on 1080 pixels, sx is 2, so x = 100 becomes pixel 200 before AreaToScreen
// takes it into the picture. A window size of zero falls back to a ratio of 1 instead of dividing
// by zero.
engine::Vector2 WindowToScreen(float x, float y, const WindowMetrics& m) {
    const float sx = m.windowW > 0 ? static_cast<float>(m.pixelW) / static_cast<float>(m.windowW) : 1.0f;
    const float sy = m.windowH > 0 ? static_cast<float>(m.pixelH) / static_cast<float>(m.windowH) : 1.0f;
    return AreaToScreen(x * sx, y * sy, m.pictureRect());
}

// The range tests rely on both enums numbering these keys consecutively: SDLK_c - SDLK_a is 2,
// giving KeyCode::A + 2. Reordering KeyCode would silently remap keys here.
KeyCode KeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (key - SDLK_KP_1));
    }
    switch (key) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        // SDL numbers keypad 0 after keypad 9, so the 1 to 9 range above cannot include it.
        case SDLK_KP_0: return KeyCode::Keypad0;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_MINUS: return KeyCode::Minus;
        case SDLK_EQUALS: return KeyCode::Equals;
        case SDLK_COMMA: return KeyCode::Comma;
        case SDLK_PERIOD: return KeyCode::Period;
        case SDLK_SLASH: return KeyCode::Slash;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        default: return KeyCode::None;
    }
}

// SDL counts middle as 2 and right as 3, so subtracting one would swap those two; hence the
// explicit table.
int MouseButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
    }
}

// Every press and release goes through here, so held_ and the feed stay in step. The bitset index
// is unchecked: a key must be below kKeyCodeCount.
void SdlInput::Set(KeyCode key, bool held) {
    if (key == KeyCode::None) return;
    held_[static_cast<size_t>(key)] = held;
    engine::InputFeed::SetKey(key, held);
}

// Releasing through Set clears the bit as well, so a second call in a row feeds nothing.
void SdlInput::ReleaseAll() {
    for (size_t i = 0; i < held_.size(); ++i) {
        if (held_[i]) Set(static_cast<KeyCode>(i), false);
    }
}

// The result says whether the kind of event is handled, not whether anything was fed: an unmapped
// key still returns true.
bool SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            engine::InputFeed::SetPointerPosition(
                WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), metrics_));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // The press lands where the button went down, even without a motion event before it.
            engine::InputFeed::SetPointerPosition(
                WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), metrics_));
            const int button = MouseButtonFromSdl(e.button.button);
            if (button >= 0) {
                // Mouse buttons share held_ with the keys, so ReleaseAll lifts them too. The sum
                // needs Mouse0 to Mouse4 to be consecutive; the right button gives Mouse0 + 1.
                Set(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button), e.type == SDL_MOUSEBUTTONDOWN);
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Set(KeyFromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                if (SDL_Window* w = SDL_GetWindowFromID(e.window.windowID)) {
                    metrics_ = MetricsOf(w);
                } else {
                    // No window to ask (a synthetic event): keep the pixel density we had.
                    const float dx = metrics_.windowW > 0 ? static_cast<float>(metrics_.pixelW) / metrics_.windowW : 1;
                    const float dy = metrics_.windowH > 0 ? static_cast<float>(metrics_.pixelH) / metrics_.windowH : 1;
                    // Both ratios must be taken before these writes, since they come from the old
                    // sizes. At 540 units on 1080 pixels dx is 2, so a new width of 400 gives 800
                    // pixels.
                    metrics_.windowW = e.window.data1;
                    metrics_.windowH = e.window.data2;
                    metrics_.pixelW = static_cast<int>(static_cast<float>(e.window.data1) * dx + 0.5f);
                    metrics_.pixelH = static_cast<int>(static_cast<float>(e.window.data2) * dy + 0.5f);
                    metrics_.picture = FitGamePicture(metrics_.pixelW, metrics_.pixelH);
                }
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ReleaseAll();
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace app
