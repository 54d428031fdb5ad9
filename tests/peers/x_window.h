#pragma once
// The one thing the window test asks of the display server directly: a polite close, as a window
// manager's close button sends it (xdotool can only destroy a window, which no program survives).
#include <string>

namespace testing_support {

// Sends WM_DELETE_WINDOW to `window` on `display` (":3"); false when the display cannot be reached.
bool AskWindowToClose(const std::string& display, unsigned long window);

}  // namespace testing_support
