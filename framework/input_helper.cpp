/*
 * Passes key state queries straight to engine::Input and keeps nothing between calls; the support
 * check ignores its argument.
 */
#include "framework/input_helper.h"

bool InputHelper::IsKeySupported(engine::KeyCode /*key*/) { return true; }

bool InputHelper::GetKey(engine::KeyCode key) { return engine::Input::GetKey(key); }

bool InputHelper::GetKeyDown(engine::KeyCode key) { return engine::Input::GetKeyDown(key); }

bool InputHelper::GetKeyUp(engine::KeyCode key) { return engine::Input::GetKeyUp(key); }
