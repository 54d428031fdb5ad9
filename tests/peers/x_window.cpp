/*
 * Opens its own connection to the display, sends the window one WM_PROTOCOLS client message and
 * closes the connection again.
 */
#include "peers/x_window.h"

// Xlib's macros (None, Bool, Status, ...) stay in this file.
#include <X11/Xlib.h>

namespace testing_support {

bool AskWindowToClose(const std::string& display, unsigned long window) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(d, window, False, NoEventMask, &e);
    XSync(d, False);
    XCloseDisplay(d);
    // Nonzero says only that the event could be encoded and sent, not that the window reacted.
    return sent != 0;
}

}  // namespace testing_support
