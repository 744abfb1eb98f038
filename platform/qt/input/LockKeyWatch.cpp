/*
 * Answers lock-key queries from a cache that key activity marks stale. NoteKeyActivity flips a
 * tracked state when a lock key goes down; the next Current copies that state, lets the X display
 * overwrite what it can tell and caches the result, which QueryLockKeys fetches through the
 * running session.
 */
#include "platform/qt/input/LockKeyWatch.h"

#include <utility>

#include <QGuiApplication>

#include "platform/qt/app/QtSession.h"
#include "platform/qt/input/LockKeys.h"

namespace platform::qt {

void LockKeyWatch::NoteKeyActivity(int qtKey, bool press) {
    m_dirty = true;
    if (!press)
        return;
    switch (qtKey) {
    case Qt::Key_CapsLock:
        m_tracked.caps = !m_tracked.caps;
        break;
    case Qt::Key_NumLock:
        m_tracked.num = !m_tracked.num;
        break;
    case Qt::Key_ScrollLock:
        m_tracked.scroll = !m_tracked.scroll;
        break;
    default:
        break;
    }
}

native::LockKeys LockKeyWatch::Current() {
    // Read and cleared in one step, so calls between two key events reuse m_locks without asking
    // the display.
    if (std::exchange(m_dirty, false)) {
        native::LockKeys locks = m_tracked;
        if (auto* x11 =
                qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
            QueryX11LockKeys(x11->display(), locks);
        m_locks = locks;
    }
    return m_locks;
}

} // namespace platform::qt

namespace platform::native {

bool QueryLockKeys(LockKeys& locks) {
    qt::QtSession* session = qt::RunningSession();
    if (!session)
        return false;
    locks = session->LockKeys().Current();
    return true;
}

} // namespace platform::native
