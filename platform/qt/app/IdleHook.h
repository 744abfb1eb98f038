#pragma once
// Idle time on Qt: each time a loop is about to wait for events, the application hears it.

#include <QMetaObject>

#include "platform/native/Desktop.h"

namespace platform::qt {

class IdleHook {
public:
    explicit IdleHook(native::Application& app);
    ~IdleHook();
    IdleHook(const IdleHook&) = delete;
    IdleHook& operator=(const IdleHook&) = delete;

private:
    QMetaObject::Connection m_connection;
};

} // namespace platform::qt
