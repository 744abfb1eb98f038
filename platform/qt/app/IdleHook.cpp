/*
 * Calls the application's Idle whenever the creating thread's event dispatcher is about to block,
 * until the hook is destroyed; the application must outlive it.
 */
#include "platform/qt/app/IdleHook.h"

#include <QAbstractEventDispatcher>
#include <QObject>

namespace platform::qt {

IdleHook::IdleHook(native::Application& app) {
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        m_connection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                                        dispatcher, [&app] { app.Idle(); });
}

IdleHook::~IdleHook() {
    QObject::disconnect(m_connection);
}

} // namespace platform::qt
