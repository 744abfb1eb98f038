#pragma once
// Keyboard input as messages: every key press passes the filter before any widget sees it.

#include <memory>

#include <QObject>

namespace platform::qt {

class LockKeyWatch;

// The filter the session installs on the QApplication; it tells locks of keyboard activity.
std::unique_ptr<QObject> MakeInputFilter(LockKeyWatch& locks);

} // namespace platform::qt
