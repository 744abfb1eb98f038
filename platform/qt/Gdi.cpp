// System colours from the application's palette, and the screen's metrics.

#include "platform/Gdi.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include "platform/Messages.h"
#include "platform/qt/AppServices.h"
#include "platform/qt/QtText.h"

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
    // Button text, window text and indexes without a case here are black.
    default:
        return RGB(0, 0, 0);
    }
}

} // namespace

COLORREF GetSysColor(int nIndex) {
    // A plain QCoreApplication is not enough: the palette belongs to QGuiApplication.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return DefaultSysColor(nIndex);
    // Fetched at each call, so a changed palette shows at once. The Active group is used
    // throughout, so the colours do not depend on which window has the focus.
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

// The brush belongs to the layer, either to AppServices or to the statics below, and callers must
// not delete it.
HBRUSH GetSysColorBrush(int nIndex) {
    if (AppServices* s = Services())
        return s->SysColorBrush(nIndex);
    // Without a running application the classic colours, which never change.
    static const HBRUSH__ face{DefaultSysColor(COLOR_BTNFACE)};
    static const HBRUSH__ shadow{DefaultSysColor(COLOR_BTNSHADOW)};
    // Serves both COLOR_WINDOW and COLOR_BTNHIGHLIGHT, which are the same white in
    // DefaultSysColor. If one of them changes there, it needs a brush of its own here.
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

// 0 stands for "not known": no GUI application, no screen, or an index without a case. Callers
// that divide by a metric or centre a window with it must expect that.
int GetSystemMetrics(int nIndex) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    // Qt measures in device-independent pixels: a screen 3840 pixels wide at a scale of 2 gives
    // 1920. The geometry is the whole primary screen, including space taken by panels.
    switch (nIndex) {
    case SM_CXSCREEN:
        return screen->geometry().width();
    case SM_CYSCREEN:
        return screen->geometry().height();
    default:
        return 0;
    }
}
