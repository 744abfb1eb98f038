// The document, the view, and the single-document template that owns them with the frame.

#include "platform/DocView.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/WinApp.h"
#include "platform/detail/Layer.h"

using namespace platform::detail;

namespace {

// A string that LayerString finds wins over the fallback, which is used only when the lookup gives
// nothing.
CString LoadOr(UINT nID, std::string_view fallback) {
    const auto text = LayerString(nID);
    return CString(text ? *text : fallback);
}

// The framework's message with %1 replaced by the name.
std::string Formatted(UINT nID, std::string_view fallback, std::string_view name) {
    // Only the first %1 is replaced, and the inserted name is not searched again. "Save changes to
    // %1?" with the name a.txt becomes "Save changes to a.txt?"; a text without %1 comes back
    // unchanged.
    std::string text(LoadOr(nID, fallback).View());
    if (const auto at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

// A file's name as the user sees it, in code page 932.
CString DisplayName(const std::string& path) {
    return FromQString(QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).fileName());
}

} // namespace

// ---- CDocument

CDocument::~CDocument() {
    // The link is cut only if the view still points back here, so a view that has joined another
    // document keeps that one.
    if (m_pView && m_pView->m_pDocument == this)
        m_pView->m_pDocument = nullptr;
}

const MessageMap* CDocument::GetThisMessageMap() {
    static constexpr MessageEntry entries[] = {
        OnCommand<ID_FILE_SAVE, &CDocument::OnFileSave>(),
        OnCommand<ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs>(),
    };
    static constexpr MessageMap map{&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

// With the path dropped, the next Save goes the way of Save As, because DoFileSave asks for a
// place when the path is empty. The title is left alone; the template sets it before calling this.
BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const char* lpszPathName) {
    const std::string path = lpszPathName ? lpszPathName : "";
    QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!file.open(QIODevice::ReadOnly)) {
        AfxMessageBox(Formatted(AFX_IDS_FILE_NOT_FOUND, "%1 could not be found.", path),
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The limit itself is still accepted: nMaxSize is 0xFFFFF, so a file of 1,048,575 bytes passes
    // and one of 1,048,576 is refused.
    if (file.size() > static_cast<qint64>(CEditView::nMaxSize)) {
        AfxMessageBox(LoadOr(AFX_IDS_FILE_TOO_LARGE, "The file is too large to open.").View(),
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    QByteArray bytes = file.readAll();
    // The text is a zero-terminated string: it ends at the first zero byte.
    if (const auto zero = bytes.indexOf('\0'); zero >= 0)
        bytes.truncate(zero);
    // Nothing of the document is touched before this point, so the two failures above leave the
    // old text, path and flag as they were.
    DeleteContents();
    if (m_pView)
        m_pView->SetWindowText(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // This has to follow the setting of the text, since a change in an edit view bears on the
    // document's modified flag.
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* lpszPathName) {
    const CString text = m_pView ? m_pView->GetWindowText() : CString();
    QSaveFile file(QFile::decodeName(QByteArray(lpszPathName ? lpszPathName : "")));
    // The three steps run in order and stop at the first failure; a short write counts as one.
    // QSaveFile puts the new bytes in place only at commit, so a failure before it leaves an
    // existing file with its old content.
    const bool ok = file.open(QIODevice::WriteOnly) &&
                    file.write(text.GetString(), text.GetLength()) == text.GetLength() &&
                    file.commit();
    if (!ok) {
        AfxMessageBox(LoadOr(AFX_IDS_FAILED_TO_SAVE_DOC, "Failed to save document.").View(),
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::SetPathName(const char* lpszPathName) {
    m_strPathName = lpszPathName ? lpszPathName : "";
    SetTitle(DisplayName(m_strPathName).View());
}

// A null path passed to DoSave is what brings up the file dialog. The file is looked up at each
// save, so one deleted or made read-only since it was opened also leads there.
BOOL CDocument::DoFileSave() {
    const QFileInfo info(QFile::decodeName(QByteArray::fromStdString(m_strPathName)));
    if (m_strPathName.empty() || !info.exists() || !info.isWritable())
        return DoSave(nullptr);
    return DoSave(m_strPathName.c_str());
}

BOOL CDocument::DoSave(const char* lpszPathName) {
    // A copy is taken because DoFileSave passes the buffer of m_strPathName itself, which
    // SetPathName assigns to further down.
    std::string path = lpszPathName ? lpszPathName : "";
    if (path.empty()) {
        CWinApp* app = AfxGetApp();
        if (!app)
            return FALSE;
        std::string proposed = m_strPathName;
        if (proposed.empty()) {
            // The title up to the first character a file name cannot hold.
            const std::string_view title = m_strTitle.View();
            // A title "a:b" proposes "a". Without such a character find_first_of gives npos, and
            // the whole title is proposed.
            proposed = std::string(title.substr(0, title.find_first_of(":/\\")));
        }
        const auto chosen =
            app->Dialogs().FileDialog(false, LoadOr(AFX_IDS_SAVEFILE, "Save As").View(), proposed);
        if (!chosen)
            return FALSE;
        path = *chosen;
    }
    if (!OnSaveDocument(path.c_str()))
        return FALSE;
    // The new path and title are adopted only after the write succeeded; a failed or cancelled
    // Save As leaves the document under its former name.
    SetPathName(path.c_str());
    return TRUE;
}

// TRUE means that the caller may go on and replace the text. Answering No also gives TRUE, with
// the modified flag still set. After Yes the result is that of the save, so a failed save or a
// cancelled file dialog stops the caller just as Cancel does.
BOOL CDocument::SaveModified() {
    if (!IsModified())
        return TRUE;
    CString name = m_strPathName.empty() ? m_strTitle : DisplayName(m_strPathName);
    if (name.IsEmpty())
        name = LoadOr(AFX_IDS_UNTITLED, "Untitled");
    const std::string prompt = Formatted(AFX_IDS_ASK_TO_SAVE, "Save changes to %1?", name.View());
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;
    }
}

void CDocument::SetTitle(std::string_view title) {
    m_strTitle = CString(title);
    if (m_pView)
        if (CFrameWnd* frame = m_pView->GetParentFrame())
            frame->OnUpdateFrameTitle(TRUE);
}

// The sender is skipped because it already shows its own change; a null sender updates the view in
// any case.
void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    if (m_pView && m_pView != pSender)
        m_pView->OnUpdate(pSender, lHint, pHint);
}

// ---- CView

CView::~CView() {
    if (m_pDocument && m_pDocument->m_pView == this)
        m_pDocument->m_pView = nullptr;
}

const MessageMap* CView::GetThisMessageMap() {
    static constexpr MessageEntry entries[] = {
        OnMessage<WM_CREATE, &CView::OnCreate>(),
        OnMessage<WM_DESTROY, &CView::OnDestroy>(),
        OnUpdateCommand<ID_NEXT_PANE, &CView::OnUpdateNextPaneMenu>(),
        OnUpdateCommand<ID_PREV_PANE, &CView::OnUpdateNextPaneMenu>(),
    };
    static constexpr MessageMap map{&CWnd::GetThisMessageMap, entries};
    return &map;
}

// Sets both ends of the link, which the two destructors rely on to clear each other's pointer. The
// document holds a single view, so the last one to join is the one it knows.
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
    // A class name already filled in by a derived view is kept.
    if (cs.lpszClass.IsEmpty())
        cs.lpszClass = CString(kWindowClass);
    // A view's border becomes a sunken edge.
    if (cs.style & WS_BORDER) {
        cs.style &= ~WS_BORDER;
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
    }
    return TRUE;
}

// The view gets the command first and the document only what the view left unhandled; this is how
// Save and Save As reach the document's message map.
BOOL CView::OnCmdMsg(UINT nID, UINT nCode, CCmdUI* pCmdUI) {
    if (CWnd::OnCmdMsg(nID, nCode, pCmdUI))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pCmdUI) ? TRUE : FALSE;
}

void CView::OnUpdate(CView*, LPARAM, CObject*) {
    Invalidate(TRUE);
}

int CView::OnCreate(LPCREATESTRUCT lpcs) {
    // The creation parameter is read as a CCreateContext, so whoever creates a view must pass the
    // address of one or null. Without a context the view starts with no document.
    auto* context = lpcs ? reinterpret_cast<CCreateContext*>(lpcs->lpCreateParams) : nullptr;
    if (context && context->m_pCurrentDoc)
        JoinDocument(context->m_pCurrentDoc);
    return 0;
}

void CView::OnDestroy() {
    // The frame must not keep a pointer to a view whose window is going, but another active view
    // is left in place.
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr);
    Default();
}

// ---- Templates

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                           const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass) {}

CDocTemplate::~CDocTemplate() = default;

// A missing string gives an empty result, which OpenDocumentFile answers with "Untitled" for field
// 1.
CString CDocTemplate::GetDocString(int nField) const {
    const auto text = LayerString(m_nIDResource);
    return text ? CString(FieldOf(*text, nField)) : CString();
}

CSingleDocTemplate::~CSingleDocTemplate() {
    // The frame first: its view leaves the document as it goes.
    m_pDeadFrame.reset();
    m_pFrame.reset();
    m_pOnlyDoc.reset();
}

// The move leaves m_pFrame null, so the next OpenDocumentFile builds a new frame for the document
// that is still there. The old object is deleted at the start of that call, or with the template.
void CSingleDocTemplate::OnFrameDestroyed() {
    // Called from the frame's own code: keep the object until that has returned.
    m_pDeadFrame = std::move(m_pFrame);
}

CFrameWnd* CSingleDocTemplate::CreateNewFrame(CDocument* pDoc) {
    CObject* object = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    // A class that makes something other than a frame gives null here; the object is then deleted,
    // and deleting null does no harm.
    auto* frame = dynamic_cast<CFrameWnd*>(object);
    if (!frame) {
        delete object;
        return nullptr;
    }
    // Ownership is taken before LoadFrame because OnFrameDestroyed may run during it and moves the
    // frame out of m_pFrame. That is why the failure path below checks m_pFrame and also empties
    // m_pDeadFrame.
    m_pFrame.reset(frame);
    // The context lives on the stack, so its address is good only until LoadFrame returns.
    CCreateContext context{m_pViewClass, pDoc, this};
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        // Whatever window came up is gone again; no code of the frame runs any more.
        if (m_pFrame.get() == frame)
            m_pFrame.reset();
        m_pDeadFrame.reset();
        return nullptr;
    }
    return frame;
}

void CSingleDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
    if (!pFrame->GetActiveView() && pDoc->GetFirstView())
        pFrame->SetActiveView(pDoc->GetFirstView());
    if (CView* view = pFrame->GetActiveView())
        view->OnInitialUpdate();
    // A frame already on screen is not shown again, so opening a second file does not apply the
    // start-up show state to it once more.
    if (bMakeVisible && !pFrame->IsWindowVisible()) {
        CWinApp* app = AfxGetApp();
        pFrame->ShowWindow(app ? app->m_nCmdShow : SW_SHOW);
    }
    pFrame->OnUpdateFrameTitle(TRUE);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible) {
    m_pDeadFrame.reset();
    bool docCreated = false;
    CDocument* doc = m_pOnlyDoc.get();
    if (doc) {
        // Asked before anything is changed: on FALSE the current document, frame and title stay as
        // they are.
        if (!doc->SaveModified())
            return nullptr;
    } else {
        CObject* object = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
        doc = dynamic_cast<CDocument*>(object);
        if (!doc) {
            delete object;
            AfxMessageBox(AFX_IDS_FAILED_TO_CREATE_DOC, MB_OK | MB_ICONEXCLAMATION);
            return nullptr;
        }
        doc->m_pDocTemplate = this;
        m_pOnlyDoc.reset(doc);
        docCreated = true;
    }

    bool frameCreated = false;
    // The frame can be missing although the document exists, namely after its window was
    // destroyed.
    if (!m_pFrame) {
        if (!CreateNewFrame(doc)) {
            AfxMessageBox(AFX_IDS_FAILED_TO_CREATE_DOC, MB_OK | MB_ICONEXCLAMATION);
            // Only a document made in this call is dropped; one from an earlier call survives the
            // failure.
            if (docCreated)
                m_pOnlyDoc.reset();
            return nullptr;
        }
        frameCreated = true;
    }
    CFrameWnd* frame = m_pFrame.get();

    if (!lpszPathName) {
        // The temporary strings behind both View() calls live until the end of the whole
        // statement, so the title is still valid while SetTitle copies it.
        doc->SetTitle(GetDocString(1).IsEmpty() ? LoadOr(AFX_IDS_UNTITLED, "Untitled").View()
                                                : GetDocString(1).View());
        if (!doc->OnNewDocument()) {
            if (frameCreated)
                frame->DestroyWindow();
            return nullptr;
        }
    } else {
        // The flag is remembered because a failed open in an existing frame keeps the old text. If
        // the user answered No to saving and the file then cannot be opened, the flag returns to
        // TRUE and the next SaveModified asks again.
        const BOOL wasModified = doc->IsModified();
        doc->SetModifiedFlag(FALSE);
        if (!doc->OnOpenDocument(lpszPathName)) {
            if (frameCreated) {
                frame->DestroyWindow();
            } else {
                doc->SetModifiedFlag(wasModified);
            }
            return nullptr;
        }
        doc->SetPathName(lpszPathName);
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(doc->GetPathName());
    }

    // Only a new frame becomes the main window, and only if the application has none yet.
    if (CWinApp* app = AfxGetApp(); frameCreated && app && !app->m_pMainWnd)
        app->m_pMainWnd = frame;
    // Comes last, so that the view's initial update and the frame's title see the loaded text and
    // the final name.
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}
