/*
 * Counts the text around each input and, in stop mode, holds input back once the limit is reached.
 * Edit commands come through WindowProc and typed characters through OnChar; both take a fresh
 * count and ask RefusesInput. OnKeyUp counts again and sends the main frame a new panel message,
 * so a posted WM_KEYUP serves as a request to refresh. Count, limit and mode are shared through
 * theApp.
 */
#include "editing/CranvelView.h"

#include "app/CranvelApp.h"
#include "core/CountRules.h"
#include "mainwnd/MainFrm.h"

const MessageMap* CranvelView::GetThisMessageMap() {
    static constexpr MessageEntry kEntries[] = {
        msgmap::Command<ID_FILE_PRINT, &CranvelView::OnFilePrint>(),
        msgmap::Command<ID_FILE_PRINT_DIRECT, &CranvelView::OnFilePrint>(),
        msgmap::Command<ID_FILE_PRINT_PREVIEW, &CranvelView::OnFilePrintPreview>(),
        msgmap::Message<WM_CHAR, &CranvelView::OnChar>(),
        msgmap::Message<WM_KEYUP, &CranvelView::OnKeyUp>(),
    };
    static constexpr MessageMap kMap{&CEditView::GetThisMessageMap, kEntries};
    return &kMap;
}

BOOL CranvelView::PreCreateWindow(CREATESTRUCT& cs) {
    // The base class goes first, so that scrolling styles it may set are cleared as well.
    BOOL result = CEditView::PreCreateWindow(cs);
    // No horizontal scrolling: lines wrap at the window's right edge.
    cs.style &= ~(WS_HSCROLL | ES_AUTOHSCROLL);
    return result;
}

std::int32_t CranvelView::TakeCount() {
    theApp.m_nCount = static_cast<std::int32_t>(GetBufferLength());
    if (theApp.m_pMainFrame)
        theApp.m_pMainFrame->UpdateCountLabels();
    return theApp.m_nCount;
}

LRESULT CranvelView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The count is taken before the edit: in stop mode with a limit of 50, a count of 49 lets the
    // message through and 50 turns it into WM_NULL.
    if (message == WM_CUT || message == WM_PASTE || message == WM_CLEAR || message == WM_UNDO) {
        std::int32_t count = TakeCount();
        // The message follows once the edit has happened, refused or not.
        PostMessage(WM_KEYUP, 0, 0);
        if (RefusesInput(theApp.m_strLimitMode.View(), theApp.m_nLimit, count))
            message = WM_NULL;
    }
    return CEditView::WindowProc(message, wParam, lParam);
}

void CranvelView::OnChar(UINT nChar, UINT, UINT) {
    // Backspace skips the check, so a text at its limit can still be shortened.
    if (nChar == VK_BACK) {
        Default();
        return;
    }
    std::int32_t count = TakeCount();
    if (RefusesInput(theApp.m_strLimitMode.View(), theApp.m_nLimit, count))
        return;
    Default();
}

// The key is ignored, so a posted message with zero parameters refreshes the panel just as a real
// key release does.
void CranvelView::OnKeyUp(UINT, UINT, UINT) {
    std::int32_t count = TakeCount();
    LimitMessage message = EvaluateLimit(theApp.m_nLimit, count);
    if (theApp.m_pMainFrame)
        theApp.m_pMainFrame->SetPanelMessage(message.text, message.colour);
    Default();
}

void CranvelView::OnInitialUpdate() {
    theApp.m_pView = this;
    // A count of 0 needs no label update, as the frame creates its labels with 0.
    theApp.m_nCount = static_cast<std::int32_t>(GetBufferLength());
    // The first update runs before the application knows its main frame: ask the parent frame.
    if (theApp.m_nCount != 0) {
        if (auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame()))
            frame->UpdateCountLabels();
    }
    CEditView::OnInitialUpdate();
}

BOOL CranvelView::OnPreparePrinting(CPrintInfo* pInfo) {
    return DoPreparePrinting(pInfo);
}

void CranvelView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
    CEditView::OnBeginPrinting(pDC, pInfo);
}

void CranvelView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {
    CEditView::OnEndPrinting(pDC, pInfo);
}

void CranvelView::SelectAllAndCopy() {
    // The range 0 to -1 selects the whole text, which WM_COPY then takes. WM_COPY is not among the
    // messages WindowProc checks, so copying works at the limit too.
    SendMessage(EM_SETSEL, 0, -1);
    SendMessage(EM_SCROLLCARET, 0, 0);
    SendMessage(WM_COPY, 0, 0);
}
