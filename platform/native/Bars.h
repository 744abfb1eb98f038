#pragma once
// The seam for a frame and its control bars. The layer decides what they hold (the menu's items
// with their prompts, the buttons with their tooltips, the panes, the edge a bar docks at, the
// update handlers' states at idle); the native side shows them, lays the bars out along the
// frame's edges or floating, and reports commands (WindowOwner::Command).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native/Window.h"

namespace platform::native {

// One item of a menu bar or of its menus.
struct MenuItem {
    enum class Type : std::uint8_t { Command, Separator, Popup };
    Type type = Type::Command;
    std::uint32_t id = 0;
    // With its "&" for the mnemonic; after a tab, the key's text, shown only.
    std::string text;
    std::string prompt; // in the status bar while the item is highlighted
    bool grayed = false;
    // The place of the recent files (WindowOwner::RecentFiles): this item shows the first, with
    // this id, and the next ones follow it with the next ids; while there are none it shows its
    // own text.
    bool recentFiles = false;
    std::vector<MenuItem> items; // of a popup
};

// The main window: the menu bar, its bars along its edges, the view in the middle. A menu about
// to open asks QueryCommand for each of its items (and RecentFiles for its recent files); the
// close box is Post(WM_CLOSE); files dropped on it are Send(WM_DROPFILES).
class FrameWindow : public Window {
public:
    virtual void SetMenu(std::span<const MenuItem> bar) = 0;
    // Every size of an icon group (ICO).
    virtual void SetIcon(std::span<const std::uint8_t> iconGroup) = 0;
    // A title that begins with a file's name, shown as the file system names it (path in its
    // own bytes, never through code page 932), then rest; Text() gives bytes.
    virtual void SetTitleWithFile(std::string_view bytes, std::string_view fileName,
                                  std::string_view rest) = 0;
    virtual void SetClient(Window& view) = 0;
    // Shown, restored when minimised, raised and activated.
    virtual void Activate() = 0;
};

// Edges, as CBRS_ALIGN_* bits: top 0x2000, bottom 0x8000, left 0x1000, right 0x4000.
class BarWindow : public Window {
public:
    // The edges the bar may dock at (0: it stays where it is, and never floats).
    virtual void SetDockable(std::uint32_t edges) = 0;
    // Docks at the edge of one bit.
    virtual void Dock(std::uint32_t edge) = 0;
    virtual bool IsFloating() const = 0;
};

// One toolbar button (id 0: a separator) with the texts of its command's string.
struct ToolButton {
    std::uint32_t id = 0;
    std::string tooltip; // at most 79 characters; empty: none
    std::string prompt;  // in the status bar while the pointer rests on it
};

// Buttons and separators at the fixed sizes of Windows (an image and 7 pixels each way, 6 for a
// separator) laid end to end; child windows (the count labels) keep their places over them. A
// click is Command(id).
class ToolBarWindow : public BarWindow {
public:
    // bitmap: a BMP of the images side by side, black, dark grey, light grey and white in it
    // shown in the button colours of the system; showTips, showPrompts: CBRS_TOOLTIPS, CBRS_FLYBY.
    virtual bool Load(std::span<const std::uint8_t> bitmap, int imageWidth, int imageHeight,
                      std::span<const ToolButton> buttons, bool flat, bool showTips,
                      bool showPrompts) = 0;
    virtual Rect ItemRect(int index) const = 0;
    virtual void SetButtonState(int index, const CommandState& state) = 0;
};

// The status bar's panes: the message pane (prompts over the idle text), a lock key's pane
// (its text while the lock is on, SetPaneText), the application's own (the text its update
// handler gives; empty, it takes no room).
struct StatusPane {
    enum class Kind : std::uint8_t { Message, LockKey, Own };
    Kind kind = Kind::Message;
    std::string text; // the idle text, or the lock key's
    std::string prompt;
    std::string tooltip;
};

class StatusBarWindow : public BarWindow {
public:
    virtual void SetPanes(std::span<const StatusPane> panes) = 0;
    virtual void SetPaneText(int index, std::string_view bytes) = 0;
    // A message over the idle text until a prompt replaces it, or for milliseconds (0: until
    // then); empty: the idle text again. "%1" in it stands for a folder's path, shown as the
    // file system names it and as the desktop writes paths (the home folder as "~").
    virtual void ShowMessage(std::string_view bytes, std::string_view path = {},
                             int milliseconds = 0) = 0;
    virtual bool ShowsMessage() const = 0;
};

// A dialog bar: the controls of a dialog template (child windows the layer makes) at the
// template's size, which the frame may cut short: a control reaching past the edge is narrowed
// to end inside it, so that its frame stays whole. Dragged by its background, it floats.
class DialogBarWindow : public BarWindow {
public:
    virtual void SetClientSize(int width, int height) = 0;
};

} // namespace platform::native
