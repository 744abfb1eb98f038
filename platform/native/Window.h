#pragma once
// The seam between the framework layer and the toolkit it runs on, for one window.
//
// The layer's portable half (platform/*.cpp) makes every window a CWnd; each CWnd owns one native
// window, made by the realisation (platform/qt/, platform/win32/), and asks it for what only the
// toolkit can do: show it, give it a text, paint, take the focus. The native window tells the
// layer what happened to it through the WindowOwner it was made for: a key, a click, a close box,
// a paint that needs colours. A realisation defines the functions and implements the interfaces
// of platform/native/, and nothing else; the layer's logic (message maps, routing, the controls'
// rules, docking's choice, the print loop) is never written again for it.
//
// Plain types and the standard library only, so that a realisation's source can include these
// headers beside the system's own (ARCHITECTURE.md, "Windows names"): no name here is one that
// <windows.h> defines as a macro. Texts are code page 932 bytes unless said otherwise; messages
// are numbers of Windows (0x0102 a character, 0x0111 a command) with the layer's parameters
// (platform/Messages.h and Controls.h list them); colours are 0x00BBGGRR.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::native {

class Window;

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// What a window class makes. The layer's classes: a frame with menu and bars, the bars, a modal
// dialog's window; and the controls of Windows.
enum class WindowKind : std::uint8_t {
    Generic, // a plain child or top-level window (a view)
    Frame,
    ToolBar,
    StatusBar,
    DialogBar,
    Dialog,
    Static,
    Button,
    ComboBox,
    Edit,
};

struct CreateParams {
    WindowKind kind = WindowKind::Generic;
    std::uint32_t style = 0; // WS_*, and the control's own bits
    std::uint32_t exStyle = 0;
    std::uint32_t id = 0;
    // In the parent's client area for a child; on the screen for a top-level window, whose size
    // 0 x 0 leaves the toolkit's default. Bars and dialogs are laid out otherwise.
    Rect rect;
    // A control bar's CBRS_* bits: where it may dock, a gripper, tooltips and prompts.
    std::uint32_t barStyle = 0;
    // The window a top-level window belongs to: a dialog is modal over it.
    Window* owner = nullptr;
};

// The keys held down with a key, as the toolkit knows them.
struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

// A key pressed or let go, as the layer's keyboard rules need it: the virtual-key code (VK_*),
// the modifiers, and whether it comes again while held.
struct KeyStroke {
    std::uint32_t vk = 0;
    Modifiers modifiers;
    bool release = false;
    bool repeat = false;
};

// Which key message's default handling a window is asked for.
enum class KeyMessage : std::uint8_t { Down, Character, Up };

// How a window takes the focus: Tab and Shift+Tab among a dialog's controls select a field's text.
enum class FocusBy : std::uint8_t { Code, Tab, BackTab };

// What the update handlers say of a command before it runs.
struct CommandState {
    bool enabled = false;
    bool checkSet = false; // some handler set a check state
    bool checked = false;
};

// The colours a control draws with, as its parent's WM_CTLCOLOR gives them.
struct Colours {
    std::uint32_t text = 0;
    std::uint32_t background = 0; // behind the text
    std::uint32_t brush = 0;      // the rest of the control
};

// One item of a control's context menu: its text (empty: a separator), whether it is enabled,
// and the message it sends to the control's window (with its lParam) when chosen.
struct ContextMenuItem {
    std::string text;
    bool enabled = false;
    std::uint32_t message = 0;
    std::intptr_t lParam = 0;
};

// What a native window tells the layer: the portable window it belongs to. Any call may destroy
// the window and its native window with it; a native window that goes on afterwards checks that
// it still exists.
class WindowOwner {
public:
    // A message to the window's procedure, at once; its result.
    virtual std::intptr_t Send(std::uint32_t message, std::uintptr_t wParam = 0,
                               std::intptr_t lParam = 0) = 0;
    // Queued on the one UI thread; dropped if the window is gone by then.
    virtual void Post(std::uint32_t message, std::uintptr_t wParam = 0,
                      std::intptr_t lParam = 0) = 0;
    // A control's notification (BN_CLICKED, CBN_SELCHANGE) to its parent.
    virtual void Notify(std::uint32_t code) = 0;

    // The command of a menu item, a toolbar button or a key, for the window's frame: carried out
    // only when its update handler enables it.
    virtual void Command(std::uint32_t id) = 0;
    virtual CommandState QueryCommand(std::uint32_t id) = 0;

    // Keyboard input reaches the window's procedure as messages, after the frame's accelerators
    // and the dialog keys of a dialog bar (Tab, Enter, Esc): PreTranslateKey before each press
    // and release is sent on; true when one of those took it. TakesKeys: false for a window
    // whose keys the toolkit keeps (a modal dialog's). ClaimsShortcut: whether the layer wants
    // a key that the toolkit would take for a shortcut of its own (all but the menu bar's Alt
    // mnemonics).
    virtual bool TakesKeys() = 0;
    virtual bool PreTranslateKey(const KeyStroke& key) = 0;
    virtual bool ClaimsShortcut(const KeyStroke& key) = 0;

    // A control about to paint: the colours its parent gives.
    virtual Colours ControlColours() = 0;
    // The items of the control's context menu as it opens now; none: the control has none.
    virtual std::vector<ContextMenuItem> ContextMenu() = 0;
    // An edit control's text changed without the layer asking (which no toolkit should do): the
    // layer takes it as it is now, and tells the window (EN_CHANGE).
    virtual void ContentsChanged() = 0;
    // The recent files for the File menu of a frame, as paths in the system's own bytes, each
    // with its prompt.
    struct RecentFile {
        std::string path;
        std::string prompt;
    };
    virtual std::vector<RecentFile> RecentFiles() = 0;

protected:
    ~WindowOwner() = default;
};

// One native window. Its owner destroys it with the window; the native window destroys its
// toolkit's objects then.
class Window {
public:
    virtual ~Window() = default;

    // The window's text: a caption, a label, a control's field.
    virtual void SetText(std::string_view bytes) = 0;
    virtual std::string Text() const = 0;

    virtual void Show(bool shown) = 0;
    // Shown itself (its WS_VISIBLE), and shown on the screen (itself and every parent).
    virtual bool IsShown() const = 0;
    virtual bool IsOnScreen() const = 0;
    virtual bool IsEnabled() const = 0;
    // Painted now, and painted again later.
    virtual void PaintNow() = 0;
    virtual void PaintLater() = 0;
    virtual void Focus(FocusBy by = FocusBy::Code) = 0;
    virtual Rect ScreenRect() const = 0;
    virtual void AcceptDroppedFiles(bool accept) = 0;

    // The default handling of the key message being handled: the toolkit's own for the key
    // event behind it (moving the caret, a combo box's field); without one (a message sent by
    // code), an edit control still moves its caret by the virtual key vk of a WM_KEYDOWN.
    virtual void DefaultKey(KeyMessage message, std::uint32_t vk) = 0;
    // The modifiers of the key event being handled, else those held now.
    virtual Modifiers KeyModifiers() const = 0;
    // Whether a key event of the toolkit is being handled (not a message sent by code).
    virtual bool HasKeyEvent() const = 0;
};

// A native window whose realisation still keeps a control's own messages (EM_*, CB_*): its
// result for a message it handles, nullopt for one it leaves to the layer's default handling.
class OwnMessages {
public:
    virtual std::optional<std::intptr_t> HandleMessage(std::uint32_t message, std::uintptr_t wParam,
                                                       std::intptr_t lParam) = 0;

protected:
    ~OwnMessages() = default;
};

// The native window of a new window, for the owner; parent is the native window of its parent
// window (null: a top-level window). Null when the toolkit cannot make it.
std::unique_ptr<Window> MakeWindow(WindowOwner& owner, const CreateParams& params, Window* parent);

} // namespace platform::native
