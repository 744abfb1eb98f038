// Lock-key indicators from the X display. Kept apart: X11's headers define names that clash
// with Qt's.

#include "platform/qt/LockKeys.h"

#include <X11/XKBlib.h>

namespace platform::native {

bool QueryX11LockKeys(void* display, LockKeys& out) {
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

} // namespace platform::native
