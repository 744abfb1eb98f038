/*
 * Realises a frame window on a QMainWindow. Menus, icons, titles and the client view come in
 * through the seam, while events go out to the owner: a close request as WM_CLOSE, dropped files
 * as WM_DROPFILES, menu picks as commands. BuildMenu fills the menu bar and enters its menus in
 * m_menus, which later serves to refresh item states and to find an action by id. The command id
 * travels in an action's data, where 0 means no command. A menu is refreshed just before it opens,
 * or through UpdateAllMenus.
 */
#include "platform/qt/bars/FrameNative.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "platform/CommandUI.h"
#include "platform/WinApp.h"
#include "platform/qt/bars/RecentFileMenu.h"
#include "platform/qt/bars/StatusBarNative.h"
#include "platform/qt/bars/ToolBarNative.h"
#include "platform/qt/window/Icons.h"
#include "platform/qt/window/QtText.h"
#include "platform/qt/window/RunningResources.h"
#include "platform/qt/window/WindowSeam.h"

namespace platform::qt {

class FrameWidget : public QMainWindow {
public:
    FrameWidget(FrameNative& native, QWidget* parent) : QMainWindow(parent), m_native(native) {}

protected:
    // No menu of bars on a right click: the View menu shows and hides them.
    QMenu* createPopupMenu() override { return nullptr; }
    void closeEvent(QCloseEvent* e) override {
        // The window decides in WM_CLOSE; posted, because it may delete this widget.
        e->ignore();
        m_native.Owner().PostMessage(WM_CLOSE);
    }
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (!LocalFiles(*e->mimeData()).empty())
            e->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        if (!LocalFiles(*e->mimeData()).empty())
            e->acceptProposedAction();
    }
    void dropEvent(QDropEvent* e) override {
        std::vector<std::string> paths = LocalFiles(*e->mimeData());
        if (paths.empty())
            return;
        e->acceptProposedAction();
        // Once the drag is over: each file may ask to save the text before it.
        QTimer::singleShot(0, this, [this, paths = std::move(paths)] {
            // The message carries the address of this local span, so it must be sent and not
            // posted: a queued message would read the span after it is gone.
            const std::span<const std::string> list(paths);
            m_native.Owner().SendMessage(WM_DROPFILES, 0, reinterpret_cast<LPARAM>(&list));
        });
    }

private:
    // For example, a URL path of /tmp/a%20b gives "/tmp/a b", and %FF gives the single byte 0xFF.
    // URLs that are not local are skipped, so the result may be empty.
    static std::vector<std::string> LocalFiles(const QMimeData& data) {
        std::vector<std::string> paths;
        // The path's bytes as the URL carries them: a name that is no UTF-8 comes percent-encoded
        // and would not survive a QString.
        for (const QUrl& url : data.urls())
            if (url.isLocalFile())
                paths.push_back(
                    QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1())
                        .toStdString());
        return paths;
    }
    FrameNative& m_native;
};

namespace {

class FrameSeam final : public WindowSeam<native::FrameWindow> {
public:
    explicit FrameSeam(FrameNative& frame) : WindowSeam(frame), m_frame(frame) {}
    void SetMenu(std::span<const native::MenuItem> bar) override { m_frame.BuildMenu(bar); }
    void SetIcon(std::span<const std::uint8_t> iconGroup) override {
        const QIcon icon = IconFromGroup(iconGroup);
        if (!icon.isNull())
            m_frame.Window()->setWindowIcon(icon);
    }
    void SetTitleWithFile(std::string_view bytes, std::string_view fileName,
                          std::string_view rest) override {
        // A file's name as the file system has it, which code page 932 may not hold.
        m_frame.SetTitle(CString(bytes), FromPath(fileName) + ToQString(rest));
    }
    void SetClient(native::Window& view) override {
        if (NativeWindow* client = RealisationOf(view))
            m_frame.SetClient(client->Widget());
    }
    void Activate() override {
        QMainWindow* window = m_frame.Window();
        // Showing and raising leave a minimised window minimised, so it is restored first.
        if (window->isMinimized())
            window->showNormal();
        window->show();
        window->raise();
        window->activateWindow();
    }

private:
    FrameNative& m_frame;
};

} // namespace

native::Window& FrameNative::Seam() {
    if (!m_seam)
        m_seam = std::make_unique<FrameSeam>(*this);
    return *m_seam;
}

FrameNative::FrameNative(CWnd& owner, QWidget* parent)
    : NativeWindow(owner), m_window(new FrameWidget(*this, parent)) {
    // Bars dock at the edges and float; QMainWindow lays out status bar, bars, then the view.
    m_window->setDockOptions(QMainWindow::AnimatedDocks);
}

FrameNative::~FrameNative() {
    // The QPointer is null if a parent widget has already destroyed the window.
    delete m_window.data();
}

QWidget* FrameNative::Widget() const {
    return m_window;
}
QMainWindow* FrameNative::Window() const {
    return m_window;
}

void FrameNative::SetTitle(CString bytes, const QString& shown) {
    m_title = std::move(bytes);
    m_window->setWindowTitle(shown);
}

void FrameNative::SetText(std::string_view bytes) {
    m_title = CString(bytes);
    m_window->setWindowTitle(ToQString(bytes));
}

void FrameNative::BuildMenu(std::span<const native::MenuItem> items) {
    QMenuBar* bar = m_window->menuBar();
    bar->clear();
    // Emptied along with the bar, so that refreshes and lookups do not reach the menus of the
    // former one.
    m_menus.clear();
    for (const native::MenuItem& item : items) {
        if (item.type == native::MenuItem::Type::Popup) {
            QMenu* popup = bar->addMenu(ToQString(item.text));
            AddMenuItems(*popup, item.items);
        } else if (item.type == native::MenuItem::Type::Command) {
            // A command directly on the bar.
            QAction* action = bar->addAction(ToQString(item.text));
            action->setData(item.id);
            // Queued for the same reason as in AddCommandItem. The action sits on the bar itself
            // and in none of m_menus, so UpdateMenu does not touch it.
            QObject::connect(
                action, &QAction::triggered, m_window,
                [this, id = item.id] { ExecuteCommand(Owner(), id); }, Qt::QueuedConnection);
        }
    }
}

void FrameNative::AddMenuItems(QMenu& menu, std::span<const native::MenuItem> items) {
    // Submenus register themselves through the recursion below, so m_menus holds menus of every
    // depth, a parent before its children.
    m_menus.push_back(&menu);
    QObject::connect(&menu, &QMenu::aboutToShow, m_window, [this, &menu] { UpdateMenu(menu); });
    for (const native::MenuItem& item : items) {
        if (item.type == native::MenuItem::Type::Separator) {
            menu.addSeparator();
            continue;
        }
        if (item.type == native::MenuItem::Type::Popup) {
            AddMenuItems(*menu.addMenu(ToQString(item.text)), item.items);
            continue;
        }
        // The text after the tab is drawn as the key text; the "&" after it is the mnemonic.
        QAction* action =
            AddCommandItem(menu, item.id, ToQString(item.text), ToQString(item.prompt), nullptr);
        action->setEnabled(!item.grayed);
        if (item.recentFiles) {
            // UpdateMenu looks for this id; the item's own text is kept because the first file's
            // name will replace it.
            m_recentFilesFirst = item.id;
            m_recentFilePlaceholder = action->text();
        }
    }
}

QAction* FrameNative::AddCommandItem(QMenu& menu, UINT id, const QString& text,
                                     const QString& prompt, QAction* before) {
    auto* action = new QAction(text, &menu);
    menu.insertAction(before, action);
    action->setData(id);
    // Keeps Qt on macOS from moving the item to the application menu because of its text.
    action->setMenuRole(QAction::NoRole);
    if (!prompt.isEmpty())
        action->setStatusTip(prompt);
    // Queued: the command may destroy the frame, and the menu with it.
    QObject::connect(
        action, &QAction::triggered, m_window, [this, id] { ExecuteCommand(Owner(), id); },
        Qt::QueuedConnection);
    return action;
}

// Works in two passes. The first brings the recent files up to date, which may delete and insert
// actions; the second asks the owner for the state of each command, so it fetches the action list
// anew and covers the fresh items too.
void FrameNative::UpdateMenu(QMenu& menu) {
    for (QAction* action : menu.actions()) {
        // An action without data also reads as 0, so 0 must not count as a match.
        if (m_recentFilesFirst != 0 && action->data().toUInt() == m_recentFilesFirst) {
            CWinApp* app = AfxGetApp();
            UpdateRecentFileItems(
                menu, *action, m_recentFilePlaceholder,
                app ? std::span<const std::string>(app->RecentFiles())
                    : std::span<const std::string>(),
                [&](UINT id, QAction* before) {
                    const auto prompt = LayerString(id);
                    // The text stays empty here because UpdateRecentFileItems sets it.
                    return AddCommandItem(
                        menu, id, {}, prompt ? ToQString(PromptOf(*prompt)) : QString(), before);
                });
            // The list being walked may now hold deleted actions, so the loop must end here.
            break;
        }
    }
    for (QAction* action : menu.actions()) {
        const UINT id = action->data().toUInt();
        if (id == 0 || action->isSeparator() || action->menu())
            continue;
        const CommandUIState state = QueryCommandUI(Owner(), id);
        action->setEnabled(state.enabled);
        // An item becomes checkable only once its handler has set a check, and it stays so
        // afterwards.
        if (state.checkSet) {
            action->setCheckable(true);
            action->setChecked(state.check != 0);
        }
    }
}

void FrameNative::UpdateAllMenus() {
    // A copy keeps the loop's iterators valid should an update handler lead to a change of
    // m_menus.
    const std::vector<QMenu*> menus = m_menus;
    for (QMenu* menu : menus)
        UpdateMenu(*menu);
}

// Returns the first match in the order the menus were registered, or null. Actions for the second
// and later recent files are deleted and remade on each refresh, so a pointer to one must not be
// kept across UpdateMenu.
QAction* FrameNative::MenuAction(UINT nID) const {
    for (QMenu* menu : m_menus)
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && !action->menu() && action->data().toUInt() == nID)
                return action;
    return nullptr;
}

void FrameNative::SetClient(QWidget* client) {
    // QMainWindow takes ownership of the client.
    m_window->setCentralWidget(client);
}

void FrameNative::RemoveToolBar(ToolBarNative* bar) {
    m_toolBars.erase(std::remove(m_toolBars.begin(), m_toolBars.end(), bar), m_toolBars.end());
}

std::unique_ptr<NativeWindow> CreateFrameWindow(CWnd& owner, const CREATESTRUCT&, QWidget* parent) {
    return std::make_unique<FrameNative>(owner, parent);
}

FrameNative* FrameNativeOf(CWnd* wnd) {
    return NativeOf<FrameNative>(wnd);
}

} // namespace platform::qt
