#pragma once
// Windows and messages. A CWnd stands for one native window of the layer; everything that reaches
// it arrives as a message through WindowProc.

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/CmdTarget.h"
#include "platform/Gdi.h"
#include "platform/native/Window.h"

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    friend constexpr bool operator==(const CRect&, const CRect&) = default;
};

class CFrameWnd;
class CWnd;

namespace platform::native {
class EditWindow;
class ComboBoxWindow;
} // namespace platform::native
namespace platform {
class EditRules;
// The window a native window of the layer was made for: what a realisation that still speaks to
// the layer's windows reaches from the owner MakeWindow was given.
CWnd& WndOf(native::WindowOwner& owner);
} // namespace platform

struct CREATESTRUCT {
    LPARAM lpCreateParams = 0;
    CWnd* hwndParent = nullptr;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    UINT style = 0;
    CString lpszName;
    CString lpszClass; // "EDIT", "STATIC", "COMBOBOX", "BUTTON" or a layer class
    UINT dwExStyle = 0;
    UINT id = 0; // the child window id (hMenu of a child)
};
using LPCREATESTRUCT = CREATESTRUCT*;

// The handle of a created window: its native window (platform/native/Window.h); null before
// creation and after destruction.
using HWND = platform::native::Window*;

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override; // destroys the window if it still exists
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Creation: PreCreateWindow, the native window, then WM_CREATE; FALSE when any step fails.
    virtual BOOL CreateEx(UINT dwExStyle, std::string_view className, std::string_view windowName,
                          UINT dwStyle, const CRect& rect, CWnd* pParentWnd, UINT nID,
                          LPARAM lpCreateParams = 0);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // WM_DESTROY reaches this window while its children still exist.
    virtual BOOL DestroyWindow();

    HWND GetSafeHwnd() const;
    UINT GetDlgCtrlID() const;
    CWnd* GetParent() const;
    CFrameWnd* GetParentFrame() const;
    CWnd* GetDlgItem(int nID) const;
    // The child windows in the order they were made.
    const std::vector<CWnd*>& GetChildren() const;
    UINT GetStyle() const;

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Queued on the UI thread's event queue; dropped if the window is gone by then.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    void SetWindowText(std::string_view text);
    void GetWindowText(CString& text) const;
    CString GetWindowText() const;

    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    void UpdateWindow();
    void Invalidate(BOOL bErase = TRUE);
    void SetFocus();
    void GetWindowRect(CRect* rect) const; // screen coordinates
    void DragAcceptFiles(BOOL bAccept = TRUE);

    // Every message that reaches the window, sent or posted, passes here first.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // What the native window does with a message: for a control, the control's own behaviour.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Called after the native window is gone; the layer never deletes a CWnd by itself.
    virtual void PostNcDestroy() {}

    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

    // The native window as the seam has it (platform/native/); null when none exists.
    platform::native::Window* Seam() const { return m_window.get(); }

protected:
    // The default handling of the message being handled now.
    LRESULT Default();

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnClose();
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    // Colours of a child control about to be drawn; the default gives the system's colours.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

private:
    struct CurrentMessage {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // What the native window tells this window (WndNative.cpp).
    class Owner;
    friend CWnd& platform::WndOf(platform::native::WindowOwner& owner);

    void SetParent(CWnd* parent);

    std::unique_ptr<Owner> m_owner;
    std::unique_ptr<platform::native::Window> m_window;
    // What of the messages the native window keeps (a control's own): asked before the default.
    platform::native::OwnMessages* m_ownMessages = nullptr;
    // An edit control's own messages, where the native window leaves them to the layer, and the
    // control they are carried out on; a combo box's list likewise. Found once, at creation.
    std::unique_ptr<platform::EditRules> m_editRules;
    platform::native::EditWindow* m_ruledEdit = nullptr;
    platform::native::ComboBoxWindow* m_ruledCombo = nullptr;
    // The window tree as the windows were made (a floating bar stays its frame's child).
    CWnd* m_parent = nullptr;
    std::vector<CWnd*> m_children;
    platform::native::WindowKind m_kind = platform::native::WindowKind::Generic;
    UINT m_style = 0;
    UINT m_id = 0;
    bool m_destroying = false;
    // Held by the messages posted to this window: they find it gone when it expired.
    std::shared_ptr<CWnd*> m_alive;
    const CurrentMessage* m_current = nullptr;
};

namespace platform {

// The native window of a window as the seam's interface T (platform/native/); null when it is
// none or the window does not exist.
template <class T> T* SeamOf(const CWnd* wnd) {
    return wnd ? dynamic_cast<T*>(wnd->Seam()) : nullptr;
}

} // namespace platform
