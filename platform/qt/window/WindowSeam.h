/*
 * Adapts a NativeWindow to an interface of the seam. WindowSeam forwards each operation to the
 * native window or its widget, and through SeamWindowBase it can be traced back to that native
 * window. It is built over a reference first and receives ownership later through Own, after which
 * its destructor takes the native window down with DestroyNative.
 */
#pragma once
// A native window of the realisation as the seam has it (platform/native/Window.h): the
// operations every window has, done on its widget, for one of the seam's interfaces I.

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/native/Window.h"
#include "platform/qt/input/Keys.h"
#include "platform/qt/window/NativeWindow.h"

namespace platform::qt {

// What every seam window of this realisation gives back: the native window it stands for, which
// it owns once made.
class SeamWindowBase {
public:
    virtual NativeWindow& Realisation() const = 0;
    virtual void Own(std::unique_ptr<NativeWindow> native) = 0;

protected:
    // Protected and not virtual: a seam window cannot be deleted through this base, only through
    // its seam interface.
    ~SeamWindowBase() = default;
};

template <class I> class WindowSeam : public I, public SeamWindowBase, public native::OwnMessages {
public:
    explicit WindowSeam(NativeWindow& native) : m_native(native) {}
    // If Own was never called, m_owned is null and DestroyNative returns at once, leaving the
    // native window to whoever still holds it.
    ~WindowSeam() override { DestroyNative(std::move(m_owned)); }
    NativeWindow& Realisation() const override { return m_native; }
    void Own(std::unique_ptr<NativeWindow> native) override { m_owned = std::move(native); }
    std::optional<std::intptr_t> HandleMessage(std::uint32_t message, std::uintptr_t wParam,
                                               std::intptr_t lParam) override {
        return m_native.DefWindowProc(message, wParam, lParam);
    }

    void SetText(std::string_view bytes) override { m_native.SetText(bytes); }
    std::string Text() const override { return std::string(m_native.Text().View()); }
    void Show(bool shown) override { m_native.SetShown(shown); }
    bool IsShown() const override { return m_native.IsShown(); }
    // Unlike IsShown, this also needs the ancestors to be shown: a shown child in a hidden frame
    // is not on screen.
    bool IsOnScreen() const override { return m_native.Widget()->isVisible(); }
    bool IsEnabled() const override { return m_native.Widget()->isEnabled(); }
    // Paints before returning, whereas PaintLater only schedules a paint event, and Qt merges
    // several such requests into one.
    void PaintNow() override { m_native.Widget()->repaint(); }
    void PaintLater() override { m_native.Widget()->update(); }
    void Focus(native::FocusBy by) override {
        m_native.Widget()->setFocus(by == native::FocusBy::Tab       ? Qt::TabFocusReason
                                    : by == native::FocusBy::BackTab ? Qt::BacktabFocusReason
                                                                     : Qt::OtherFocusReason);
    }
    native::Rect ScreenRect() const override {
        const QWidget* w = m_native.Widget();
        // A top-level window is measured with its frame. A child's geometry is relative to its
        // parent, so its origin is mapped to the screen instead.
        const QRect r =
            w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
        // Right and bottom lie one past the last pixel, whereas QRect::right() is the last pixel
        // itself: left 10 and width 100 give 110, not 109.
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    void AcceptDroppedFiles(bool accept) override { m_native.Widget()->setAcceptDrops(accept); }
    void DefaultKey(native::KeyMessage message, std::uint32_t) override {
        // A key that makes a character reaches the widget with its character.
        const QKeyEvent* e = m_native.CurrentKeyEvent();
        // An arrow key has no character codes and is delivered on Down. A letter is held back on
        // Down and delivered with its character message; delivering it on both would enter it
        // twice.
        if (message != native::KeyMessage::Down || (e && CharCodesOfKey(*e).isEmpty()))
            m_native.DeliverCurrentKeyEvent();
    }
    native::Modifiers KeyModifiers() const override {
        const QKeyEvent* e = m_native.CurrentKeyEvent();
        // The event holds the modifiers as they were at the key press; the application-wide state
        // serves only when no key event is being handled.
        const Qt::KeyboardModifiers m = e ? e->modifiers() : QGuiApplication::keyboardModifiers();
        return {(m & Qt::ShiftModifier) != 0, (m & Qt::ControlModifier) != 0,
                (m & Qt::AltModifier) != 0, (m & Qt::MetaModifier) != 0};
    }
    bool HasKeyEvent() const override { return m_native.CurrentKeyEvent() != nullptr; }

protected:
    // Refers to the object that m_owned holds after Own, so it must not be used once the
    // destructor has run DestroyNative.
    NativeWindow& m_native;

private:
    std::unique_ptr<NativeWindow> m_owned;
};

} // namespace platform::qt
