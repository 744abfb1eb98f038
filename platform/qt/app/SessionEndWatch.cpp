/*
 * Turns two Qt notices of the session's end into calls on the application, which must outlive this
 * object. A commit request is answered by CommitSession's result; a Quit event ends the run
 * without asking.
 */
#include "platform/qt/app/SessionEndWatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>

namespace platform::qt {

SessionEndWatch::SessionEndWatch(native::Application& app) : m_app(app) {
    QCoreApplication::instance()->installEventFilter(this);
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
            // A cancel is told when the interaction ends; a release ends it.
            if (m_app.CommitSession([&] { return manager.allowsInteraction(); }))
                manager.release();
            else
                manager.cancel();
        });
}

SessionEndWatch::~SessionEndWatch() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool SessionEndWatch::eventFilter(QObject* watched, QEvent* event) {
    // Quit events sent to other objects pass through untouched.
    if (event->type() != QEvent::Quit || watched != QCoreApplication::instance())
        return false;
    m_app.EndWithoutAsking();
    // Swallowed, so that Qt does not also exit the loop on its own.
    return true;
}

} // namespace platform::qt
