#pragma once
// The layer's side of a CWnd, on Qt. Only the layer includes this header.

#include <memory>
#include <string_view>

#include <QPointer>
#include <QWidget>

#include "platform/Wnd.h"

class QKeyEvent;

namespace platform::detail {

class NativeWindow {
public:
    explicit NativeWindow(CWnd& owner) : m_owner(owner) {}
    virtual ~NativeWindow() = default;
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    CWnd& Owner() const { return m_owner; }
    virtual QWidget* Widget() const = 0;
    // What the native window does with a message; the base handles the generic messages
    // (texts, showing, WM_KEYDOWN/WM_KEYUP/WM_CHAR delivered to the widget natively).
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // The Qt key event behind the WM_KEYDOWN, WM_KEYUP or WM_CHAR being handled; null when the
    // message did not come from the keyboard (sent or posted by code).
    QKeyEvent* CurrentKeyEvent() const { return m_keyEvent; }
    void SetCurrentKeyEvent(QKeyEvent* e) { m_keyEvent = e; }

    UINT Style() const { return m_style; }
    UINT ExStyle() const { return m_exStyle; }
    UINT Id() const { return m_id; }
    void SetStyles(UINT style, UINT exStyle, UINT id) {
        m_style = style;
        m_exStyle = exStyle;
        m_id = id;
    }

private:
    CWnd& m_owner;
    QKeyEvent* m_keyEvent = nullptr;
    UINT m_style = 0;
    UINT m_exStyle = 0;
    UINT m_id = 0;
};

// The CWnd whose native window holds this widget or the nearest ancestor that has one.
CWnd* WndFromWidget(const QObject* object);

// Native window classes; CWnd::CreateEx picks one by cs.lpszClass.
std::unique_ptr<NativeWindow> CreateEditControl(CWnd& owner, const CREATESTRUCT& cs,
                                                QWidget* parent);

// Code page 932 bytes to and from Qt text at the boundary (lossless, see Cp932.h).
QString ToQString(std::string_view bytes);
CString FromQString(const QString& text);

} // namespace platform::detail
