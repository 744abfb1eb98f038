#pragma once
// The realisation's side of a CWnd: the Qt widget of one window, its place in the window tree,
// its styles and the key event being handled.
//
// Ownership: the CWnd owns its NativeWindow; the NativeWindow owns its widget (a subclass may
// delete it in its destructor; CWnd::DestroyWindow deletes whatever widget is left afterwards).

#include <memory>
#include <string_view>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "platform/Wnd.h"
#include "platform/native/Window.h"

class QKeyEvent;

namespace platform::qt {

class Mailbox;

// The property of a widget that names the CWnd whose native window it is.
inline constexpr const char* kWndProperty = "ranvel.wnd";

class NativeWindow {
public:
    explicit NativeWindow(CWnd& owner);
    virtual ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    CWnd& Owner() const { return m_owner; }
    // The window as the seam has it; a kind of window with more to it (a frame, a bar) gives
    // its own interface of the seam.
    virtual native::Window& Seam();
    virtual QWidget* Widget() const = 0;
    // Where the widgets of child windows go, and what their positions are relative to.
    virtual QWidget* ChildParent() const { return Widget(); }
    // What the native window does with a message; the base handles the generic messages
    // (texts, showing, WM_KEYDOWN/WM_KEYUP/WM_CHAR delivered to the widget natively, WM_CLOSE,
    // WM_CTLCOLOR with the system's colours).
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // The window text as code page 932 bytes; windows whose widget shows a text override both.
    virtual void SetText(std::string_view bytes) { m_text = CString(bytes); }
    virtual CString Text() const { return m_text; }

    // Shown or hidden, as the window's WS_VISIBLE bit; a top-level window is also activated.
    virtual void SetShown(bool shown);
    virtual bool IsShown() const;
    // Position and size from creation parameters: relative to the parent's client area for a
    // child, on the screen for a top-level window (whose size 0 x 0 leaves the default).
    virtual void ApplyCreateGeometry(const CREATESTRUCT& cs);

    // The Qt key event behind the WM_KEYDOWN, WM_KEYUP or WM_CHAR being handled; null when the
    // message did not come from the keyboard (sent or posted by code).
    QKeyEvent* CurrentKeyEvent() const { return m_keyEvent; }
    // The object Qt addressed the key event to: the focus widget, which may lie inside the
    // window's widget (a combo box's line edit).
    QObject* CurrentKeyReceiver() const { return m_keyReceiver; }
    void SetCurrentKeyEvent(QKeyEvent* e, QObject* receiver = nullptr) {
        m_keyEvent = e;
        m_keyReceiver = receiver;
    }
    // Hands the current key event to its receiver's own handler, as Qt would have, bypassing
    // the layer's input filter; an ignored event goes on to the parents up to this window's
    // widget. False when there is no key event.
    bool DeliverCurrentKeyEvent();

    UINT Style() const { return m_style; }
    UINT Id() const { return m_id; }
    void SetStyles(UINT style, UINT id) {
        m_style = style;
        m_id = id;
    }

    // The window tree, as the layer's windows were created (independent of Qt's reparenting,
    // for instance when a bar floats).
    CWnd* Parent() const { return m_parent; }
    const std::vector<CWnd*>& Children() const { return m_children; }
    void SetParent(CWnd* parent);

    // Posted messages are queued here; they die with it.
    platform::qt::Mailbox& Mailbox();

    bool IsBeingDestroyed() const { return m_destroying; }
    void MarkBeingDestroyed() { m_destroying = true; }

private:
    CWnd& m_owner;
    QKeyEvent* m_keyEvent = nullptr;
    QObject* m_keyReceiver = nullptr;
    UINT m_style = 0;
    UINT m_id = 0;
    CString m_text;
    CWnd* m_parent = nullptr;
    std::vector<CWnd*> m_children;
    std::unique_ptr<platform::qt::Mailbox> m_mailbox;
    std::unique_ptr<native::Window> m_seam;
    bool m_destroying = false;
};

// The CWnd whose native window holds this widget or the nearest ancestor that has one, not
// looking past a top-level window that belongs to no CWnd (menus, pop-ups, message boxes).
CWnd* WndFromWidget(const QObject* object);

// The top-level window a window belongs to (itself when it has no parent).
CWnd* TopLevelOf(CWnd* wnd);

// The native window of a window as the kind of native window it is; null when it is none or the
// window does not exist.
template <class T> T* NativeOf(const CWnd* wnd) {
    return wnd ? dynamic_cast<T*>(wnd->Native()) : nullptr;
}

} // namespace platform::qt
