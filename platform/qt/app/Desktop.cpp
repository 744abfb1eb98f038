// The desktop's services on Qt: whether they are there, the work waiting for the loop, the
// clipboard, the palette's colours, the screen, the wait cursor.

#include "platform/native/Desktop.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMimeData>
#include <QPalette>
#include <QScreen>

#include "platform/Messages.h"
#include "platform/qt/app/QtSession.h"
#include "platform/qt/window/QtText.h"

namespace platform::native {

using qt::FromQColor;
using qt::FromUtf16;
using qt::ToUtf16;

namespace {

// Null before the application object exists or after it is gone.
QGuiApplication* GuiApplication() {
    // The cast also gives null for a QCoreApplication without a GUI, on which the clipboard,
    // palette, screen and cursor calls below must not be made.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

QClipboard* Clipboard() {
    return GuiApplication() ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

// Needs a running session that is not set to fail, and a GUI application for the clipboard;
// outside a session it is false even if the clipboard could be reached.
bool DesktopServicesAvailable() {
    const qt::QtSession* session = qt::RunningSession();
    return session && !session->DesktopServicesFail() && Clipboard();
}

// Nullopt means no text at all; an empty text is still a value.
std::optional<std::u16string> ClipboardText() {
    const QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasText())
        return std::nullopt;
    return ToUtf16(data->text());
}

void SetClipboardText(std::u16string_view text) {
    if (QClipboard* clipboard = Clipboard())
        clipboard->setText(FromUtf16(text));
}

// Colours come from the palette's Active group, so they stay the same when the window loses focus.
// The palette is read at each call, so a changed theme shows at the next one. An index not listed
// gives nullopt, as does a missing GUI application.
std::optional<std::uint32_t> SystemColour(int index) {
    if (!GuiApplication())
        return std::nullopt;
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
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
        return std::nullopt;
    }
}

// The whole screen, panels included, in Qt's device-independent pixels: 3840 pixels across at a
// scale of 2 give 1920.
ScreenSize PrimaryScreen() {
    const QScreen* screen = GuiApplication() ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return {};
    return {screen->geometry().width(), screen->geometry().height()};
}

// Keys and clicks are held back, not lost: they are delivered once events are processed without
// this flag. Posted work and timers do run inside this call, so the caller's state may have
// changed when it returns.
void ProcessPendingWork() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Qt stacks override cursors, so each call needs its own EndWaitCursor; after two begins, one end
// still leaves the wait cursor.
void BeginWaitCursor() {
    if (GuiApplication())
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void EndWaitCursor() {
    if (GuiApplication())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace platform::native
