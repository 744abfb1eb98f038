#pragma once
// The realisation's side of a window: the Qt widget of one window made by native::MakeWindow,
// its styles and the key event being handled.
//
// Ownership: the window owns the seam's native::Window that MakeWindow hands back; that owns the
// NativeWindow (WindowSeam.h), which owns its widget (a subclass may delete it in its
// destructor; whatever widget is left afterwards is deleted with it).

#include <memory>
#include <optional>
#include <string_view>

#include <QPointer>
#include <QWidget>

#include "platform/Wnd.h"
#include "platform/native/Window.h"

class QKeyEvent;

namespace platform::qt {

// The property of a widget that names the NativeWindow it is the widget of.
inline constexpr const char* kWndProperty = "ranvel.wnd";

class NativeWindow {
public:
    NativeWindow(native::WindowOwner& host, const native::CreateParams& params);
    virtual ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    // What the window is told, through the seam.
    native::WindowOwner& Host() const { return m_host; }
    // The layer's window itself, for what the seam does not carry yet.
    CWnd& Owner() const { return WndOf(m_host); }
    // The window as the seam has it, which then owns this native window; a kind of window with
    // more to it (a frame, a bar) gives its own interface of the seam.
    static std::unique_ptr<native::Window> SeamOwning(std::unique_ptr<NativeWindow> native);
    // The seam window that owns this one; null until SeamOwning.
    native::Window* Seam() const { return m_seam; }
    virtual QWidget* Widget() const = 0;
    // Where the widgets of child windows go, and what their positions are relative to.
    virtual QWidget* ChildParent() const { return Widget(); }
    // What the control does with a message of its own; nullopt leaves it to the layer's default
    // handling. The base keeps the window's text (WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH),
    // which it then hands over without a copy.
    virtual std::optional<LRESULT> DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // The window text as code page 932 bytes; windows whose widget shows a text override both.
    virtual void SetText(std::string_view bytes) { m_text = CString(bytes); }
    virtual CString Text() const { return m_text; }

    // Shown or hidden, as the window's WS_VISIBLE bit; a top-level window is also activated.
    virtual void SetShown(bool shown);
    virtual bool IsShown() const;
    // Position and size from creation parameters: relative to the parent's client area for a
    // child, on the screen for a top-level window (whose size 0 x 0 leaves the default).
    virtual void ApplyCreateGeometry(const native::Rect& rect);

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
    // A control bar's CBRS_* bits as it was made.
    UINT BarStyle() const { return m_barStyle; }

protected:
    // The seam's interface of this kind of window, over this native window.
    virtual std::unique_ptr<native::Window> MakeSeam();

private:
    native::WindowOwner& m_host;
    QKeyEvent* m_keyEvent = nullptr;
    QObject* m_keyReceiver = nullptr;
    UINT m_style = 0;
    UINT m_id = 0;
    UINT m_barStyle = 0;
    CString m_text;
    native::Window* m_seam = nullptr;
    friend void DestroyNative(std::unique_ptr<NativeWindow> native);
};

void DestroyNative(std::unique_ptr<NativeWindow> native);

// The native window that holds this widget or the nearest ancestor that has one, not looking
// past a top-level window that belongs to none (menus, pop-ups, message boxes).
NativeWindow* NativeFromWidget(const QObject* object);
// Its layer's window.
CWnd* WndFromWidget(const QObject* object);

// The native window of this realisation behind a seam window; null for none.
NativeWindow* RealisationOf(native::Window* window);
inline NativeWindow* RealisationOf(native::Window& window) {
    return RealisationOf(&window);
}

// The native window of a window as the kind of native window it is; null when it is none or the
// window does not exist.
template <class T = NativeWindow> T* NativeOf(const CWnd* wnd) {
    return wnd ? dynamic_cast<T*>(RealisationOf(wnd->GetSafeHwnd())) : nullptr;
}

} // namespace platform::qt
