#include "platform/qt/app/QtSession.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/qt/app/IdleHook.h"
#include "platform/qt/app/SessionEndWatch.h"
#include "platform/qt/input/InputFilter.h"

namespace platform::qt {

namespace {

QtSession* g_session = nullptr;

// Qt's own buttons and dialogs in Japanese, as every text of the program is, whatever the locale.
std::unique_ptr<QTranslator> JapaneseQtTexts() {
    auto texts = std::make_unique<QTranslator>();
    if (!texts->load(QStringLiteral("qtbase_ja"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(texts.get()))
        return nullptr;
    return texts;
}

} // namespace

QtSession::QtSession(native::Application& app) : m_outer(g_session) {
    g_session = this;
    if (!QCoreApplication::instance())
        return;
    m_qtTexts = JapaneseQtTexts();
    m_inputFilter = MakeInputFilter(m_locks);
    QCoreApplication::instance()->installEventFilter(m_inputFilter.get());
    m_sessionEnd = std::make_unique<SessionEndWatch>(app);
    m_idle = std::make_unique<IdleHook>(app);
    // The loop ends with the main window, not with the last window a person closed.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setQuitOnLastWindowClosed(false);
}

QtSession::~QtSession() {
    m_idle.reset();
    m_sessionEnd.reset();
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->removeEventFilter(m_inputFilter.get());
        if (m_qtTexts)
            QCoreApplication::removeTranslator(m_qtTexts.get());
    }
    g_session = m_outer;
}

QtSession* RunningSession() {
    return g_session;
}

} // namespace platform::qt

namespace platform::native {

std::unique_ptr<Session> StartSession(Application& app) {
    return std::make_unique<qt::QtSession>(app);
}

} // namespace platform::native
