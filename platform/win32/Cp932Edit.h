#pragma once
// The edit control of the Windows realisation: a Unicode EDIT of the system, driven in code page
// 932 terms, so that the program counts and keeps its text in code page 932 whatever code page
// the system runs with. Plain types: no header of the system shows here (see ARCHITECTURE.md,
// Windows names).
//
// The control and the window it belongs to talk in the edit control's messages with the layer's
// numbers (platform/Messages.h). Input from the system (a key's character, an input method's
// commit, a request of another program or of an assistive client) goes to the owner first, as
// the layer's window procedure sees it, and changes the text only when the owner passes it back
// to Default:
//   WM_CHAR        one per character: its code page 932 code (a byte, or lead << 8 | trail), "?"
//                  with lParam bit 25 (kReplacedCharacter) for a character the code page lacks;
//                  an input method's commit and a surrogate pair each as characters
//   WM_KEYDOWN, WM_KEYUP     the virtual key, as the system gives it
//   WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR, WM_UNDO, EM_UNDO, EM_REPLACESEL, WM_SETTEXT
//                  when sent to the system's window, with the layer's parameters below
//   WM_CONTEXTMENU wParam the control's window, lParam the point; Default shows nothing (the
//                  system's own menu would edit behind the owner's back), so the owner shows
//                  its own, whose items send the messages above
//   WM_COMMAND     the notifications, wParam id | code << 16, lParam the control's window:
//                  EN_MAXTEXT (0x0501) when an insertion did not fit the limit, then EN_UPDATE
//                  (0x0400) and EN_CHANGE (0x0300) once after every change of the text
//
// Default's messages and their parameters (offsets and lengths in bytes of code page 932, a line
// break CR LF counting 2):
//   WM_SETTEXT       lParam const std::string_view*; the text up to its first zero byte, beyond
//                    the limit if need be; empties undo, clears the modify flag, no notification
//   WM_GETTEXT       lParam std::string* to fill; WM_GETTEXTLENGTH the byte length
//   WM_CHAR          as above; VK_BACK deletes the selection or the character before the caret
//   WM_KEYDOWN       VK_DELETE deletes the selection or the character after the caret; the
//                    keys that edit by themselves (Shift+Delete, Shift+Insert, Ctrl+Insert) do
//                    nothing, as they reach the layer as commands; the others move the caret
//   EM_GETSEL        wParam, lParam: std::uint32_t* or null; result start | end << 16, -1 when
//                    either exceeds 65535
//   EM_SETSEL        wParam start, lParam end; -1 as start: no selection; -1 or past the end as
//                    end: the end; an offset inside a character stands after it
//   EM_REPLACESEL    wParam can undo; lParam const std::string_view*
//   EM_LIMITTEXT     wParam the limit in bytes, 0 for none (a new control has 0x7FFF); every
//                    insertion is cut at a character boundary to fit; EM_GETLIMITTEXT
//   EM_UNDO, WM_UNDO one change to undo; undoing it is a change in turn, so a second undo
//                    brings it back; EM_CANUNDO, EM_EMPTYUNDOBUFFER. Characters typed, and
//                    Backspace or Delete pressed, one after another at the same place are one
//                    change
//   WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR   through the clipboard's Unicode text; what is pasted
//                    enters by the codec's rules (what the code page lacks becomes "?")
//   EM_GETMODIFY, EM_SETMODIFY, EM_SCROLLCARET, EM_SETTABSTOPS   as the system's control
// Other messages go to the system's control as they are.
//
// The message loop uses the W functions (GetMessageW, DispatchMessageW), so that the keyboard's
// characters reach the EDIT as UTF-16 whatever the system's code page.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace win32 {

inline constexpr std::intptr_t kReplacedCharacter = std::intptr_t{1} << 25;

// The window the control belongs to: the layer's window procedure for it.
class EditOwner {
public:
    virtual std::intptr_t Send(std::uint32_t message, std::uintptr_t wParam,
                               std::intptr_t lParam) = 0;
    // So many characters that the code page lacks entered as "?" (typed, pasted): the user is
    // told.
    virtual void EnteredReplaced(std::size_t count) = 0;

protected:
    ~EditOwner() = default;
};

struct EditPlacement {
    std::uintptr_t parent = 0; // an HWND
    std::uint32_t id = 0;
    std::uint32_t style = 0; // WS_* and ES_*, as for the system's EDIT
    std::uint32_t exStyle = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class Cp932Edit {
public:
    // Null when the system cannot make the windows.
    static std::unique_ptr<Cp932Edit> Create(EditOwner& owner, const EditPlacement& placement);
    ~Cp932Edit();
    Cp932Edit(const Cp932Edit&) = delete;
    Cp932Edit& operator=(const Cp932Edit&) = delete;

    // The window to place, show and focus (an HWND): it holds the system's EDIT, which fills it
    // and sends its own notifications to it alone.
    std::uintptr_t Handle() const;
    // The system's EDIT, which takes the keyboard and the input method.
    std::uintptr_t EditHandle() const;

    // The control's own handling of a message the owner passes on, or sends itself.
    std::intptr_t Default(std::uint32_t message, std::uintptr_t wParam = 0,
                          std::intptr_t lParam = 0);

    std::string Text() const;
    void SetText(std::string_view bytes);
    std::size_t ByteLength() const;

    class Impl;

private:
    explicit Cp932Edit(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace win32
