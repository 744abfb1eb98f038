#include "platform/qt/app/AppServices.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QSessionManager>
#include <QStatusBar>
#include <QThread>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/Document.h"
#include "platform/EditView.h"
#include "platform/EnteringNote.h"
#include "platform/FrameWnd.h"
#include "platform/LayerStrings.h"
#include "platform/RecoveryFile.h"
#include "platform/qt/bars/FrameNative.h"
#include "platform/qt/bars/StatusBarNative.h"
#include "platform/qt/input/InputFilter.h"
#include "platform/qt/window/QtText.h"
#include "platform/text/Cp932.h"

namespace platform::qt {

namespace {

// The session manager's last word reaches the program as a Quit event to the application.
class SessionEndFilter : public QObject {
public:
    explicit SessionEndFilter(AppServices& services) : m_services(services) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Quit || watched != QCoreApplication::instance())
            return false;
        m_services.EndWithoutAsking();
        return true;
    }

private:
    AppServices& m_services;
};

} // namespace

AppServices::AppServices(CWinApp& app) : m_app(app) {
    // Qt's own buttons and dialogs in Japanese, as every text of the program is, whatever the
    // locale.
    m_qtTexts = std::make_unique<QTranslator>();
    if (m_qtTexts->load(QStringLiteral("qtbase_ja"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(m_qtTexts.get());
    m_inputFilter = MakeInputFilter(*this);
    m_sessionFilter = std::make_unique<SessionEndFilter>(*this);
    QCoreApplication::instance()->installEventFilter(m_inputFilter.get());
    QCoreApplication::instance()->installEventFilter(m_sessionFilter.get());
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        m_idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                                  m_inputFilter.get(), [this] { RunIdle(); });
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The loop ends with the main window, not with the last window a person closed.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        QObject::connect(gui, &QGuiApplication::commitDataRequest, m_sessionFilter.get(),
                         [this](QSessionManager& manager) {
                             // A cancel is told when the interaction ends; a release ends it.
                             if (CommitSession([&] { return manager.allowsInteraction(); }))
                                 manager.release();
                             else
                                 manager.cancel();
                         });
    }
}

AppServices::~AppServices() {
    QObject::disconnect(m_idle);
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->removeEventFilter(m_inputFilter.get());
        QCoreApplication::instance()->removeEventFilter(m_sessionFilter.get());
        QCoreApplication::removeTranslator(m_qtTexts.get());
    }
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
    LockKeys locks = m_trackedLocks;
    if (auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        QueryX11LockKeys(x11->display(), locks);
    m_locks = locks;
}

void AppServices::RunIdle() {
    if (m_inIdle)
        return;
    m_inIdle = true;
    if (m_locksDirty)
        RefreshLockKeys();
    const std::vector<FrameNative*> frames = m_frames;
    for (FrameNative* frame : frames)
        if (std::find(m_frames.begin(), m_frames.end(), frame) != m_frames.end())
            frame->IdleUpdate(m_locks);
    m_inIdle = false;
}

CDocument* AppServices::Document() const {
    auto* frame = dynamic_cast<CFrameWnd*>(m_app.m_pMainWnd);
    return frame ? frame->GetActiveDocument() : nullptr;
}

void AppServices::KeepUnsavedText() {
    CDocument* doc = Document();
    if (!doc || !doc->IsModified())
        return;
    const std::optional<std::string> data = doc->GetRecoveryData();
    // Nothing to keep, kept already, or the user has just said to discard it.
    if (!data || m_settled == data)
        return;
    const CString title = doc->GetNameOrUntitled();
    const std::string name = cp932::ToUtf8(title.View()).value_or(title.Bytes());
    // The state folder first; a full disk there sends the text to the next place.
    const RecoveryWrite written =
        WriteRecoveryFile(RecoveryFolders(m_app.m_pszExeName), name, std::time(nullptr), *data);
    if (written.file.empty()) {
        SayOnStderr(IDS_LAYER_TEXT_NOT_KEPT, written.error);
        return;
    }
    SayOnStderr(IDS_LAYER_TEXT_KEPT, written.file.string());
    m_settled = data;
}

void AppServices::EndWithoutAsking() {
    if (m_ending)
        return;
    m_ending = true;
    KeepUnsavedText();
    // Modal loops end first, with their dialogs cancelled; then the outermost, whose caller
    // destroys the main window.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

void AppServices::EndForLostDisplay() {
    m_displayLost = true;
    m_ending = true;
    KeepUnsavedText();
    // As a session's end closes the program, but nothing native is touched any more.
    if (m_app.m_pMainWnd)
        m_app.m_pMainWnd->DestroyWindow();
    m_app.ExitInstance();
    SayOnStderr(IDS_LAYER_DISPLAY_GONE);
}

bool AppServices::CommitSession(const std::function<bool()>& allowsInteraction) {
    CDocument* doc = Document();
    if (!doc || !doc->IsModified())
        return true;
    if (!allowsInteraction()) {
        KeepUnsavedText();
        return true;
    }
    if (!doc->SaveModified())
        return false;
    // Answered No: the session's end, or a signal after it, must not keep what was discarded.
    if (doc->IsModified())
        m_settled = doc->GetRecoveryData();
    return true;
}

QStatusBar* AppServices::MainStatusBar() const {
    FrameNative* frame = FrameNativeOf(m_app.m_pMainWnd);
    return frame && frame->StatusBar() ? qobject_cast<QStatusBar*>(frame->StatusBar()->Widget())
                                       : nullptr;
}

void AppServices::NoteRecoveryFiles() {
    QStatusBar* bar = MainStatusBar();
    // A note about the file just opened goes first: this one comes back at every start.
    if (!bar || !bar->currentMessage().isEmpty())
        return;
    const std::vector<std::filesystem::path> folders = RecoveryFolders(m_app.m_pszExeName);
    const auto folder = std::find_if(folders.begin(), folders.end(),
                                     [](const auto& f) { return CountRecoveryFiles(f) != 0; });
    if (folder == folders.end())
        return;
    QString shown = QFile::decodeName(QByteArray::fromStdString(folder->string()));
    const QString home = QDir::homePath();
    if (shown.startsWith(home + u'/'))
        shown.replace(0, home.size(), u'~');
    // Over the idle text, as a status-bar message: a menu prompt replaces it.
    bar->showMessage(ToQString(AfxLoadString(IDS_LAYER_RECOVERED_TEXTS).View()).arg(shown));
}

void AppServices::NoteReplaced(std::size_t count) {
    if (count == 0)
        return;
    // Said once the event is done, for all its characters together.
    if (std::exchange(m_replaced, m_replaced + count) == 0)
        QMetaObject::invokeMethod(
            m_sessionFilter.get(), [this] { ShowReplacedNote(); }, Qt::QueuedConnection);
}

void AppServices::ShowReplacedNote() {
    const std::size_t count = std::exchange(m_replaced, 0);
    QStatusBar* bar = MainStatusBar();
    if (!bar || count == 0)
        return;
    // Over the idle text for a while, as a status-bar message.
    constexpr int kShownFor = 15000; // ms
    bar->showMessage(ToQString(AfxLoadString(IDS_LAYER_REPLACED_CHARACTERS).View()).arg(count),
                     kShownFor);
}

AppServices* Services() {
    CWinApp* app = AfxGetApp();
    return app ? app->LayerServices() : nullptr;
}

} // namespace platform::qt

void NoteReplacedCharacters(std::size_t count) {
    if (platform::qt::AppServices* services = platform::qt::Services())
        services->NoteReplaced(count);
}
