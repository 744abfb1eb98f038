// System colours from the desktop's palette, the brushes of the running application, the
// screen's metrics; a printer's device context on the printer's device.

#include "platform/Gdi.h"

#include "platform/Messages.h"
#include "platform/Print.h"
#include "platform/WinApp.h"
#include "platform/native/Desktop.h"
#include "platform/native/Print.h"

namespace {

// The classic colours, for when no application palette exists yet.
COLORREF DefaultSysColor(int nIndex) {
    switch (nIndex) {
    case COLOR_BTNFACE:
        return RGB(240, 240, 240);
    case COLOR_BTNSHADOW:
        return RGB(160, 160, 160);
    case COLOR_BTNHIGHLIGHT:
        return RGB(255, 255, 255);
    case COLOR_WINDOW:
        return RGB(255, 255, 255);
    default:
        // The two text colours, COLOR_BTNTEXT and COLOR_WINDOWTEXT, end here as well as unknown
        // indexes.
        return RGB(0, 0, 0);
    }
}

} // namespace

COLORREF GetSysColor(int nIndex) {
    // The fallback works colour by colour: an index the desktop has no answer for gets its classic
    // value.
    return platform::native::SystemColour(nIndex).value_or(DefaultSysColor(nIndex));
}

HBRUSH GetSysColorBrush(int nIndex) {
    // The application's brushes come first because they follow the palette; they must not be used
    // after the application is gone.
    if (CWinApp* app = AfxGetApp())
        return app->SysColorBrush(nIndex);
    // Without a running application the classic colours, which never change.
    static const HBRUSH__ face{DefaultSysColor(COLOR_BTNFACE)};
    // Static because an HBRUSH is a bare pointer, which the caller may keep after the return.
    static const HBRUSH__ shadow{DefaultSysColor(COLOR_BTNSHADOW)};
    static const HBRUSH__ white{DefaultSysColor(COLOR_WINDOW)};
    static const HBRUSH__ black{DefaultSysColor(COLOR_BTNTEXT)};
    switch (nIndex) {
    case COLOR_BTNFACE:
        return &face;
    case COLOR_BTNSHADOW:
        return &shadow;
    // Both are 255, 255, 255 among the classic colours, so one brush serves them.
    case COLOR_BTNHIGHLIGHT:
    case COLOR_WINDOW:
        return &white;
    default:
        return &black;
    }
}

HBRUSH DefaultControlColours(CDC* dc, UINT ctlColor) {
    // Kinds other than CTLCOLOR_EDIT count as button-like. The brush returned matches the
    // background colour set in dc, so text and the area around it blend.
    const bool field = ctlColor == CTLCOLOR_EDIT;
    if (dc) {
        dc->SetTextColor(GetSysColor(field ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
        dc->SetBkColor(GetSysColor(field ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    return GetSysColorBrush(field ? COLOR_WINDOW : COLOR_BTNFACE);
}

int GetSystemMetrics(int nIndex) {
    const platform::native::ScreenSize screen = platform::native::PrimaryScreen();
    switch (nIndex) {
    case SM_CXSCREEN:
        return screen.width;
    case SM_CYSCREEN:
        return screen.height;
    // An index not handled here gives 0, the answer Windows gives on failure.
    default:
        return 0;
    }
}

int CDC::GetDeviceCaps(int nIndex) const {
    if (!m_pDevice)
        return 0;
    switch (nIndex) {
    case HORZRES:
        // The cast drops any fraction, so a width of 4960.7 becomes 4960 and text laid out to it
        // stays inside the paintable area.
        return static_cast<int>(m_pDevice->Geometry().paintWidth);
    case VERTRES:
        return static_cast<int>(m_pDevice->Geometry().paintHeight);
    // One resolution serves both directions.
    case LOGPIXELSX:
    case LOGPIXELSY:
        return m_pDevice->DotsPerInch();
    default:
        return 0;
    }
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* pMetrics) const {
    if (!m_pDevice || !pMetrics)
        return FALSE;
    // TEXTMETRIC is filled by position, so the values below must keep the order of its fields. On
    // failure the caller's structure is left untouched.
    const platform::native::FontMetrics metrics = m_pDevice->Metrics();
    *pMetrics = {metrics.height, metrics.ascent, metrics.externalLeading, metrics.averageWidth};
    return TRUE;
}

double CDC::GetCharWidth(UINT nChar) const {
    // Without a device a character has width 0.
    return m_pDevice ? m_pDevice->CharWidth(nChar) : 0;
}

BOOL CDC::TextOut(double x, double y, std::string_view bytes) {
    if (!m_pDevice)
        return FALSE;
    m_pDevice->PutText(x, y, bytes);
    return TRUE;
}

int CDC::StartDoc(std::string_view docName) {
    // The document's creator is the program.
    const CWinApp* app = AfxGetApp();
    // The device check comes first, so no job begins without a printer. Without an application the
    // creator's name is empty.
    return m_pDevice && m_pDevice->BeginJob(docName, app ? app->m_pszExeName : std::string())
               ? 1
               : SP_ERROR;
}

// Belongs between StartDoc and EndDoc, with one EndPage for each StartPage. The device's yes or no
// becomes 1 or SP_ERROR, as in the other job calls.
int CDC::StartPage() {
    return m_pDevice && m_pDevice->BeginPage() ? 1 : SP_ERROR;
}

int CDC::EndPage() {
    return m_pDevice && m_pDevice->FinishPage() ? 1 : SP_ERROR;
}

int CDC::EndDoc() {
    return m_pDevice && m_pDevice->FinishJob() ? 1 : SP_ERROR;
}

int CDC::AbortDoc() {
    if (!m_pDevice)
        return SP_ERROR;
    // Abandoning gives no result to pass on, so having a device is enough for the 1 below.
    m_pDevice->AbandonJob();
    return 1;
}
