/*
 * Makes a view that is itself an edit control: the control holds the text, and the class turns
 * edit commands, file loading and storing into messages to it. The control's change notification
 * comes back through the message map and marks the document modified. Printing works on a snapshot
 * instead: OnBeginPrinting copies and lays out the text, OnPrint draws one page of it per call,
 * and OnEndPrinting drops it.
 */
#include "platform/EditView.h"

#include "platform/Archive.h"
#include "platform/Clipboard.h"
#include "platform/Document.h"
#include "platform/Print.h"
#include "platform/PrintLayout.h"
#include "platform/WinApp.h"

#include <new>

namespace {

constexpr UINT kEditViewStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_VSCROLL |
                                ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL;
// The window bits make 0x50B00000 and the edit bits 0x1C4; a constant that differs stops the build
// here instead of quietly changing the control.
static_assert(kEditViewStyle == 0x50B001C4);

// One tab stop every 8 average character widths.
constexpr int kTabStop = 32;

} // namespace

// One job's text, as it was when the job began, and its pages.
struct CEditView::PrintJob {
    // The callback keeps dc by reference, so a job must not be used once that device context is
    // gone.
    explicit PrintJob(CDC& dc)
        : widths([&dc](std::uint16_t code) { return dc.GetCharWidth(code); }) {}
    // OnPrint reads the lines of the layout against this text, so it must stay unchanged after
    // LayOutText has run.
    std::string text;
    printing::PageMetrics page;
    printing::CharWidths widths;
    printing::TextLayout layout;
};

// Defined here because PrintJob is complete only in this file, and the unique_ptr member needs the
// whole type to delete it.
CEditView::CEditView() = default;
CEditView::~CEditView() = default;

const MessageMap* CEditView::GetThisMessageMap() {
    static constexpr MessageEntry kEntries[] = {
        msgmap::Message<WM_CREATE, &CEditView::OnCreate>(),
        msgmap::Command<ID_EDIT_UNDO, &CEditView::OnEditUndo>(),
        msgmap::UpdateCommand<ID_EDIT_UNDO, &CEditView::OnUpdateEditUndo>(),
        msgmap::Command<ID_EDIT_CUT, &CEditView::OnEditCut>(),
        msgmap::UpdateCommand<ID_EDIT_CUT, &CEditView::OnUpdateNeedSel>(),
        msgmap::Command<ID_EDIT_COPY, &CEditView::OnEditCopy>(),
        msgmap::UpdateCommand<ID_EDIT_COPY, &CEditView::OnUpdateNeedSel>(),
        msgmap::Command<ID_EDIT_PASTE, &CEditView::OnEditPaste>(),
        msgmap::UpdateCommand<ID_EDIT_PASTE, &CEditView::OnUpdateNeedClip>(),
        msgmap::Command<ID_EDIT_CLEAR, &CEditView::OnEditClear>(),
        msgmap::UpdateCommand<ID_EDIT_CLEAR, &CEditView::OnUpdateNeedSel>(),
        // The view is its own edit control: its change notification comes back to it, under
        // whatever id the frame gave the view.
        msgmap::NotifyRange<EN_CHANGE, 0, 0xFFFF, &CEditView::OnEditChange>(),
    };
    static constexpr MessageMap kMap{&CView::GetThisMessageMap, kEntries};
    return &kMap;
}

BOOL CEditView::PreCreateWindow(CREATESTRUCT& cs) {
    const BOOL result = CView::PreCreateWindow(cs);
    // Set after the base class has run, so these values win over its own and over the style the
    // frame passed in. The style goes from 0x50B001C4 to 0x503001C4.
    cs.lpszClass = "EDIT";
    // The edit view's own style, with the view's border turned into a sunken edge.
    cs.style = kEditViewStyle & ~WS_BORDER;
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return result;
}

int CEditView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    // 0xFFFFF is 1,048,575 bytes. ReadFromArchive asks the control for this limit again, so files
    // are held to the same figure.
    SendMessage(EM_LIMITTEXT, nMaxSize);
    int tabStop = kTabStop;
    // The unit is a quarter of the average character width: 32 / 4 = 8 characters. A single value
    // is repeated along the whole line.
    SendMessage(EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));
    return 0;
}

UINT CEditView::GetBufferLength() const {
    // The edit control keeps the count: asked of the control itself, past the message maps, as
    // the count is taken at every keystroke.
    if (!GetSafeHwnd())
        return 0;
    // DefWindowProc is not const, hence the cast; the message reads a count and changes nothing.
    return static_cast<UINT>(const_cast<CEditView*>(this)->DefWindowProc(WM_GETTEXTLENGTH, 0, 0));
}

CString CEditView::GetText() const {
    return GetWindowText();
}

void CEditView::SetText(std::string_view bytes) {
    // The parameter is the address of the string_view, not of its characters, so the length
    // travels with the bytes. The view is local, which is enough because SendMessage returns after
    // the message is handled.
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(&bytes));
}

void CEditView::SerializeRaw(CArchive& ar) {
    if (ar.IsStoring()) {
        // Taken as the control gives them: a 1 MB text is not copied again.
        ar.Write(GetText().Take());
        return;
    }
    // The control is touched after the whole file has been read, so a failed load leaves the old
    // text in place.
    if (const std::optional<std::string> bytes = ReadFromArchive(ar)) {
        SetText(*bytes);
        Invalidate();
    }
}

// Checks the length before allocating or reading anything. An empty string is a valid empty file;
// nullopt alone means failure.
std::optional<std::string> CEditView::ReadFromArchive(CArchive& ar) {
    const std::uint64_t length = ar.GetFileLength();
    if (length > static_cast<std::uint64_t>(SendMessage(EM_GETLIMITTEXT))) {
        AfxMessageBox(AFX_IDS_FILE_TOO_LARGE, MB_OK | MB_ICONEXCLAMATION);
        // The user has just seen the message, so the failure is marked Silent to avoid a second
        // report.
        ar.Abort(CArchive::Failure::Silent);
        return std::nullopt;
    }
    std::string buffer;
    try {
        buffer.resize(static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        // Running out of memory becomes a failure of the archive, like the others, instead of an
        // exception passing through the load.
        ar.Abort(CArchive::Failure::NoMemory);
        return std::nullopt;
    }
    if (ar.Read(buffer.data(), buffer.size()) != buffer.size()) {
        // Shorter than its length said: it changed while it was read.
        ar.Abort(CArchive::Failure::EndOfFile);
        return std::nullopt;
    }
    return buffer;
}

void CEditView::OnEditUndo() {
    SendMessage(EM_UNDO);
}

void CEditView::OnEditCut() {
    SendMessage(WM_CUT);
}

void CEditView::OnEditCopy() {
    SendMessage(WM_COPY);
}

void CEditView::OnEditPaste() {
    SendMessage(WM_PASTE);
}

void CEditView::OnEditClear() {
    SendMessage(WM_CLEAR);
}

void CEditView::OnUpdateNeedSel(CCmdUI* pCmdUI) {
    UINT start = 0;
    UINT end = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Equal ends mean a bare caret: 5 and 5 disable Cut, Copy and Clear, 5 and 9 enable them.
    pCmdUI->Enable(start != end);
}

void CEditView::OnUpdateNeedClip(CCmdUI* pCmdUI) {
    pCmdUI->Enable(IsClipboardFormatAvailable(CF_TEXT));
}

void CEditView::OnUpdateEditUndo(CCmdUI* pCmdUI) {
    pCmdUI->Enable(SendMessage(EM_CANUNDO) != 0);
}

void CEditView::OnEditChange() {
    if (CDocument* doc = GetDocument())
        doc->SetModifiedFlag();
}

void CEditView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
    m_pPrintJob = std::make_unique<PrintJob>(*pDC);
    PrintJob& job = *m_pPrintJob;
    job.text = GetText().Bytes();
    TEXTMETRIC tm;
    pDC->GetTextMetrics(&tm);
    job.page.width = pDC->GetDeviceCaps(HORZRES);
    job.page.height = pDC->GetDeviceCaps(VERTRES);
    job.page.lineHeight = tm.tmHeight + tm.tmExternalLeading;
    job.page.tabWidth = 8 * tm.tmAveCharWidth;
    // Needs every page measure set above, since it takes them all; the page count in turn gives
    // the print run its last page.
    job.layout = printing::LayOutText(job.text, job.page, job.widths);
    pInfo->SetMaxPage(static_cast<UINT>(job.layout.PageCount()));
}

void CEditView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    // Pages count from 1 and the layout from 0, so page 1 is index 0; page 0 would ask for an
    // index before the first.
    if (!m_pPrintJob || pInfo->m_nCurPage < 1)
        return;
    PrintJob& job = *m_pPrintJob;
    double y = 0;
    for (const printing::TextLine& line : job.layout.Page(pInfo->m_nCurPage - 1)) {
        printing::ForEachRun(job.text, line, job.page, job.widths,
                             [&](double x, std::string_view bytes) { pDC->TextOut(x, y, bytes); });
        // With a height of 100 and a leading of 20, the lines start at 0, 120, 240 and so on.
        y += job.page.lineHeight;
    }
}

void CEditView::OnEndPrinting(CDC*, CPrintInfo*) {
    m_pPrintJob.reset();
}
