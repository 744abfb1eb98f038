#pragma once
// The keyboard as the X display knows it: the lock keys as the status bar shows them, and how
// a held key repeats.

#include "platform/native/Desktop.h"

namespace platform::qt {

// Lock-key state from the X display, when the application runs on one; false when it cannot be
// asked (out is left as it was).
bool QueryX11LockKeys(void* display, native::LockKeys& out);

// Asks the X display to send a held key's repeats as presses only, without the releases between
// them; false when it cannot (no display, or one without the keyboard extension).
bool UseDetectableAutoRepeat(void* display);

} // namespace platform::qt
