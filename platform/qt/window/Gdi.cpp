// A printer's device context on the printer device of Qt.

#include "platform/Gdi.h"

#include "platform/qt/print/PrintNative.h"

using namespace platform::qt;

// With no device every capability reads as 0, so a caller that divides by a resolution has to test
// for that first.
int CDC::GetDeviceCaps(int nIndex) const {
    return m_pDevice ? m_pDevice->Caps(nIndex) : 0;
}

// The caller's structure is written only on success; after FALSE it still holds whatever it held
// before.
BOOL CDC::GetTextMetrics(TEXTMETRIC* pMetrics) const {
    if (!m_pDevice || !pMetrics)
        return FALSE;
    *pMetrics = m_pDevice->Metrics();
    return TRUE;
}

double CDC::GetCharWidth(UINT nChar) const {
    return m_pDevice ? m_pDevice->CharWidth(nChar) : 0;
}

// TRUE says only that a device was there to take the call; how the drawing itself went is not
// looked at.
BOOL CDC::TextOut(double x, double y, std::string_view bytes) {
    if (!m_pDevice)
        return FALSE;
    m_pDevice->TextOut(x, y, bytes);
    return TRUE;
}

int CDC::StartDoc(std::string_view docName) {
    return m_pDevice ? m_pDevice->StartDoc(docName) : SP_ERROR;
}

int CDC::StartPage() {
    return m_pDevice ? m_pDevice->StartPage() : SP_ERROR;
}

int CDC::EndPage() {
    return m_pDevice ? m_pDevice->EndPage() : SP_ERROR;
}

int CDC::EndDoc() {
    return m_pDevice ? m_pDevice->EndDoc() : SP_ERROR;
}

int CDC::AbortDoc() {
    return m_pDevice ? m_pDevice->AbortDoc() : SP_ERROR;
}
