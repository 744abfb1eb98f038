// The keyboard of the X display. Kept apart: X11's headers define names that clash
// with Qt's.

#include "platform/qt/input/LockKeys.h"

#include <X11/XKBlib.h>

namespace platform::qt {

bool QueryX11LockKeys(void* display, native::LockKeys& out) {
    auto* d = static_cast<Display*>(display);
    if (!d)
        return false;
    const auto indicator = [d](const char* name, bool& on) {
        const Atom atom = XInternAtom(d, name, True);
        Bool state = False;
        if (atom != None && XkbGetNamedIndicator(d, atom, nullptr, &state, nullptr, nullptr))
            on = state != False;
    };
    indicator("Caps Lock", out.caps);
    indicator("Num Lock", out.num);
    indicator("Scroll Lock", out.scroll);
    return true;
}

bool UseDetectableAutoRepeat(void* display) {
    auto* d = static_cast<Display*>(display);
    Bool supported = False;
    return d && XkbSetDetectableAutoRepeat(d, True, &supported) && supported;
}

} // namespace platform::qt
