#pragma once
// Pointer and keyboard state. The window, tests and the scripted player all feed it through
// InputFeed; the game reads it through Input. Nothing fed is visible until the frame loop calls
// InputFeed::BeginFrame(), which turns what was fed since the previous frame into this frame's
// held / pressed (down) / released (up) state, so every reader sees the same state for a whole frame.
//
// A key shows at most one change per frame, and changes are never lost: a press and release fed
// within one frame show as pressed (and held) on that frame and released on the next. Further quick
// changes are queued for later frames (up to a small cap, beyond which back-and-forth pairs collapse,
// keeping the final state right).
#include <cstdint>

#include "engine/math/vector.h"

namespace engine {

enum class KeyCode : int {
    None,
    Space, Return, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter, Minus, Equals, Comma, Period, Slash,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    // Mouse buttons are keys too: GetKey(KeyCode::Mouse0) == GetMouseButton(0).
    Mouse0, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Mouse6) + 1;
inline constexpr int kMouseButtonCount = 7;  // Mouse0 (primary) .. Mouse6

// What the game reads. Mouse buttons outside 0..6 and KeyCode::None read as not held.
class Input {
public:
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Screen pixels, origin bottom-left, z = 0; as of the start of this frame.
    static Vector3 mousePosition();
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Any key or mouse button held / pressed this frame.
    static bool anyKey();
    static bool anyKeyDown();
    // The mouse as the finger: 1 while the primary button is held, else 0.
    static int touchCount();
};

// The feeding side. Out-of-range buttons and KeyCode::None are ignored.
class InputFeed {
public:
    static void SetPointerPosition(Vector2 screenPx);
    static void SetMouseButton(int button, bool held);
    static void SetKey(KeyCode key, bool held);
    // Called once at the start of every frame by the frame loop.
    static void BeginFrame();
    // Back to nothing held, pointer at (0, 0), nothing pending. Also run by ResetStatics().
    static void Reset();
};

}  // namespace engine
