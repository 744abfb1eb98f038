// The view joins its document, routes commands to it after itself, and repaints on an update.

#include "platform/View.h"

#include "platform/Document.h"
#include "platform/FrameWnd.h"

CView::~CView() {
    // The document may have been joined by another view since; its pointer is cleared only while
    // it still names this one, so it is not left dangling.
    if (m_pDocument && m_pDocument->m_pView == this)
        m_pDocument->m_pView = nullptr;
}

const MessageMap* CView::GetThisMessageMap() {
    static constexpr MessageEntry kEntries[] = {
        msgmap::Message<WM_CREATE, &CView::OnCreate>(),
        msgmap::Message<WM_DESTROY, &CView::OnDestroy>(),
        msgmap::UpdateCommand<ID_NEXT_PANE, &CView::OnUpdateNextPaneMenu>(),
        msgmap::UpdateCommand<ID_PREV_PANE, &CView::OnUpdateNextPaneMenu>(),
    };
    // Messages without an entry above are looked up in CWnd's map next.
    static constexpr MessageMap kMap{&CWnd::GetThisMessageMap, kEntries};
    return &kMap;
}

void CView::JoinDocument(CDocument* pDocument) {
    if (m_pDocument == pDocument)
        return;
    m_pDocument = pDocument;
    if (pDocument)
        pDocument->m_pView = this;
}

void CView::OnInitialUpdate() {
    OnUpdate(nullptr, 0, nullptr);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    // A view's border becomes a sunken edge.
    if (cs.style & WS_BORDER) {
        // The plain border is removed as the edge is added, so the view does not get both.
        cs.style &= ~WS_BORDER;
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
    }
    return TRUE;
}

BOOL CView::OnCmdMsg(UINT nID, UINT nCode, CCmdUI* pCmdUI) {
    // The view and its base come first; the document is asked only about commands they leave
    // unhandled, and without a document those stay unhandled.
    if (CWnd::OnCmdMsg(nID, nCode, pCmdUI))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pCmdUI) ? TRUE : FALSE;
}

void CView::OnUpdate(CView*, LPARAM, CObject*) {
    Invalidate(TRUE);
}

int CView::OnCreate(LPCREATESTRUCT lpcs) {
    auto* context = lpcs ? reinterpret_cast<CCreateContext*>(lpcs->lpCreateParams) : nullptr;
    // Without a creation context, or with one that names no document, the view starts unjoined and
    // JoinDocument has to be called later.
    if (context && context->m_pCurrentDoc)
        JoinDocument(context->m_pCurrentDoc);
    return 0;
}

void CView::OnDestroy() {
    // The frame must not keep a view whose window is going as its active one; another active view
    // is left alone.
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr);
    Default();
}
