// The frame window on QMainWindow: menu, accelerators, title, icon, docking and routing.

#include "platform/FrameWnd.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

#include "platform/DocView.h"
#include "platform/WinApp.h"
#include "platform/detail/Frame.h"
#include "platform/detail/Layer.h"

namespace platform::detail {

class FrameWidget : public QMainWindow {
public:
    FrameWidget(FrameNative& native, QWidget* parent) : QMainWindow(parent), m_native(native) {}

protected:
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
        const std::vector<std::string> paths = LocalFiles(*e->mimeData());
        if (paths.empty())
            return;
        e->acceptProposedAction();
        const std::span<const std::string> list(paths);
        m_native.Owner().SendMessage(WM_DROPFILES, 0, reinterpret_cast<LPARAM>(&list));
    }

private:
    static std::vector<std::string> LocalFiles(const QMimeData& data) {
        std::vector<std::string> paths;
        for (const QUrl& url : data.urls())
            if (url.isLocalFile())
                paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
        return paths;
    }
    FrameNative& m_native;
};

FrameNative::FrameNative(CWnd& owner, QWidget* parent)
    : NativeWindow(owner), m_window(new FrameWidget(*this, parent)) {
    // Bars dock at the edges and float; QMainWindow lays out status bar, bars, then the view.
    m_window->setDockOptions(QMainWindow::AnimatedDocks);
    if (AppServices* s = Services())
        s->FrameCreated(this);
}

FrameNative::~FrameNative() {
    if (AppServices* s = Services())
        s->FrameDestroyed(this);
    delete m_window.data();
}

QWidget* FrameNative::Widget() const {
    return m_window;
}
QMainWindow* FrameNative::Window() const {
    return m_window;
}

void FrameNative::SetText(std::string_view bytes) {
    m_title = CString(bytes);
    m_window->setWindowTitle(ToQString(bytes));
}

void FrameNative::BuildMenu(const res::Menu& menu) {
    QMenuBar* bar = m_window->menuBar();
    bar->clear();
    m_menus.clear();
    for (const res::MenuItem& item : menu.items) {
        if (item.flags & res::MF_POPUP) {
            QMenu* popup = bar->addMenu(ToQString(item.text));
            AddMenuItems(*popup, item.popup);
        } else if (!(item.flags & res::MF_SEPARATOR)) {
            // A command directly on the bar.
            QAction* action = bar->addAction(ToQString(item.text));
            action->setData(item.id);
            QObject::connect(
                action, &QAction::triggered, m_window,
                [this, id = item.id] { ExecuteCommand(Owner(), id); }, Qt::QueuedConnection);
        }
    }
}

void FrameNative::AddMenuItems(QMenu& menu, std::span<const res::MenuItem> items) {
    m_menus.push_back(&menu);
    QObject::connect(&menu, &QMenu::aboutToShow, m_window, [this, &menu] { UpdateMenu(menu); });
    for (const res::MenuItem& item : items) {
        if (item.flags & res::MF_SEPARATOR) {
            menu.addSeparator();
            continue;
        }
        if (item.flags & res::MF_POPUP) {
            AddMenuItems(*menu.addMenu(ToQString(item.text)), item.popup);
            continue;
        }
        // The text after the tab is drawn as the key text; the "&" after it is the mnemonic.
        QAction* action = menu.addAction(ToQString(item.text));
        action->setData(item.id);
        action->setEnabled(!(item.flags & res::MF_GRAYED));
        action->setMenuRole(QAction::NoRole);
        if (const auto text = LayerString(item.id))
            action->setStatusTip(ToQString(PromptOf(*text)));
        // Queued: the command may destroy the frame, and the menu with it.
        QObject::connect(
            action, &QAction::triggered, m_window,
            [this, id = item.id] { ExecuteCommand(Owner(), id); }, Qt::QueuedConnection);
    }
}

void FrameNative::UpdateMenu(QMenu& menu) {
    for (QAction* action : menu.actions()) {
        const UINT id = action->data().toUInt();
        if (id == 0 || action->isSeparator() || action->menu())
            continue;
        const CommandUIState state = QueryCommandUI(Owner(), id);
        action->setEnabled(state.enabled);
        if (state.checkSet) {
            action->setCheckable(true);
            action->setChecked(state.check != 0);
        }
    }
}

QAction* FrameNative::MenuAction(UINT nID) const {
    for (QMenu* menu : m_menus)
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && !action->menu() && action->data().toUInt() == nID)
                return action;
    return nullptr;
}

QMenu* FrameNative::MenuOf(UINT nID) const {
    for (QMenu* menu : m_menus)
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && !action->menu() && action->data().toUInt() == nID)
                return menu;
    return nullptr;
}

std::optional<UINT> FrameNative::FindAccelerator(UINT vk, Qt::KeyboardModifiers modifiers) const {
    if (modifiers & Qt::MetaModifier)
        return std::nullopt;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    for (const res::Accel& a : m_accels) {
        if (!(a.fVirt & res::FVIRTKEY))
            continue;
        if (a.key == vk && shift == ((a.fVirt & res::FSHIFT) != 0) &&
            ctrl == ((a.fVirt & res::FCONTROL) != 0) && alt == ((a.fVirt & res::FALT) != 0))
            return a.cmd;
    }
    return std::nullopt;
}

void FrameNative::SetClient(QWidget* client) {
    m_window->setCentralWidget(client);
}

void FrameNative::RemoveToolBar(ToolBarNative* bar) {
    m_toolBars.erase(std::remove(m_toolBars.begin(), m_toolBars.end(), bar), m_toolBars.end());
}

std::unique_ptr<NativeWindow> CreateFrameWindow(CWnd& owner, const CREATESTRUCT&, QWidget* parent) {
    return std::make_unique<FrameNative>(owner, parent);
}

FrameNative* FrameNativeOf(CWnd* wnd) {
    return wnd ? dynamic_cast<FrameNative*>(wnd->Native()) : nullptr;
}

} // namespace platform::detail

using namespace platform::detail;

struct CFrameWnd::Impl {
    CView* activeView = nullptr;
    std::unique_ptr<CWnd> view; // the view OnCreateClient made
    UINT dockSites = 0;
    CDocTemplate* docTemplate = nullptr;
};

CFrameWnd::CFrameWnd() : m_impl(std::make_unique<Impl>()) {}

CFrameWnd::~CFrameWnd() {
    DestroyWindow();
}

const MessageMap* CFrameWnd::GetThisMessageMap() {
    static constexpr MessageEntry entries[] = {
        OnMessage<WM_CREATE, &CFrameWnd::OnCreate>(),
        OnMessage<WM_DESTROY, &CFrameWnd::OnDestroy>(),
        OnMessage<WM_CLOSE, &CFrameWnd::OnClose>(),
        OnMessage<WM_DROPFILES, &CFrameWnd::OnDropFiles>(),
        OnUpdateCommand<ID_VIEW_TOOLBAR, &CFrameWnd::OnUpdateControlBarMenu>(),
        OnUpdateCommand<ID_VIEW_STATUS_BAR, &CFrameWnd::OnUpdateControlBarMenu>(),
        OnCommandRange<ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, &CFrameWnd::OnBarCheck>(),
    };
    static constexpr MessageMap map{&CWnd::GetThisMessageMap, entries};
    return &map;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, UINT dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
    m_nIDResource = nIDResource;
    CWinApp* app = AfxGetApp();
    if (const auto text = LayerString(nIDResource))
        m_strTitle = CString(FieldOf(*text, 0));
    if (!CreateEx(0, kFrameClass, m_strTitle.View(), dwDefaultStyle, CRect(), pParentWnd, 0,
                  reinterpret_cast<LPARAM>(pContext)))
        return FALSE;
    FrameNative* native = FrameNativeOf(this);
    if (!native)
        return FALSE;
    if (app && app->HasResources()) {
        const res::ResourceSet& resources = app->Resources();
        for (const res::Menu& menu : resources.menus)
            if (menu.id == nIDResource)
                native->BuildMenu(menu);
        for (const res::AccelTable& table : resources.accelerators)
            if (table.id == nIDResource)
                native->SetAccelerators(table.entries);
        const QIcon icon = IconGroup(nIDResource);
        if (!icon.isNull())
            native->Window()->setWindowIcon(icon);
    }
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (cs.lpszClass.IsEmpty())
        cs.lpszClass = CString(kFrameClass);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    auto* context = lpCreateStruct
                        ? reinterpret_cast<CCreateContext*>(lpCreateStruct->lpCreateParams)
                        : nullptr;
    if (context && context->m_pNewDocTemplate)
        m_impl->docTemplate = context->m_pNewDocTemplate;
    if (!OnCreateClient(lpCreateStruct, context))
        return -1;
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    if (!pContext || !pContext->m_pNewViewClass)
        return TRUE;
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    auto* wnd = dynamic_cast<CWnd*>(object);
    if (!wnd) {
        delete object;
        return FALSE;
    }
    m_impl->view.reset(wnd);
    if (!wnd->CreateEx(0, {}, {}, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(), this,
                       AFX_IDW_PANE_FIRST, reinterpret_cast<LPARAM>(pContext))) {
        m_impl->view.reset();
        return FALSE;
    }
    if (FrameNative* native = FrameNativeOf(this))
        native->SetClient(wnd->Native()->Widget());
    if (auto* view = dynamic_cast<CView*>(wnd)) {
        if (pContext->m_pCurrentDoc && !view->GetDocument())
            view->JoinDocument(pContext->m_pCurrentDoc);
        SetActiveView(view);
    }
    return TRUE;
}

void CFrameWnd::OnDestroy() {
    Default();
}

void CFrameWnd::OnClose() {
    CDocument* doc = GetActiveDocument();
    if (!doc && m_impl->docTemplate)
        doc = m_impl->docTemplate->GetOnlyDocument();
    if (doc && !doc->SaveModified())
        return;
    DestroyWindow();
}

void CFrameWnd::PostNcDestroy() {
    m_impl->activeView = nullptr;
    if (auto* single = dynamic_cast<CSingleDocTemplate*>(m_impl->docTemplate);
        single && single->GetFrame() == this)
        single->OnFrameDestroyed();
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, UINT nCode, CCmdUI* pCmdUI) {
    if (CView* view = GetActiveView(); view && view->OnCmdMsg(nID, nCode, pCmdUI))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pCmdUI))
        return TRUE;
    if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(nID, nCode, pCmdUI))
        return TRUE;
    return FALSE;
}

CView* CFrameWnd::GetActiveView() const {
    return m_impl->activeView;
}

void CFrameWnd::SetActiveView(CView* pView) {
    m_impl->activeView = pView;
}

CDocument* CFrameWnd::GetActiveDocument() const {
    return m_impl->activeView ? m_impl->activeView->GetDocument() : nullptr;
}

void CFrameWnd::EnableDocking(UINT dwDockStyle) {
    m_impl->dockSites |= dwDockStyle & CBRS_ALIGN_ANY;
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, const CRect*) {
    if (!pBar || !pBar->GetSafeHwnd())
        return;
    auto* native = dynamic_cast<BarNative*>(pBar->Native());
    if (!native)
        return;
    const UINT allowed = pBar->m_dwDockStyle & m_impl->dockSites;
    UINT edge = 0;
    switch (nDockBarID) {
    case AFX_IDW_DOCKBAR_TOP:
        edge = CBRS_ALIGN_TOP;
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        edge = CBRS_ALIGN_BOTTOM;
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        edge = CBRS_ALIGN_LEFT;
        break;
    case AFX_IDW_DOCKBAR_RIGHT:
        edge = CBRS_ALIGN_RIGHT;
        break;
    default:
        // The edge the bar's alignment names, in the platform's order of preference.
        for (UINT e : {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT})
            if (pBar->m_dwStyle & allowed & e) {
                edge = e;
                break;
            }
        break;
    }
    if (!(edge & allowed))
        return;
    native->SetDockable(allowed);
    native->Dock(edge);
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL) {
    if (pBar)
        pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) const {
    if (!Native())
        return nullptr;
    for (CWnd* child : Native()->Children())
        if (auto* bar = dynamic_cast<CControlBar*>(child); bar && bar->GetDlgCtrlID() == nID)
            return bar;
    return nullptr;
}

void CFrameWnd::RecalcLayout() {
    if (FrameNative* native = FrameNativeOf(this); native && native->Window()->layout())
        native->Window()->layout()->activate();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (bAddToTitle && (GetStyle() & FWS_ADDTOTITLE)) {
        if (CDocument* doc = GetActiveDocument()) {
            SetWindowText((doc->GetTitle() + " - " + m_strTitle.View()).View());
            return;
        }
    }
    SetWindowText(m_strTitle.View());
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
    CControlBar* bar = GetControlBar(pCmdUI->m_nID);
    pCmdUI->Enable(bar != nullptr);
    if (bar)
        pCmdUI->SetCheck((bar->GetStyle() & WS_VISIBLE) ? 1 : 0);
}

BOOL CFrameWnd::OnBarCheck(UINT nID) {
    CControlBar* bar = GetControlBar(nID);
    if (!bar)
        return FALSE;
    ShowControlBar(bar, (bar->GetStyle() & WS_VISIBLE) == 0, FALSE);
    return TRUE;
}

void CFrameWnd::OnDropFiles(std::span<const std::string> paths) {
    if (FrameNative* native = FrameNativeOf(this))
        native->Window()->activateWindow();
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    for (const std::string& path : paths)
        app->OpenDocumentFile(path.c_str());
}

namespace platform::detail {

void FrameNative::IdleUpdate(const LockKeys& locks) {
    for (ToolBarNative* bar : m_toolBars)
        if (bar->Widget()->isVisible())
            bar->UpdateButtons(Owner());
    if (m_statusBar)
        m_statusBar->UpdateIndicators(locks);
}

} // namespace platform::detail
