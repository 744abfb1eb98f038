#pragma once
// Resource data as the application hands it to the layer: plain constexpr tables, no Qt.
// Texts are code page 932 bytes; positions of dialog items are dialog units.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/text/WinTypes.h"

namespace res {

// Menu item flags, as Windows menu resources carry them.
inline constexpr std::uint16_t MF_GRAYED = 0x0001;
inline constexpr std::uint16_t MF_POPUP = 0x0010;
inline constexpr std::uint16_t MF_SEPARATOR = 0x0800;

struct MenuItem {
    std::uint16_t id = 0; // 0 for popups and separators
    std::string_view text;
    std::uint16_t flags = 0;
    std::span<const MenuItem> popup = {};
};

struct Menu {
    std::uint16_t id;
    std::span<const MenuItem> items;
};

// Accelerator flags.
inline constexpr std::uint8_t FVIRTKEY = 0x01;
inline constexpr std::uint8_t FNOINVERT = 0x02;
inline constexpr std::uint8_t FSHIFT = 0x04;
inline constexpr std::uint8_t FCONTROL = 0x08;
inline constexpr std::uint8_t FALT = 0x10;
inline constexpr std::uint8_t FLASTENTRY = 0x80;

struct Accel {
    std::uint8_t fVirt;
    std::uint16_t key; // virtual-key code
    std::uint16_t cmd;
};

struct AccelTable {
    std::uint16_t id;
    std::span<const Accel> entries;
};

struct Toolbar {
    std::uint16_t id;
    std::uint16_t imageWidth;
    std::uint16_t imageHeight;
    std::span<const std::uint16_t> items; // command ids, 0 for a separator
};

struct StringEntry {
    std::uint16_t id;
    std::string_view text;
};

// An encoded image file (BMP for bitmaps, ICO for icon groups), generated from text art.
struct Image {
    std::uint16_t id;
    std::span<const std::uint8_t> data;
};

struct DialogItem {
    std::int16_t id;
    std::string_view windowClass; // "button", "static", "combobox", "edit"
    std::string_view text;        // for an SS_ICON static: empty, see iconId
    std::int16_t x, y, cx, cy;
    std::uint32_t style;
    std::uint32_t exStyle = 0;
    std::uint16_t iconId = 0;
};

struct DialogTemplate {
    std::uint16_t id;
    std::int16_t x, y, cx, cy;
    std::uint32_t style;
    std::uint32_t exStyle;
    std::string_view caption;
    std::string_view fontFace;
    std::uint16_t pointSize;
    std::uint16_t weight;
    bool italic;
    std::uint8_t charset;
    std::span<const DialogItem> items;
};

// One entry of a dialog's initialisation data: CB_ADDSTRING (0x0403 in the resource) of a text.
struct DialogInit {
    std::uint16_t controlId;
    std::uint16_t message;
    std::string_view text; // without the terminating zero
};

struct DialogInitData {
    std::uint16_t id; // the dialog template's
    std::span<const DialogInit> entries;
};

struct VersionString {
    std::string_view key;
    std::string_view value;
};

struct VersionInfo {
    std::uint16_t fileVersion[4];
    std::uint16_t productVersion[4];
    std::span<const VersionString> strings;
    std::uint32_t fileFlagsMask = 0x3F;
    std::uint32_t fileFlags = 0;
    std::uint32_t fileOS = 0x4;   // 32-bit Windows
    std::uint32_t fileType = 0x1; // application
    std::uint32_t fileSubtype = 0;
    std::string_view stringTableKey = "041103a4"; // Japanese, code page 932
    std::uint16_t translation[2] = {0x0411, 0x03A4};
};

// Everything the application brings; the layer looks resources up here by id.
struct ResourceSet {
    std::span<const Menu> menus;
    std::span<const AccelTable> accelerators;
    std::span<const Toolbar> toolbars;
    std::span<const Image> bitmaps;
    std::span<const Image> icons;
    std::span<const StringEntry> strings;
    std::span<const DialogTemplate> dialogs;
    std::span<const DialogInitData> dialogInits;
    const VersionInfo* version = nullptr;
};

// Field n of a string whose fields are separated by line breaks; empty when there are fewer.
constexpr std::string_view FieldOf(std::string_view text, int n) {
    for (int i = 0; i < n; ++i) {
        const auto nl = text.find('\n');
        if (nl == std::string_view::npos)
            return {};
        text.remove_prefix(nl + 1);
    }
    return text.substr(0, text.find('\n'));
}

// The resource of a table with the id, or null.
template <class T> const T* Find(std::span<const T> table, UINT id) {
    for (const T& entry : table)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

} // namespace res
