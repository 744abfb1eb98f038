#pragma once
// The lock keys as the status bar shows them, and their state as the X display knows it.

namespace platform::native {

struct LockKeys {
    bool caps = false;
    bool num = false;
    bool scroll = false;
    friend bool operator==(const LockKeys&, const LockKeys&) = default;
};

// Lock-key state from the X display, when the application runs on one; false when it cannot be
// asked (out is left as it was).
bool QueryX11LockKeys(void* display, LockKeys& out);

} // namespace platform::native
