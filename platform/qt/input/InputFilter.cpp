// Keyboard input as messages: every key press passes here before any widget sees it. The
// frame's accelerators come first, then a dialog bar's keys (Tab, Enter, Esc), then WM_KEYDOWN
// and WM_CHAR to the window that owns the focus widget; a release is WM_KEYUP, but not the
// releases X11 puts between the repeats of a held key.
//
// Qt tells those releases by the press that follows them, when that press is queued already; on
// a busy machine it may not be, and the held key seems let go. So the X server is asked to send
// a held key as repeated presses with one release at the end, and a press of a key that is down
// already is its repeat.

#include <map>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>

#include "platform/CommandUI.h"
#include "platform/Controls.h"
#include "platform/DialogBar.h"
#include "platform/FrameWnd.h"
#include "platform/qt/bars/FrameNative.h"
#include "platform/qt/input/InputFilter.h"
#include "platform/qt/input/Keys.h"
#include "platform/qt/input/LockKeyWatch.h"
#include "platform/qt/input/LockKeys.h"
#include "platform/qt/window/NativeWindow.h"

namespace platform::qt {

namespace {

CDialogBar* DialogBarOf(CWnd* wnd) {
    for (; wnd; wnd = wnd->GetParent())
        if (auto* bar = dynamic_cast<CDialogBar*>(wnd))
            return bar;
    return nullptr;
}

// WM_KEYDOWN and its WM_CHARs, or WM_KEYUP, to target, with the Qt event at hand for the
// default handling. repeat: the press repeats a held key, or the release is one between repeats.
void Dispatch(CWnd& target, QKeyEvent& e, QObject* receiver, bool repeat) {
    QPointer<QWidget> alive = target.Native()->Widget();
    const auto send = [&](UINT message, WPARAM wParam, LPARAM lParam, QKeyEvent& event) {
        if (!alive || !target.Native())
            return;
        NativeWindow& native = *target.Native();
        QKeyEvent* savedEvent = native.CurrentKeyEvent();
        QObject* savedReceiver = native.CurrentKeyReceiver();
        native.SetCurrentKeyEvent(&event, receiver);
        target.SendMessage(message, wParam, lParam);
        if (alive && target.Native() == &native)
            native.SetCurrentKeyEvent(savedEvent, savedReceiver);
    };
    const UINT vk = VirtualKeyFromQt(e.key(), e.modifiers());
    if (e.type() == QEvent::KeyRelease) {
        // On Windows a held key is only pressed again, with its repeat flag, until it is let go.
        if (!repeat)
            send(WM_KEYUP, vk, KeyMessageFlags(e, true, false), e);
        return;
    }
    const LPARAM flags = KeyMessageFlags(e, false, repeat);
    send(WM_KEYDOWN, vk, flags, e);
    const QList<UINT> codes = CharCodesOfKey(e);
    const auto replaced = [](UINT code, const QString& text) {
        return code == '?' && text != u"?" ? kReplacedCharacter : 0;
    };
    if (codes.size() == 1) {
        send(WM_CHAR, codes.front(), flags | replaced(codes.front(), e.text()), e);
        return;
    }
    // Several characters from one key: each its own message, with an event of its own.
    const QList<uint> chars = e.text().toUcs4();
    for (qsizetype i = 0; i < codes.size() && i < chars.size(); ++i) {
        const char32_t c = chars[i];
        QKeyEvent one(QEvent::KeyPress, e.key(), e.modifiers(), QString::fromUcs4(&c, 1), repeat);
        send(WM_CHAR, codes[i], flags | replaced(codes[i], one.text()), one);
    }
}

class InputFilter : public QObject {
public:
    explicit InputFilter(LockKeyWatch& locks) : m_locks(locks) {
        if (auto* x11 =
                qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
            UseDetectableAutoRepeat(x11->display());
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::ApplicationDeactivate) {
            // The keys held now are let go where this program does not hear it.
            m_held.clear();
            return false;
        }
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
            type != QEvent::ShortcutOverride)
            return false;
        const bool repeat =
            type != QEvent::ShortcutOverride && IsRepeat(*static_cast<QKeyEvent*>(event));
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || qobject_cast<QMenuBar*>(widget))
            return false;
        CWnd* target = WndFromWidget(widget);
        if (!target || !target->Native())
            return false;
        // Modal dialogs keep Qt's own keyboard handling (Tab, Enter, Esc).
        auto* frame = dynamic_cast<CFrameWnd*>(TopLevelOf(target));
        if (!frame || !FrameNativeOf(frame))
            return false;

        auto& e = *static_cast<QKeyEvent*>(event);
        const UINT vk = VirtualKeyFromQt(e.key(), e.modifiers());
        const Qt::KeyboardModifiers held = e.modifiers();
        // Shift+Tab may come as Backtab alone.
        const native::Modifiers modifiers{
            (held & Qt::ShiftModifier) != 0 || e.key() == Qt::Key_Backtab,
            (held & Qt::ControlModifier) != 0, (held & Qt::AltModifier) != 0,
            (held & Qt::MetaModifier) != 0};
        const std::optional<UINT> command = frame->FindAccelerator(vk, modifiers);
        if (type == QEvent::ShortcutOverride) {
            // No Qt shortcut acts behind the messages; Alt keys that are no accelerator stay
            // the menu bar's mnemonics.
            const bool menuKey = (e.modifiers() & Qt::AltModifier) &&
                                 !(e.modifiers() & Qt::ControlModifier) && !command;
            if (menuKey)
                return false;
            e.accept();
            return true;
        }
        m_locks.NoteKeyActivity(e.key(), type == QEvent::KeyPress);
        if (type == QEvent::KeyPress) {
            if (command) {
                // Carried out only when its update handler enables it; consumed either way.
                ExecuteCommand(*frame, *command);
                return Consumed(e);
            }
            if (CDialogBar* bar = DialogBarOf(target);
                bar && bar->HandleDialogKey(target, native::KeyStroke{vk, modifiers}))
                return Consumed(e);
        }
        Dispatch(*target, e, watched, repeat);
        return Consumed(e);
    }

private:
    // Notes the key down or up. An event handed on to a parent widget comes here again, and is
    // known by its time.
    bool IsRepeat(const QKeyEvent& e) {
        const quint32 code = e.nativeScanCode();
        if (code == 0 || !e.spontaneous())
            return e.isAutoRepeat();
        if (e.type() == QEvent::KeyRelease) {
            m_held.erase(code);
            return e.isAutoRepeat();
        }
        const auto [at, pressed] = m_held.try_emplace(code, e.timestamp());
        const bool again = !pressed && at->second != e.timestamp();
        at->second = e.timestamp();
        return again || e.isAutoRepeat();
    }

    // Accepted as well: Qt hands an ignored key event on to the parent widgets.
    static bool Consumed(QKeyEvent& e) {
        e.accept();
        return true;
    }

    LockKeyWatch& m_locks;
    // The keys down, by scan code, with the time of their last press.
    std::map<quint32, quint64> m_held;
};

} // namespace

std::unique_ptr<QObject> MakeInputFilter(LockKeyWatch& locks) {
    return std::make_unique<InputFilter>(locks);
}

} // namespace platform::qt
