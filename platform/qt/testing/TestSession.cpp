// The test session on Qt's offscreen platform, driven by real Qt events.

#include "platform/testing/TestSession.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include "platform/AppRun.h"
#include "platform/Dialog.h"
#include "platform/FrameWnd.h"
#include "platform/View.h"
#include "platform/qt/app/QtSession.h"
#include "platform/qt/bars/FrameNative.h"
#include "platform/qt/bars/StatusBarNative.h"
#include "platform/qt/bars/ToolBarNative.h"
#include "platform/qt/controls/ComboBoxNative.h"
#include "platform/qt/controls/StaticNative.h"
#include "platform/qt/input/Keys.h"
#include "platform/qt/window/QtText.h"
#include "platform/text/Cp932.h"

using namespace platform::qt;

namespace {

// Runs the whole application inside a test process and works it as a user would: input becomes Qt
// key, mouse, drag and hover events, triggered actions or accessibility calls, and results are
// read back from the native widgets. Start opens a run, Close ends it by way of WM_CLOSE, and both
// go through Pump, which drains Qt's queues and then gives the application an idle pass so the
// next query sees a settled state. The helpers reach the main frame and its bars through AfxGetApp
// and give null where there is none, which their callers turn into a no-op or an empty result. The
// QApplication is shared by all sessions of the process, so what a session changes on it, such as
// the palette, has to be put back when that session is destroyed.
void EnsureApplication() {
    if (QCoreApplication::instance())
        return;
    // One application for the whole test process, never deleted: widgets of one test must not
    // outlive a QApplication of its own.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps references to argc and argv for as long as it lives, so these are static;
    // locals would dangle once this function returns.
    static int argc = 1;
    static char name[] = "ranvel-test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

std::string Utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

Qt::KeyboardModifiers QtModifiers(unsigned modifiers) {
    Qt::KeyboardModifiers m;
    if (modifiers & kShift)
        m |= Qt::ShiftModifier;
    if (modifiers & kCtrl)
        m |= Qt::ControlModifier;
    if (modifiers & kAlt)
        m |= Qt::AltModifier;
    return m;
}

// Null without an application, without a main window, or when the main window is not a frame.
CFrameWnd* MainFrame() {
    CWinApp* app = AfxGetApp();
    return app ? dynamic_cast<CFrameWnd*>(app->m_pMainWnd) : nullptr;
}

FrameNative* MainFrameNative() {
    return FrameNativeOf(MainFrame());
}

// The widget that keys go to: the target's own if it has one, else the application's focus widget.
// With no active window Qt reports no focus widget, so the next choice is the child the main
// window remembers as focused, then the window itself.
QWidget* KeyTarget(CWnd* target) {
    if (target && target->Native())
        return target->Native()->Widget();
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    if (FrameNative* frame = MainFrameNative()) {
        if (QWidget* focus = frame->Window()->focusWidget())
            return focus;
        return frame->Window();
    }
    return nullptr;
}

// One idle pass of the current run, or nothing without a run. Pump ends with it, and readers of
// toolbar and status bar state call it first so that they don't see a stale state.
void RunIdle() {
    if (CWinApp* app = AfxGetApp(); app && app->LayerRun())
        app->LayerRun()->Idle();
}

// Searches the bars in the frame's order; the first one that holds the command wins.
QToolButton* ToolbarButton(UINT nID) {
    FrameNative* frame = MainFrameNative();
    if (!frame)
        return nullptr;
    for (ToolBarNative* bar : frame->ToolBars())
        if (QToolButton* button = bar->Button(nID))
            return button;
    return nullptr;
}

QAction* MenuAction(UINT nID, bool update) {
    FrameNative* frame = MainFrameNative();
    if (!frame)
        return nullptr;
    // As when the menus open: the recent-file items exist only then.
    if (update)
        frame->UpdateAllMenus();
    return frame->MenuAction(nID);
}

// A drag and drop as the window system delivers it: to the window, at a point, where Qt finds
// the widget under it that takes drops.
Qt::DropAction Drop(CWnd* over, QMimeData& data) {
    FrameNative* frame = MainFrameNative();
    if (!frame)
        return Qt::IgnoreAction;
    QWidget* target = over && over->Native() ? over->Native()->Widget() : frame->Window();
    QWindow* window = frame->Window()->windowHandle();
    // A widget has no QWindow until its native window is created, and without one there is nothing
    // to deliver the drag to.
    if (!window)
        return Qt::IgnoreAction;
    // The events go to the top-level window, so the centre of the target is mapped into that
    // window's coordinates; Qt then finds the child at that point by itself.
    const QPointF at =
        target->mapTo(frame->Window(), QPointF(target->width() / 2.0, target->height() / 2.0));
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    // A refused move ends the drag with a leave event and no drop, so the widget that saw the
    // enter can clear its drag state.
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window, &leave);
        return Qt::IgnoreAction;
    }
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

QComboBox* ComboOf(const CWnd& wnd) {
    auto* native = NativeOf<ComboBoxNative>(&wnd);
    return native ? native->Combo() : nullptr;
}

// A key for one typed character: its Qt key and text, as a keyboard would send them.
std::pair<int, QString> KeyOfCharacter(char32_t c) {
    const QString text = QString::fromUcs4(&c, 1);
    // Control characters come before the ASCII case below, because their codes are not Qt keys. A
    // line feed and a carriage return both become the Return key, whose text is "\r".
    if (c == U'\n' || c == U'\r')
        return {Qt::Key_Return, QStringLiteral("\r")};
    if (c == U'\t')
        return {Qt::Key_Tab, QStringLiteral("\t")};
    if (c == U'\b')
        return {Qt::Key_Backspace, QStringLiteral("\b")};
    // Qt has one key for both cases of a letter: 'c' gives Key_A + 2, which is Key_C, with the
    // text "c". A capital 'C' falls to the next case and gets the same key with the text "C".
    if (c >= U'a' && c <= U'z')
        return {Qt::Key_A + static_cast<int>(c - U'a'), text};
    if (c < 0x80)
        return {static_cast<int>(c), text}; // Qt's keys for ASCII are their codes
    // Other characters of the basic plane use their upper-case code as the key: U+00E9 becomes key
    // 0xC9, while the text keeps U+00E9.
    if (c <= 0xFFFF)
        return {QChar(static_cast<char16_t>(c)).toUpper().unicode(), text};
    // Beyond U+FFFF one QChar can't hold the character, so only the text, a surrogate pair,
    // carries it.
    return {Qt::Key_unknown, text};
}

} // namespace

struct TestSession::Impl {
    explicit Impl(const res::ResourceSet& r) : resources(r) {}
    // Held by reference: the resource set must outlive the session.
    const res::ResourceSet& resources;
    bool ownsConfigHome = false;
    // Set just before StartRun and cleared by Finish. Close does nothing while it is false.
    bool started = false;
    // Read while a run starts, so a change reaches the next Start and not the current run.
    bool failDesktopServices = false;
    // A QPointer, because the hovered widget can be destroyed with its window; it then reads as
    // null and gets no leave event.
    QPointer<QWidget> hovered; // a toolbar button or a status-bar pane
    // The palette from before the first SetDesktopColours; empty while the colours were never
    // changed.
    std::optional<QPalette> usualPalette;
};

// An empty configHome makes the session create a temporary directory of its own, which the
// destructor removes; a directory given by the caller is created if needed and left in place. The
// environment is set before the QApplication is made.
TestSession::TestSession(const res::ResourceSet& resources, std::filesystem::path configHome)
    : m_impl(std::make_unique<Impl>(resources)), m_configHome(std::move(configHome)) {
    if (m_configHome.empty()) {
        // mkdtemp writes the chosen name over the X's in place, so it needs this writable copy,
        // which afterwards holds the real path.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ranvel-test-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_configHome = pattern;
        m_impl->ownsConfigHome = true;
    } else {
        std::error_code ec;
        std::filesystem::create_directories(m_configHome, ec);
    }
    // Before anything can touch the profile store or the recovery files.
    setenv("XDG_CONFIG_HOME", m_configHome.c_str(), 1);
    setenv("XDG_STATE_HOME", StateHome().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", RuntimeHome().c_str(), 1);
    EnsureApplication();
}

// The run is closed first, while its directory still exists. The palette is restored because the
// QApplication lives on into the next test.
TestSession::~TestSession() {
    Close();
    if (m_impl->usualPalette)
        QApplication::setPalette(*m_impl->usualPalette);
    if (m_impl->ownsConfigHome && !m_configHome.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_configHome, ec);
    }
}

// Ends a run still open, then starts a new one on the same configuration directory, so a test can
// restart the application and find what the earlier run stored. Returns with the view focused and
// the events drained.
BOOL TestSession::Start(std::vector<std::string> args) {
    CWinApp* app = AfxGetApp();
    if (!app)
        return FALSE;
    Close();
    // The environment belongs to the process, and another session made since the constructor may
    // have pointed it at its own directories.
    setenv("XDG_CONFIG_HOME", m_configHome.c_str(), 1);
    setenv("XDG_STATE_HOME", StateHome().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", RuntimeHome().c_str(), 1);
    // The program's name takes the first place, as in argv, so tests pass only the real arguments.
    args.insert(args.begin(), "ranvel");
    // Installed before StartRun, so that a dialog shown during start-up is answered by the test as
    // well.
    app->SetDialogResponder(&m_dialogs);
    m_impl->started = true;
    const BOOL started = app->StartRun(m_impl->resources, std::move(args), [this] {
        if (QtSession* session = RunningSession()) {
            // An empty m_printModule selects the default module.
            session->SetPrintModule(m_printModule.empty() ? RANVEL_PRINT_MODULE
                                                          : m_printModule.string());
            session->SetDesktopServicesFailure(m_impl->failDesktopServices);
        }
    });
    // A failed start is taken down by the same steps as a finished run, so the next Start begins
    // afresh.
    if (!started) {
        Finish();
        return FALSE;
    }
    if (app->m_pMainWnd && app->m_pMainWnd->Native()) {
        QWidget* window = app->m_pMainWnd->Native()->Widget();
        // Qt gives the keyboard focus only within the active window, so the window is activated
        // before the view asks for focus.
        QApplication::setActiveWindow(window);
        if (CFrameWnd* frame = MainFrame(); frame && frame->GetActiveView())
            frame->GetActiveView()->SetFocus();
    }
    Pump();
    return TRUE;
}

// Drains posted events, window-system events and deferred deletions until the session has no
// posted message in flight, then runs idle once. The limit of 1000 rounds keeps a run that goes on
// posting to itself from hanging the test.
void TestSession::Pump() {
    for (int round = 0; round < 1000; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // processEvents doesn't deliver the deletions that deleteLater asks for, so they are sent
        // by name; otherwise closed widgets would linger.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QtSession* session = RunningSession();
        if (!session || session->PostedInFlight() == 0)
            break;
    }
    RunIdle();
}

void TestSession::Close() {
    if (!m_impl->started)
        return;
    CWinApp* app = AfxGetApp();
    if (app->m_pMainWnd) {
        // WM_CLOSE takes the user's way out, with any question the application asks going to the
        // test's dialog responder.
        app->m_pMainWnd->SendMessage(WM_CLOSE);
        Pump();
    }
    // A close that was cancelled: the session ends all the same.
    Finish();
}

// Ends the run without asking. The main window goes first, and Pump delivers its pending events
// and deletions while the run still exists; only then do ExitInstance and EndRun follow.
void TestSession::Finish() {
    CWinApp* app = AfxGetApp();
    if (app->m_pMainWnd)
        app->m_pMainWnd->DestroyWindow();
    Pump();
    app->ExitInstance();
    app->SetDialogResponder(nullptr);
    app->EndRun();
    m_impl->started = false;
    // Forgotten here so that the first hover of the next run doesn't begin with a leave event for
    // a widget of this one.
    m_impl->hovered = nullptr;
}

// Acts as the desktop's session manager: interaction is the answer given when the run asks whether
// it may talk to the user. TRUE means the desktop may go on ending, which is also the answer when
// nothing runs.
BOOL TestSession::EndDesktopSession(bool interaction) {
    CWinApp* app = AfxGetApp();
    platform::AppRun* run = app ? app->LayerRun() : nullptr;
    const bool go = !run || run->CommitSession([&] { return interaction; });
    Pump();
    return go ? TRUE : FALSE;
}

// The quit event is sent to the application object itself, so it passes through the application's
// event filters and handler as a quit request from the desktop does.
void TestSession::SendQuit() {
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    Pump();
}

// Takes effect from the next Start, so call it before starting the run.
void TestSession::FailDesktopServices(bool fail) {
    m_impl->failDesktopServices = fail;
}

namespace {

// The Qt key event of a virtual key with the layer's modifier bits.
struct QtKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

// Builds what a keyboard would send. Qt tells a keypad digit from the same digit of the main row
// by KeypadModifier alone, so codes 0x60 to 0x6F get it. With Ctrl or Alt the text stays empty, so
// that the key counts as a command and not as typed text.
QtKey QtKeyOf(UINT vk, unsigned modifiers) {
    Qt::KeyboardModifiers mods = QtModifiers(modifiers);
    if (vk >= 0x60 && vk <= 0x6F)
        mods |= Qt::KeypadModifier;
    return {static_cast<Qt::Key>(QtKeyFromVirtualKey(vk)), mods,
            (modifiers & (kCtrl | kAlt)) ? QString() : TextForVirtualKey(vk, modifiers & kShift)};
}

} // namespace

// An auto-repeated press takes simulateEvent, which has a repeat flag; sendKeyEvent has none, but
// also presses the modifier keys themselves. Nothing is pumped here, so a caller that depends on
// posted work must call Pump.
void TestSession::KeyPress(UINT vk, unsigned modifiers, CWnd* target, bool autoRepeat) {
    QWidget* widget = KeyTarget(target);
    if (!widget)
        return;
    const QtKey k = QtKeyOf(vk, modifiers);
    if (autoRepeat)
        QTest::simulateEvent(widget, true, k.key, k.modifiers, k.text, true);
    else
        QTest::sendKeyEvent(QTest::Press, widget, k.key, k.text, k.modifiers);
}

// With autoRepeat the release is one of those sent while a key is held down, which handlers can
// tell from the real release by its flag.
void TestSession::KeyRelease(UINT vk, unsigned modifiers, CWnd* target, bool autoRepeat) {
    QWidget* widget = KeyTarget(target);
    if (!widget)
        return;
    const QtKey k = QtKeyOf(vk, modifiers);
    if (autoRepeat)
        QTest::simulateEvent(widget, false, k.key, k.modifiers, k.text, true);
    else
        QTest::sendKeyEvent(QTest::Release, widget, k.key, k.text, k.modifiers);
}

// Without a target the receiver is looked up again for the release, so if the press moves the
// focus, the release goes to the newly focused widget, as with a real keyboard.
void TestSession::KeyClick(UINT vk, unsigned modifiers, CWnd* target) {
    KeyPress(vk, modifiers, target);
    KeyRelease(vk, modifiers, target);
}

void TestSession::TypeText(std::string_view utf8, CWnd* target) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // Split into whole code points, so a character outside the basic plane is one key and not two
    // halves. The receiver is looked up for each character, since a typed Tab or Return can move
    // the focus or close a window; typing stops when no widget is left.
    for (const char32_t c : text.toUcs4()) {
        QWidget* widget = KeyTarget(target);
        if (!widget)
            return;
        const auto [key, keyText] = KeyOfCharacter(c);
        QTest::sendKeyEvent(QTest::Click, widget, static_cast<Qt::Key>(key), keyText,
                            Qt::NoModifier);
    }
}

// The whole string arrives in one commit event, without a composition before it and without key
// events, so it tests a different path from TypeText.
void TestSession::CommitInputMethodText(std::string_view utf8, CWnd* target) {
    QWidget* widget = KeyTarget(target);
    if (!widget)
        return;
    QInputMethodEvent event;
    event.setCommitString(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    QCoreApplication::sendEvent(widget, &event);
}

void TestSession::SetFocus(CWnd& wnd) {
    if (!wnd.Native())
        return;
    QWidget* widget = wnd.Native()->Widget();
    // Activated first: in an inactive window setFocus would only be remembered, and no focus event
    // would come.
    QApplication::setActiveWindow(widget->window());
    widget->setFocus(Qt::OtherFocusReason);
}

void TestSession::DropFiles(const std::vector<std::string>& paths, CWnd* over,
                            const std::vector<std::string>& otherUrls) {
    QMimeData data;
    QList<QUrl> urls;
    // As file managers send them: the path's bytes percent-encoded, whatever they are.
    for (const std::string& path : paths)
        urls.append(QUrl::fromEncoded(
            "file://" + QByteArray::fromStdString(path).toPercentEncoding("/"), QUrl::StrictMode));
    // These are parsed as given and follow the files, so a test can mix in URLs that aren't local
    // files.
    for (const std::string& url : otherUrls)
        urls.append(QUrl(QString::fromStdString(url)));
    data.setUrls(urls);
    if (!over)
        if (CFrameWnd* frame = MainFrame())
            over = frame->GetActiveView();
    Drop(over, data);
    Pump();
}

// True when the widget under the centre of over accepted the drop with an action other than
// IgnoreAction.
bool TestSession::DropText(std::string_view utf8, CWnd& over) {
    QMimeData data;
    data.setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    const bool taken = Drop(&over, data) != Qt::IgnoreAction;
    Pump();
    return taken;
}

void TestSession::DragBarBackground(CWnd& bar, int dx, int dy) {
    QWidget* w = bar.Native() ? bar.Native()->Widget() : nullptr;
    if (!w)
        return;
    QPoint start;
    // Looks along the middle of the bar for the first x with no child widget, since a press on a
    // button would go to the button instead of the bar.
    for (int x = 0; x < w->width(); ++x) {
        if (!w->childAt(x, w->height() / 2)) {
            start = QPoint(x, w->height() / 2);
            break;
        }
    }
    QTest::mousePress(w, Qt::LeftButton, {}, start);
    // The drag comes as four moves, as a real one comes in several: dx = 40 gives offsets 10, 20,
    // 30 and 40. The division is whole, so distances that are multiples of 4 are reached exactly.
    const QPoint step(dx / 4, dy / 4);
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(w, start + step * i);
    QTest::mouseRelease(w, Qt::LeftButton, {}, w->mapFromGlobal(w->mapToGlobal(start) + step * 4));
    Pump();
}

BOOL TestSession::ClickToolbarButton(UINT nID) {
    // The idle pass brings the enabled states up to date before they are checked.
    RunIdle();
    QToolButton* button = ToolbarButton(nID);
    if (!button || !button->isEnabled() || !button->isVisible())
        return FALSE;
    QTest::mouseClick(button, Qt::LeftButton);
    Pump();
    return TRUE;
}

// Chooses through the open list with the mouse, so the box sends the notifications of a user's
// choice, which setting its index from code might not. An index outside 0 to count - 1 does
// nothing.
void TestSession::ChooseComboItem(CWnd& combo, int nIndex) {
    QComboBox* box = ComboOf(combo);
    if (!box || nIndex < 0 || nIndex >= box->count())
        return;
    box->showPopup();
    QAbstractItemView* view = box->view();
    const QModelIndex index =
        box->model()->index(nIndex, box->modelColumn(), box->rootModelIndex());
    // An item scrolled out of sight has a rectangle outside the viewport, where the click would
    // miss it; so the list scrolls before the rectangle is read.
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    // The click normally closes the list; one that stays open would hold the mouse and disturb the
    // next step.
    if (view->isVisible())
        box->hidePopup();
    Pump();
}

void TestSession::TypeIntoCombo(CWnd& combo, std::string_view utf8) {
    QComboBox* box = ComboOf(combo);
    if (!box || !box->lineEdit())
        return;
    SetFocus(combo);
    // Selected so that the first typed character replaces the old text. No Return follows: a test
    // that wants the entry confirmed sends that key itself.
    box->lineEdit()->selectAll();
    TypeText(utf8, &combo);
}

// The menus are updated before the enabled state is read, and the action is then triggered
// directly without opening a menu. FALSE means the item is missing or disabled and nothing ran.
BOOL TestSession::ChooseMenuItem(UINT nID) {
    QAction* action = MenuAction(nID, true);
    if (!action || !action->isEnabled())
        return FALSE;
    action->trigger();
    Pump();
    return TRUE;
}

void TestSession::SetClipboardText(std::string_view utf8) {
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string TestSession::ClipboardText() const {
    return Utf8(QGuiApplication::clipboard()->text());
}

std::string TestSession::AccessibleText(const CWnd& wnd) const {
    if (!wnd.Native())
        return {};
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(wnd.Native()->Widget());
    if (!a)
        return {};
    // The name comes first; the value is read only when the name is empty.
    QString text = a->text(QAccessible::Name);
    if (text.isEmpty())
        text = a->text(QAccessible::Value);
    return Utf8(text);
}

namespace {

// Null when the window has no native widget, or when its accessible interface offers no text
// editing; the three edits below then return FALSE.
QAccessibleEditableTextInterface* EditableTextOf(CWnd& wnd) {
    QAccessibleInterface* a =
        wnd.Native() ? QAccessible::queryAccessibleInterface(wnd.Native()->Widget()) : nullptr;
    return a ? a->editableTextInterface() : nullptr;
}

QString FromUtf8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace

// TRUE says that the interface was there to take the edit, not that the text changed; a read-only
// control has to be checked by its text. The same holds for the delete and the replace.
BOOL TestSession::AccessibleInsert(CWnd& wnd, int offset, std::string_view utf8) {
    QAccessibleEditableTextInterface* editable = EditableTextOf(wnd);
    if (editable)
        editable->insertText(offset, FromUtf8(utf8));
    return editable ? TRUE : FALSE;
}

BOOL TestSession::AccessibleDelete(CWnd& wnd, int start, int end) {
    QAccessibleEditableTextInterface* editable = EditableTextOf(wnd);
    if (editable)
        editable->deleteText(start, end);
    return editable ? TRUE : FALSE;
}

BOOL TestSession::AccessibleReplace(CWnd& wnd, int start, int end, std::string_view utf8) {
    QAccessibleEditableTextInterface* editable = EditableTextOf(wnd);
    if (editable)
        editable->replaceText(start, end, FromUtf8(utf8));
    return editable ? TRUE : FALSE;
}

// Reads what the widget itself shows, by its Qt type, and not what the layer has stored; a
// top-level window gives its title.
std::string TestSession::WindowText(const CWnd& wnd) const {
    if (!wnd.Native())
        return {};
    const QWidget* w = wnd.Native()->Widget();
    if (auto* label = qobject_cast<const QLabel*>(w))
        return Utf8(label->text());
    if (auto* box = qobject_cast<const QComboBox*>(w))
        return Utf8(box->currentText());
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(w))
        return Utf8(edit->toPlainText());
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return Utf8(button->text());
    if (w->isWindow())
        return Utf8(w->windowTitle());
    // For other widgets the layer's own text is used. It is converted from code page 932, and
    // bytes that don't convert are returned unchanged.
    const CString text = wnd.GetWindowText();
    return cp932::ToUtf8(text.View()).value_or(std::string(text.View()));
}

std::string TestSession::StatusBarText(int nPane) const {
    RunIdle();
    FrameNative* frame = MainFrameNative();
    return frame && frame->StatusBar() ? Utf8(frame->StatusBar()->PaneText(nPane)) : std::string();
}

namespace {

// The pointer leaves what it rested on and rests on widget (none: nowhere).
void Hover(QPointer<QWidget>& hovered, QWidget* widget) {
    // The leave goes out before the enter, and only to a widget that still exists.
    if (QWidget* last = hovered) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(last, &leave);
    }
    hovered = widget;
    if (widget) {
        const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
        QEnterEvent enter(at, at, widget->mapToGlobal(at));
        QCoreApplication::sendEvent(widget, &enter);
    }
}

} // namespace

// nID 0 takes the pointer off whatever it rested on.
void TestSession::HoverToolbarButton(UINT nID) {
    Hover(m_impl->hovered, nID ? ToolbarButton(nID) : nullptr);
    Pump();
}

void TestSession::HoverStatusBarPane(int nPane) {
    FrameNative* frame = MainFrameNative();
    Hover(m_impl->hovered,
          frame && frame->StatusBar() ? frame->StatusBar()->PaneWidget(nPane) : nullptr);
    Pump();
}

void TestSession::HighlightMenuItem(UINT nID) {
    FrameNative* frame = MainFrameNative();
    // Sends the item's status tip through the menu bar, as highlighting it would, without opening
    // a menu whose popup would grab the input.
    if (QAction* action = MenuAction(nID, true); action && frame)
        action->showStatusText(frame->Window()->menuBar());
    Pump();
}

// No value means there is no such item, which an empty text could not tell apart.
std::optional<std::string> TestSession::MenuItemText(UINT nID) const {
    QAction* action = MenuAction(nID, true);
    if (!action)
        return std::nullopt;
    return Utf8(action->text());
}

bool TestSession::MenuItemEnabled(UINT nID) const {
    QAction* action = MenuAction(nID, true);
    return action && action->isEnabled();
}

bool TestSession::MenuItemChecked(UINT nID) const {
    QAction* action = MenuAction(nID, true);
    return action && action->isCheckable() && action->isChecked();
}

bool TestSession::ToolbarButtonEnabled(UINT nID) const {
    RunIdle();
    QToolButton* button = ToolbarButton(nID);
    return button && button->isEnabled();
}

std::string TestSession::ToolbarButtonTooltip(UINT nID) const {
    QToolButton* button = ToolbarButton(nID);
    return button ? Utf8(button->toolTip()) : std::string();
}

std::string TestSession::StatusBarPaneTooltip(int nPane) const {
    FrameNative* frame = MainFrameNative();
    QWidget* pane = frame && frame->StatusBar() ? frame->StatusBar()->PaneWidget(nPane) : nullptr;
    return pane ? Utf8(pane->toolTip()) : std::string();
}

std::string TestSession::ToolbarButtonAccessibleName(UINT nID) const {
    QToolButton* button = ToolbarButton(nID);
    QAccessibleInterface* a = button ? QAccessible::queryAccessibleInterface(button) : nullptr;
    return a ? Utf8(a->text(QAccessible::Name)) : std::string();
}

namespace {

// Draws the static as its next paint would, and what it painted with.
StaticPaint PaintStatic(const CWnd& wnd, QColor* corner) {
    auto* native = NativeOf<StaticNative>(&wnd);
    if (!native)
        return {};
    QWidget* w = native->Widget();
    // At least one pixel each way, because an image of zero size is null and can't be painted on.
    QImage image(w->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    w->render(&image);
    // With contents 100 pixels wide from x = 0, right() is 99 and the pixel read is x = 98 in the
    // top row. For an empty field the coordinates are held at 0, inside the one-pixel image.
    if (corner) {
        // The far end of the field, clear of a left-aligned text and of the frame.
        const QRect inner = w->contentsRect();
        *corner = image.pixelColor(std::max(inner.right() - 1, 0), std::max(inner.top(), 0));
    }
    // Read after the render, which has just refreshed it.
    return native->LastPaint();
}

} // namespace

// Taken from what the paint recorded, not from pixels, since smoothed glyph edges blend the text
// colour with the background.
COLORREF TestSession::StaticTextColour(const CWnd& wnd) const {
    return PaintStatic(wnd, nullptr).text;
}

// Taken from the rendered pixel, and 0 when the static painted nothing, as the pixel would then
// only be the transparent fill.
COLORREF TestSession::StaticBackgroundColour(const CWnd& wnd) const {
    QColor corner;
    const StaticPaint paint = PaintStatic(wnd, &corner);
    return paint.painted ? FromQColor(corner) : 0;
}

// The pixels inside the frame, row by row from the top left: for contents of 3 by 2 the result has
// 6 entries, and the pixel at column 1 of row 1 is entry 4.
std::vector<COLORREF> TestSession::StaticPixels(const CWnd& wnd) const {
    auto* native = NativeOf<StaticNative>(&wnd);
    if (!native)
        return {};
    QWidget* w = native->Widget();
    const QImage image = w->grab().toImage();
    const QRect inner = w->contentsRect();
    std::vector<COLORREF> pixels;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            pixels.push_back(FromQColor(image.pixelColor(x, y)));
    return pixels;
}

void TestSession::SetDesktopColours(COLORREF face, COLORREF text) {
    // Saved only once: a second change would otherwise store the test's own colours as the usual
    // ones.
    if (!m_impl->usualPalette)
        m_impl->usualPalette = QApplication::palette();
    // Qt works out the whole palette from the face colour, so the text roles are set afterwards;
    // setColor without a group changes the active, inactive and disabled states alike.
    QPalette palette(ToQColor(face));
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, ToQColor(text));
    QApplication::setPalette(palette);
}

CRect TestSession::WindowRect(const CWnd& wnd) const {
    CRect rect;
    wnd.GetWindowRect(&rect);
    return rect;
}

bool TestSession::IsVisible(const CWnd& wnd) const {
    return wnd.IsWindowVisible() != FALSE;
}
