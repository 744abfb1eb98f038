#pragma once
// Keyboard input as messages: every key press passes the filter before any widget sees it.

#include <memory>

#include <QObject>

namespace platform::qt {

class AppServices;

// The filter the services install on the QApplication.
std::unique_ptr<QObject> MakeInputFilter(AppServices& services);

} // namespace platform::qt
