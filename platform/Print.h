#pragma once
// Printing: what a print job carries from its preparation to its last page. The view's printing
// (CView::OnFilePrint, OnFilePrintPreview) fills it; the printer's device context is a CDC.

#include <memory>

#include "platform/Wnd.h"

namespace platform::native {
class Printer;
}

// Device capabilities a printing view asks its device context for.
inline constexpr int HORZRES = 8;     // width of the printable area, device units
inline constexpr int VERTRES = 10;    // height of the printable area
inline constexpr int LOGPIXELSX = 88; // device units per inch
inline constexpr int LOGPIXELSY = 90;
// What StartDoc and the page calls return on failure.
inline constexpr int SP_ERROR = -1;

class CPrintInfo {
public:
    CPrintInfo() = default;
    ~CPrintInfo() = default;
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT nMinPage) { m_nMinPage = nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    // The pages the user chose in the print dialog; all of them otherwise.
    UINT GetFromPage() const { return m_nFromPage ? m_nFromPage : m_nMinPage; }
    UINT GetToPage() const { return m_nToPage ? m_nToPage : m_nMaxPage; }

    BOOL m_bDirect = FALSE;          // printed without the print dialog
    BOOL m_bPreview = FALSE;         // drawn for the print preview
    BOOL m_bContinuePrinting = TRUE; // a view may end the job early
    UINT m_nCurPage = 1;             // the page being drawn
    UINT m_nNumPreviewPages = 0;     // pages the preview shows side by side
    CRect m_rectDraw;                // the page's printable area, in device units
    // The printer the command line names ("pt"): empty for the default printer.
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;
    UINT m_nFromPage = 0; // 0: from the first page
    UINT m_nToPage = 0;   // 0: to the last page

    // The printer the job goes to, chosen by DoPreparePrinting (null: nothing can print).
    std::shared_ptr<platform::native::Printer> m_pPrinter;

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
};
