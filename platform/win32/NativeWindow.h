#pragma once
// The Win32 realisation's side of one window (platform/native/Window.h): its HWND, what the
// system tells the window turned into what its WindowOwner hears, and the message being handled
// for the default handling of a key. The realisation's own sources include this header; the
// layer never does.
//
// A window of the layer's own kinds (a view, a frame, a dialog bar, a dialog) is of the class
// this realisation registers; a control (STATIC, BUTTON, COMBOBOX, EDIT, the comctl32 bars) is
// the system's, subclassed. Either way every message goes through NativeBase::Proc.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/native/Window.h"

namespace platform::native {
class Application;
}

namespace win32 {

class NativeBase {
public:
    NativeBase(platform::native::WindowOwner& owner, const platform::native::CreateParams& params);
    virtual ~NativeBase();
    NativeBase(const NativeBase&) = delete;
    NativeBase& operator=(const NativeBase&) = delete;

    // The native window of hwnd, or of its nearest ancestor that has one (a combo box's field).
    static NativeBase* FromHandle(HWND hwnd);
    static NativeBase* OfOrAbove(HWND hwnd);

    HWND Handle() const { return m_hwnd; }
    platform::native::WindowOwner& Owner() const { return m_owner; }
    platform::native::WindowKind Kind() const { return m_kind; }
    std::uint32_t Id() const { return m_id; }
    std::uint32_t BarStyle() const { return m_barStyle; }

    // Makes the window: a class of this realisation (className null) or the system's, which is
    // then subclassed. False when the system cannot.
    bool Create(const wchar_t* className, const platform::native::CreateParams& params,
                NativeBase* parent);

    // What the window does with a message; the base turns the system's input into the owner's
    // messages, gives controls their colours and leaves the rest to CallDefault.
    virtual LRESULT Proc(UINT message, WPARAM wParam, LPARAM lParam);
    // The system's handling: the subclassed control's own procedure, or DefWindowProcW.
    LRESULT CallDefault(UINT message, WPARAM wParam, LPARAM lParam);

    // The Window operations every kind shares.
    void SetTextBytes(std::string_view bytes);
    std::string TextBytes() const;
    void ShowWindow(bool shown);
    bool IsShown() const;
    bool IsOnScreen() const;
    bool IsEnabled() const;
    void PaintNow();
    void PaintLater();
    void Focus(platform::native::FocusBy by);
    platform::native::Rect ScreenRect() const;
    void AcceptDroppedFiles(bool accept);
    void DefaultKey(platform::native::KeyMessage message, std::uint32_t vk);
    platform::native::Modifiers KeyModifiers() const;
    bool HasKeyEvent() const { return m_keyMessage.message != 0; }

    // The font the window's controls take (a dialog's, a dialog bar's); none: the system's.
    HFONT ChildFont() const { return m_childFont; }
    void SetChildFont(HFONT font) { m_childFont = font; }

protected:
    // After Show: a bar has its frame lay it out again.
    virtual void AfterShow(bool) {}
    // A control's colours as its owner gives them, for the WM_CTLCOLOR* of its parent.
    LRESULT ControlColours(HDC dc, HWND control);
    // WM_COMMAND from a child control: its notification to it; a command otherwise.
    virtual LRESULT OnCommand(WPARAM wParam, LPARAM lParam);

public:
    // A notification of the system's control to its parent, about this control.
    virtual void Notified(std::uint32_t id, std::uint32_t code);

protected:
private:
    static LRESULT CALLBACK ClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR data);
    LRESULT Key(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Character(UINT message, WPARAM wParam, LPARAM lParam);
    void Attach(HWND hwnd);

    platform::native::WindowOwner& m_owner;
    platform::native::WindowKind m_kind;
    std::uint32_t m_id;
    std::uint32_t m_barStyle;
    HWND m_hwnd = nullptr;
    bool m_subclassed = false;
    HFONT m_childFont = nullptr;
    HFONT m_font = nullptr; // a window of this realisation's class: its WM_SETFONT
    // The key message being handled, for DefaultKey; its message is 0 outside one.
    MSG m_keyMessage{};
    // A character's first half (a high surrogate) until its second arrives.
    wchar_t m_highSurrogate = 0;
    // The character being handled, as the system gave it.
    std::u16string m_pendingUnits;
    // The brushes handed out for controls' colours, one at a time.
    HBRUSH m_brush = nullptr;
    std::uint32_t m_brushColour = 0;
};

// A Window interface of the seam realised over NativeBase.
template <class Interface> class Native : public Interface, public NativeBase {
public:
    using NativeBase::NativeBase;
    void SetText(std::string_view bytes) override { SetTextBytes(bytes); }
    std::string Text() const override { return TextBytes(); }
    void Show(bool shown) override { ShowWindow(shown); }
    bool IsShown() const override { return NativeBase::IsShown(); }
    bool IsOnScreen() const override { return NativeBase::IsOnScreen(); }
    bool IsEnabled() const override { return NativeBase::IsEnabled(); }
    void PaintNow() override { NativeBase::PaintNow(); }
    void PaintLater() override { NativeBase::PaintLater(); }
    void Focus(platform::native::FocusBy by) override { NativeBase::Focus(by); }
    platform::native::Rect ScreenRect() const override { return NativeBase::ScreenRect(); }
    void AcceptDroppedFiles(bool accept) override { NativeBase::AcceptDroppedFiles(accept); }
    void DefaultKey(platform::native::KeyMessage message, std::uint32_t vk) override {
        NativeBase::DefaultKey(message, vk);
    }
    platform::native::Modifiers KeyModifiers() const override { return NativeBase::KeyModifiers(); }
    bool HasKeyEvent() const override { return NativeBase::HasKeyEvent(); }
};

// The realisation's native window behind a seam window it made.
NativeBase* BaseOf(platform::native::Window* window);

// Texts at the system's boundary: code page 932 bytes and UTF-16, by the project's codec.
std::wstring WideOf(std::string_view bytes);
std::string BytesOf(std::wstring_view text);
inline const wchar_t* W(const std::u16string& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}

// The kinds' makers (ControlWindows.cpp, BarWindows.cpp, DialogWindows.cpp).
std::unique_ptr<platform::native::Window> MakeControl(platform::native::WindowOwner& owner,
                                                      const platform::native::CreateParams& params,
                                                      NativeBase* parent);
std::unique_ptr<platform::native::Window> MakeBar(platform::native::WindowOwner& owner,
                                                  const platform::native::CreateParams& params,
                                                  NativeBase* parent);
std::unique_ptr<platform::native::Window>
MakeDialogWindow(platform::native::WindowOwner& owner, const platform::native::CreateParams& params,
                 NativeBase* parent);

// A frame's bars are laid out again (one was shown, hidden, docked or resized).
void LayOutFrameOf(HWND window);

// An icon of an icon group (ICO file) at the size asked for; null when it holds none.
HICON IconFromGroup(const std::uint8_t* data, std::size_t size, int width, int height);

// The desktop's part of the message path (Desktop.cpp): the wait cursor is on; the application
// that hears the session's end (null outside a session).
bool WaitCursorOn();
platform::native::Application* RunningApplication();

} // namespace win32
