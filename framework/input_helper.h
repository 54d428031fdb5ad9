#pragma once
#include "engine/input/input.h"

// The framework's keyboard wrapper: the same answers as engine::Input, for the current frame.
class InputHelper {
public:
    // Every key code the engine knows can be read.
    static bool IsKeySupported(engine::KeyCode key);
    static bool GetKey(engine::KeyCode key);
    static bool GetKeyDown(engine::KeyCode key);
    static bool GetKeyUp(engine::KeyCode key);
};
