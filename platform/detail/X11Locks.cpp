// Lock-key indicators from the X display. Kept apart: X11's headers define names that clash
// with Qt's.

#include "platform/detail/Services.h"

#ifdef RANVEL_HAVE_X11
#include <X11/XKBlib.h>
#endif

namespace platform::detail {

bool QueryX11LockKeys(void* display, LockKeys& out) {
#ifdef RANVEL_HAVE_X11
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
#else
    (void)display;
    (void)out;
    return false;
#endif
}

} // namespace platform::detail
