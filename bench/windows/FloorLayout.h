#pragma once
// What the editor's main window is made of, taken from the application's resource tables and
// handed to the bare Win32 program in plain types (texts as UTF-16), so that the floor has
// exactly the editor's menus, toolbar, labels, panel and panes without the layer's names.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace bare {

struct MenuEntry {
    std::u16string text;
    std::uint16_t id = 0;
    std::uint16_t flags = 0; // as the menu resource has them: grayed, popup, separator
    std::vector<MenuEntry> items;
};

struct Accelerator {
    std::uint8_t virt;
    std::uint16_t key;
    std::uint16_t cmd;
};

struct Control {
    std::u16string windowClass;
    std::u16string text;
    std::int16_t id;
    std::int16_t x, y, cx, cy; // dialog units
    std::uint32_t style;
    std::uint32_t exStyle;
};

struct ListEntry {
    std::int16_t controlId;
    std::u16string text;
};

struct Panel {
    std::int16_t cx, cy;
    std::uint32_t style;
    std::u16string font;
    std::uint16_t pointSize;
    std::vector<Control> controls;
    std::vector<ListEntry> lists;
    std::int16_t limitId, modeId, messageId;
};

struct MainWindow {
    std::u16string title;
    std::vector<MenuEntry> menu;
    std::vector<Accelerator> accelerators;
    std::vector<std::uint16_t> buttons;   // command ids, 0 for a separator
    std::vector<std::u16string> tooltips; // one per button
    std::uint16_t imageWidth, imageHeight;
    std::span<const std::uint8_t> bitmap; // a BMP file
    std::u16string halfLabel, fullLabel;
    std::int16_t halfId, fullId;
    std::u16string idleMessage;
    std::vector<std::u16string> indicators; // the panes after the message pane
    Panel panel;
    std::u16string limitText; // the default limit and mode, as the boxes show them
    int modeIndex;
    // The frame's children and the command that ends the program.
    std::uint16_t toolbarId, statusBarId, editId, exitCommand;
};

const MainWindow& EditorMainWindow();

} // namespace bare
