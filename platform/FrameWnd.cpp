// The frame window: its resources, its client view, docking of its bars, routing, the keys of its
// accelerators and the title. The native frame only shows what it is given.

#include "platform/FrameWnd.h"

#include "platform/CommandStrings.h"
#include "platform/DocTemplate.h"
#include "platform/Document.h"
#include "platform/RunningResources.h"
#include "platform/View.h"
#include "platform/WinApp.h"
#include "platform/WindowClasses.h"
#include "platform/file/TextFile.h"
#include "platform/native/Bars.h"

namespace native = platform::native;

namespace {

// A menu of the resources as the native frame shows it, each command with its prompt.
std::vector<native::MenuItem> MenuItemsOf(std::span<const res::MenuItem> items) {
    std::vector<native::MenuItem> made;
    made.reserve(items.size());
    for (const res::MenuItem& item : items) {
        // The reference stays good through the recursion below, which fills a vector of its own.
        native::MenuItem& m = made.emplace_back();
        m.text = std::string(item.text);
        if (item.flags & res::MF_POPUP) {
            m.type = native::MenuItem::Type::Popup;
            m.items = MenuItemsOf(item.popup);
        } else if (item.flags & res::MF_SEPARATOR) {
            m.type = native::MenuItem::Type::Separator;
        } else {
            m.id = item.id;
            m.grayed = (item.flags & res::MF_GRAYED) != 0;
            // Marks the entry with the first recent-file id, so the native menu can tell it from
            // an ordinary command.
            m.recentFiles = item.id == ID_FILE_MRU_FIRST;
            // A command's string has the command's own id. Without such a string the prompt stays
            // empty.
            if (const auto prompt = platform::AppString(item.id))
                m.prompt = std::string(platform::PromptOf(*prompt));
        }
    }
    return made;
}

} // namespace

// The frame's private state. It owns the view it created; the active view, the template and the
// accelerator entries belong elsewhere and must outlive their use here.
struct CFrameWnd::Impl {
    // Not owned: usually the same object as view below, or whatever SetActiveView was given.
    // Cleared in PostNcDestroy.
    CView* activeView = nullptr;
    std::unique_ptr<CWnd> view; // the view OnCreateClient made
    // The edges opened by EnableDocking, as CBRS_ALIGN_* bits.
    UINT dockSites = 0;
    CDocTemplate* docTemplate = nullptr;
    // Looks into the resource table itself, nothing is copied. Empty until LoadFrame finds a
    // table.
    std::span<const res::Accel> accelerators;
};

CFrameWnd::CFrameWnd() : m_impl(std::make_unique<Impl>()) {}

CFrameWnd::~CFrameWnd() {
    // Done while the CFrameWnd part is still whole: PostNcDestroy reads m_impl, and a call from
    // the base class's destructor would no longer reach this class's override.
    DestroyWindow();
}

const MessageMap* CFrameWnd::GetThisMessageMap() {
    static constexpr MessageEntry kEntries[] = {
        msgmap::Message<WM_CREATE, &CFrameWnd::OnCreate>(),
        msgmap::Message<WM_DESTROY, &CFrameWnd::OnDestroy>(),
        msgmap::Message<WM_CLOSE, &CFrameWnd::OnClose>(),
        msgmap::Message<WM_DROPFILES, &CFrameWnd::OnDropFiles>(),
        msgmap::UpdateCommand<ID_VIEW_TOOLBAR, &CFrameWnd::OnUpdateControlBarMenu>(),
        msgmap::UpdateCommand<ID_VIEW_STATUS_BAR, &CFrameWnd::OnUpdateControlBarMenu>(),
        msgmap::CommandRange<ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, &CFrameWnd::OnBarCheck>(),
    };
    static constexpr MessageMap kMap{&CWnd::GetThisMessageMap, kEntries};
    return &kMap;
}

// Creates the window first and dresses it afterwards. OnCreate and OnCreateClient run inside
// CreateEx, so the view already exists when the menu, accelerators and icon are set, and they must
// not count on those.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, UINT dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
    m_nIDResource = nIDResource;
    if (const auto text = platform::AppString(nIDResource))
        m_strTitle = CString(res::FieldOf(*text, 0));
    // The context travels as the creation parameter and comes out again in OnCreate as
    // lpCreateParams. A failure to make the view shows up here as a failed creation.
    if (!CreateEx(0, platform::kFrameClass, m_strTitle.View(), dwDefaultStyle, CRect(), pParentWnd,
                  0, reinterpret_cast<LPARAM>(pContext)))
        return FALSE;
    auto* native = platform::SeamOf<native::FrameWindow>(this);
    if (!native)
        return FALSE;
    // Menu, accelerators and icon are each optional: one missing from the resources is skipped and
    // the frame still loads.
    if (const res::Menu* menu = platform::FindResource(&res::ResourceSet::menus, nIDResource))
        native->SetMenu(MenuItemsOf(menu->items));
    if (const res::AccelTable* table =
            platform::FindResource(&res::ResourceSet::accelerators, nIDResource))
        m_impl->accelerators = table->entries;
    if (const res::Image* icon = platform::FindResource(&res::ResourceSet::icons, nIDResource))
        native->SetIcon(icon->data);
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Fills in a class only where none was chosen, so a class named by a derived frame stays.
    if (cs.lpszClass.IsEmpty())
        cs.lpszClass = CString(platform::kFrameClass);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    auto* context = lpCreateStruct
                        ? reinterpret_cast<CCreateContext*>(lpCreateStruct->lpCreateParams)
                        : nullptr;
    // Kept for later: OnClose asks the template for its document, and PostNcDestroy tells it that
    // the frame is gone.
    if (context && context->m_pNewDocTemplate)
        m_impl->docTemplate = context->m_pNewDocTemplate;
    // Returning -1 makes the creation of the frame itself fail.
    if (!OnCreateClient(lpCreateStruct, context))
        return -1;
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    // A frame without a view class is allowed: it succeeds with no client and no active view.
    if (!pContext || !pContext->m_pNewViewClass)
        return TRUE;
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    auto* wnd = dynamic_cast<CWnd*>(object);
    // The class made something that is not a window, or nothing. No owner has it yet, so it is
    // deleted here; deleting null does nothing.
    if (!wnd) {
        delete object;
        return FALSE;
    }
    // Owned before its window is created, so the failure below has just one thing to reset.
    m_impl->view.reset(wnd);
    if (!wnd->CreateEx(0, {}, {}, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(), this,
                       AFX_IDW_PANE_FIRST, reinterpret_cast<LPARAM>(pContext))) {
        m_impl->view.reset();
        return FALSE;
    }
    if (auto* native = platform::SeamOf<native::FrameWindow>(this); native && wnd->Seam())
        native->SetClient(*wnd->Seam());
    if (auto* view = dynamic_cast<CView*>(wnd)) {
        // The view gets the same context during its own creation and may have joined the document
        // there; the check keeps it from joining twice.
        if (pContext->m_pCurrentDoc && !view->GetDocument())
            view->JoinDocument(pContext->m_pCurrentDoc);
        SetActiveView(view);
    }
    return TRUE;
}

void CFrameWnd::OnDestroy() {
    // The frame's own state is left alone here; PostNcDestroy lets go of it once the window is
    // gone.
    Default();
}

void CFrameWnd::OnClose() {
    CDocument* doc = GetActiveDocument();
    // Without an active view the document comes from the template, so unsaved changes are still
    // asked about.
    if (!doc && m_impl->docTemplate)
        doc = m_impl->docTemplate->GetOnlyDocument();
    // FALSE means the user cancelled, and the window stays open.
    if (doc && !doc->SaveModified())
        return;
    DestroyWindow();
}

void CFrameWnd::PostNcDestroy() {
    // From here on GetActiveDocument answers null, though the view object itself lives until the
    // frame object goes.
    m_impl->activeView = nullptr;
    // Reports to the template only when this is the frame it holds, so the end of another frame
    // does not make it forget its own.
    if (auto* single = dynamic_cast<CSingleDocTemplate*>(m_impl->docTemplate);
        single && single->GetFrame() == this)
        single->OnFrameDestroyed();
}

// Offers a command to the active view, then to the frame, then to the application, and stops at
// the first that handles it. Undo therefore ends at an edit view, while a bar toggle the view does
// not know reaches the frame's OnBarCheck. Menu updates take the same way through pCmdUI.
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
    // Calls add up: one for the top and a later one for the bottom leave both open. Bits other
    // than edges are dropped.
    m_impl->dockSites |= dwDockStyle & CBRS_ALIGN_ANY;
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, const CRect*) {
    if (!pBar || !pBar->GetSafeHwnd())
        return;
    auto* native = platform::SeamOf<native::BarWindow>(pBar);
    if (!native)
        return;
    // An edge counts when both the bar and the frame allow it, so docking must be enabled on both
    // before this call.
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
        // The edge the bar's alignment names, in the Windows order of preference.
        for (UINT e : {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT})
            if (pBar->m_dwStyle & allowed & e) {
                edge = e;
                break;
            }
        break;
    }
    // Also catches edge 0, when the alignment named no allowed edge. For example, a bar asked to
    // the left of a frame open only at the top gives LEFT & TOP = 0 and stays as it was.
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
    // Null for an id with no child and for a child that is not a control bar; the callers check
    // for both at once.
    return dynamic_cast<CControlBar*>(GetDlgItem(static_cast<int>(nID)));
}

// Takes the first entry whose key and modifiers match exactly: an entry for Ctrl+S does not answer
// Ctrl+Shift+S. With the meta key down nothing matches, since the table has no flag for it.
std::optional<UINT> CFrameWnd::FindAccelerator(UINT vk, const native::Modifiers& modifiers) const {
    if (modifiers.meta)
        return std::nullopt;
    for (const res::Accel& a : m_impl->accelerators) {
        // Entries without FVIRTKEY hold a character code, which must not be compared with a
        // virtual key.
        if (!(a.fVirt & res::FVIRTKEY))
            continue;
        if (a.key == vk && modifiers.shift == ((a.fVirt & res::FSHIFT) != 0) &&
            modifiers.ctrl == ((a.fVirt & res::FCONTROL) != 0) &&
            modifiers.alt == ((a.fVirt & res::FALT) != 0))
            return a.cmd;
    }
    return std::nullopt;
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (bAddToTitle && (GetStyle() & FWS_ADDTOTITLE)) {
        if (CDocument* doc = GetActiveDocument()) {
            const CString title = doc->GetTitle() + " - " + m_strTitle.View();
            auto* native = platform::SeamOf<native::FrameWindow>(this);
            // A document without a path has just its title in code page 932, so plain window text
            // will do: "Notes" in the frame "Editor" gives "Notes - Editor".
            if (!native || doc->GetPathName().empty()) {
                SetWindowText(title.View());
                return;
            }
            // A file's name as the file system has it, which code page 932 may not hold.
            native->SetTitleWithFile(title.View(), textfile::FileNameOf(doc->GetPathName()),
                                     std::string(" - ") + std::string(m_strTitle.View()));
            return;
        }
    }
    // Reached when the document's title is not wanted or there is no document: the frame's title
    // stands alone.
    SetWindowText(m_strTitle.View());
}

void CFrameWnd::ActivateFrame() {
    if (auto* native = platform::SeamOf<native::FrameWindow>(this))
        native->Activate();
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
    CControlBar* bar = GetControlBar(pCmdUI->m_nID);
    // An id without a bar gets a grey menu item and no change to its check mark.
    pCmdUI->Enable(bar != nullptr);
    if (bar)
        pCmdUI->SetCheck((bar->GetStyle() & WS_VISIBLE) ? 1 : 0);
}

BOOL CFrameWnd::OnBarCheck(UINT nID) {
    CControlBar* bar = GetControlBar(nID);
    // FALSE leaves the command unhandled, so OnCmdMsg goes on to the application.
    if (!bar)
        return FALSE;
    // Passes the opposite of the bar's present visibility, which makes the command a toggle.
    ShowControlBar(bar, (bar->GetStyle() & WS_VISIBLE) == 0, FALSE);
    return TRUE;
}

void CFrameWnd::OnDropFiles(std::span<const std::string> paths) {
    // Comes first, as opening a file may bring up the save prompt over this frame.
    ActivateFrame();
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    // A Cancel to the save prompt ends the whole drop, not only its first file.
    for (const std::string& path : paths)
        if (!app->OpenDocumentFile(path.c_str()) && app->LastOpenCancelled())
            return;
}
