// System colours from the application's palette, and the screen's metrics.

#include "platform/Gdi.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include "platform/Messages.h"
#include "platform/qt/app/AppServices.h"
#include "platform/qt/print/PrintNative.h"
#include "platform/qt/window/QtText.h"

using namespace platform::native;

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
        return RGB(0, 0, 0);
    }
}

} // namespace

COLORREF GetSysColor(int nIndex) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return DefaultSysColor(nIndex);
    const QPalette pal = QGuiApplication::palette();
    switch (nIndex) {
    case COLOR_BTNFACE:
        return FromQColor(pal.color(QPalette::Active, QPalette::Button));
    case COLOR_BTNTEXT:
        return FromQColor(pal.color(QPalette::Active, QPalette::ButtonText));
    case COLOR_BTNSHADOW:
        return FromQColor(pal.color(QPalette::Active, QPalette::Dark));
    case COLOR_BTNHIGHLIGHT:
        return FromQColor(pal.color(QPalette::Active, QPalette::Light));
    case COLOR_WINDOW:
        return FromQColor(pal.color(QPalette::Active, QPalette::Base));
    case COLOR_WINDOWTEXT:
        return FromQColor(pal.color(QPalette::Active, QPalette::Text));
    default:
        return DefaultSysColor(nIndex);
    }
}

HBRUSH GetSysColorBrush(int nIndex) {
    if (AppServices* s = Services())
        return s->SysColorBrush(nIndex);
    // Without a running application the classic colours, which never change.
    static const HBRUSH__ face{DefaultSysColor(COLOR_BTNFACE)};
    static const HBRUSH__ shadow{DefaultSysColor(COLOR_BTNSHADOW)};
    static const HBRUSH__ white{DefaultSysColor(COLOR_WINDOW)};
    static const HBRUSH__ black{DefaultSysColor(COLOR_BTNTEXT)};
    switch (nIndex) {
    case COLOR_BTNFACE:
        return &face;
    case COLOR_BTNSHADOW:
        return &shadow;
    case COLOR_BTNHIGHLIGHT:
    case COLOR_WINDOW:
        return &white;
    default:
        return &black;
    }
}

int GetSystemMetrics(int nIndex) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    switch (nIndex) {
    case SM_CXSCREEN:
        return screen->geometry().width();
    case SM_CYSCREEN:
        return screen->geometry().height();
    default:
        return 0;
    }
}

// ---- A printer's device context

int CDC::GetDeviceCaps(int nIndex) const {
    return m_pDevice ? m_pDevice->Caps(nIndex) : 0;
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* pMetrics) const {
    if (!m_pDevice || !pMetrics)
        return FALSE;
    *pMetrics = m_pDevice->Metrics();
    return TRUE;
}

double CDC::GetCharWidth(UINT nChar) const {
    return m_pDevice ? m_pDevice->CharWidth(nChar) : 0;
}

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
