/*
 * Ties the application object to Qt's event loop: an event filter sees the application's events,
 * and idle work runs whenever the dispatcher is about to block. Frames enter and leave a list that
 * the idle pass walks; key activity marks the lock-key state stale, and the next pass refreshes it
 * before handing it to the frames.
 */
#include "platform/qt/AppServices.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>

#include "platform/qt/FrameNative.h"
#include "platform/qt/InputFilter.h"

namespace platform::native {

// The QCoreApplication must exist by now. The filter is also the connection's context object, so
// the connection cannot outlive it.
AppServices::AppServices(CWinApp& app) : m_app(app) {
    m_inputFilter = MakeInputFilter(*this);
    QCoreApplication::instance()->installEventFilter(m_inputFilter.get());
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        m_idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                                  m_inputFilter.get(), [this] { RunIdle(); });
}

AppServices::~AppServices() {
    // Idle work is cut off first, so that none runs on a half-destroyed object.
    QObject::disconnect(m_idle);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(m_inputFilter.get());
}

HBRUSH AppServices::SysColorBrush(int nIndex) {
    if (nIndex < 0 || nIndex >= static_cast<int>(m_brushes.size()))
        nIndex = COLOR_BTNFACE;
    // The pointer given out leads into m_brushes: a later call for the same index recolours the
    // brush that earlier callers hold.
    HBRUSH__& brush = m_brushes[static_cast<std::size_t>(nIndex)];
    brush.colour = GetSysColor(nIndex); // follows the palette
    return &brush;
}

bool AppServices::StartDesktopServices() {
    if (m_failDesktopServices)
        return false;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
        !QGuiApplication::clipboard())
        return false;
    m_desktopStarted = true;
    return true;
}

void AppServices::FrameCreated(FrameNative* frame) {
    m_frames.push_back(frame);
}

void AppServices::FrameDestroyed(FrameNative* frame) {
    m_frames.erase(std::remove(m_frames.begin(), m_frames.end(), frame), m_frames.end());
}

void AppServices::NoteKeyActivity(int qtKey, bool press) {
    m_locksDirty = true;
    if (!press)
        return;
    switch (qtKey) {
    case Qt::Key_CapsLock:
        m_trackedLocks.caps = !m_trackedLocks.caps;
        break;
    case Qt::Key_NumLock:
        m_trackedLocks.num = !m_trackedLocks.num;
        break;
    case Qt::Key_ScrollLock:
        m_trackedLocks.scroll = !m_trackedLocks.scroll;
        break;
    default:
        break;
    }
}

void AppServices::RefreshLockKeys() {
    m_locksDirty = false;
    // The state tracked from key presses stands where there is no X11 to ask.
    LockKeys locks = m_trackedLocks;
    if (auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        QueryX11LockKeys(x11->display(), locks);
    m_locks = locks;
}

void AppServices::RunIdle() {
    // A nested event loop started by a frame's update would bring control back here.
    if (m_inIdle)
        return;
    m_inIdle = true;
    if (m_locksDirty)
        RefreshLockKeys();
    // An update may create or destroy frames and so change m_frames. The walk uses a copy and
    // looks each frame up again before touching it.
    const std::vector<FrameNative*> frames = m_frames;
    for (FrameNative* frame : frames)
        if (std::find(m_frames.begin(), m_frames.end(), frame) != m_frames.end())
            frame->IdleUpdate(m_locks);
    m_inIdle = false;
}

AppServices* Services() {
    CWinApp* app = AfxGetApp();
    return app ? app->LayerServices() : nullptr;
}

} // namespace platform::native
