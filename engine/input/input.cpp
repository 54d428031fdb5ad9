#include "engine/input/input.h"

#include <array>

#include "engine/core/reset.h"

namespace engine {

namespace {
// Quick changes waiting for later frames, per key. Beyond this, a new change cancels the last
// queued one (a press-release pair collapses), so the final state stays right.
constexpr int kMaxPending = 8;

struct KeyState {
    bool held = false;     // this frame
    bool down = false;     // became held at this frame's start
    bool up = false;       // became not held at this frame's start
    bool fedHeld = false;  // latest state fed
    int pending = 0;       // changes fed but not yet shown; each one toggles `held`
};

struct State {
    std::array<KeyState, kKeyCodeCount> keys{};
    Vector2 fedPointer;
    Vector2 pointer;
};

State& S() {
    static State state;
    return state;
}

const ResetHook resetHook([] { InputFeed::Reset(); });

int Index(KeyCode key) { return static_cast<int>(key); }

bool Valid(KeyCode key) { return Index(key) > Index(KeyCode::None) && Index(key) < kKeyCodeCount; }

const KeyState* Find(KeyCode key) { return Valid(key) ? &S().keys[static_cast<size_t>(Index(key))] : nullptr; }

KeyCode MouseKey(int button) {
    if (button < 0 || button >= kMouseButtonCount) return KeyCode::None;
    return static_cast<KeyCode>(Index(KeyCode::Mouse0) + button);
}
}  // namespace

bool Input::GetKey(KeyCode key) {
    const KeyState* k = Find(key);
    return k != nullptr && k->held;
}
bool Input::GetKeyDown(KeyCode key) {
    const KeyState* k = Find(key);
    return k != nullptr && k->down;
}
bool Input::GetKeyUp(KeyCode key) {
    const KeyState* k = Find(key);
    return k != nullptr && k->up;
}

bool Input::GetMouseButton(int button) { return GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return GetKeyUp(MouseKey(button)); }

Vector3 Input::mousePosition() { return ToVector3(S().pointer); }

bool Input::anyKey() {
    for (const auto& k : S().keys) {
        if (k.held) return true;
    }
    return false;
}

bool Input::anyKeyDown() {
    for (const auto& k : S().keys) {
        if (k.down) return true;
    }
    return false;
}

int Input::touchCount() { return GetMouseButton(0) ? 1 : 0; }

void InputFeed::SetPointerPosition(Vector2 screenPx) { S().fedPointer = screenPx; }

void InputFeed::SetMouseButton(int button, bool held) { SetKey(MouseKey(button), held); }

void InputFeed::SetKey(KeyCode key, bool held) {
    if (!Valid(key)) return;
    KeyState& k = S().keys[static_cast<size_t>(Index(key))];
    if (k.fedHeld == held) return;
    k.fedHeld = held;
    if (k.pending < kMaxPending) {
        ++k.pending;
    } else {
        --k.pending;  // this change undoes the last queued one
    }
}

void InputFeed::BeginFrame() {
    State& s = S();
    s.pointer = s.fedPointer;
    for (auto& k : s.keys) {
        k.down = false;
        k.up = false;
        if (k.pending == 0) continue;
        --k.pending;
        k.held = !k.held;
        (k.held ? k.down : k.up) = true;
    }
}

void InputFeed::Reset() { S() = State{}; }

}  // namespace engine
