#pragma once
// The layer's own texts, as code page 932 bytes: what it shows of itself (the edit control's
// menu, the print dialogs and the preview, its notes in the status bar, the command line's help
// and what it says on stderr) and the framework's standard captions. AfxLoadString takes a text
// from here where the application's string table has none, so that an application may give its
// own.

#include <optional>
#include <span>
#include <string_view>

#include "platform/CommandIds.h"
#include "platform/text/CString.h"

// The edit control's context menu.
inline constexpr UINT IDS_LAYER_EDIT_UNDO = 0xF800;
inline constexpr UINT IDS_LAYER_EDIT_CUT = 0xF801;
inline constexpr UINT IDS_LAYER_EDIT_COPY = 0xF802;
inline constexpr UINT IDS_LAYER_EDIT_PASTE = 0xF803;
inline constexpr UINT IDS_LAYER_EDIT_DELETE = 0xF804;
inline constexpr UINT IDS_LAYER_EDIT_SELECT_ALL = 0xF805;
// Notes in the main window's status bar: %1 the folder of recovered texts; %1 a count.
inline constexpr UINT IDS_LAYER_RECOVERED_TEXTS = 0xF810;
inline constexpr UINT IDS_LAYER_REPLACED_CHARACTERS = 0xF811;
// The printing progress box: its caption; %1 the document, %2 the page, %3 the last page.
inline constexpr UINT IDS_LAYER_PRINTING = 0xF820;
inline constexpr UINT IDS_LAYER_PRINTING_PAGE = 0xF821;
// The print setup dialog.
inline constexpr UINT IDS_LAYER_PRINT_SETUP = 0xF828;
inline constexpr UINT IDS_LAYER_PRINTER = 0xF829;
inline constexpr UINT IDS_LAYER_PRINTER_NAME = 0xF82A;
inline constexpr UINT IDS_LAYER_PAPER = 0xF82B;
inline constexpr UINT IDS_LAYER_PAPER_SIZE = 0xF82C;
inline constexpr UINT IDS_LAYER_ORIENTATION = 0xF82D;
inline constexpr UINT IDS_LAYER_PORTRAIT = 0xF82E;
inline constexpr UINT IDS_LAYER_LANDSCAPE = 0xF82F;
// The print preview's buttons, and its status line: %1 a page; %1 and %2 the first and last.
inline constexpr UINT IDS_LAYER_PREVIEW_PRINT = 0xF830;
inline constexpr UINT IDS_LAYER_PREVIEW_NEXT = 0xF831;
inline constexpr UINT IDS_LAYER_PREVIEW_PREV = 0xF832;
inline constexpr UINT IDS_LAYER_PREVIEW_ONE_PAGE = 0xF833;
inline constexpr UINT IDS_LAYER_PREVIEW_TWO_PAGES = 0xF834;
inline constexpr UINT IDS_LAYER_PREVIEW_ZOOM_IN = 0xF835;
inline constexpr UINT IDS_LAYER_PREVIEW_ZOOM_OUT = 0xF836;
inline constexpr UINT IDS_LAYER_PREVIEW_CLOSE = 0xF837;
inline constexpr UINT IDS_LAYER_PREVIEW_PAGE = 0xF838;
inline constexpr UINT IDS_LAYER_PREVIEW_PAGES = 0xF839;
// The command line's help; %1 the program's name.
inline constexpr UINT IDS_LAYER_USAGE = 0xF840;
// Lines on stderr, after the program's name: %1 a cause, a file or a folder, %2 another.
inline constexpr UINT IDS_LAYER_CANNOT_WRITE_OUTPUT = 0xF850;
inline constexpr UINT IDS_LAYER_TEXT_NOT_KEPT = 0xF851;
inline constexpr UINT IDS_LAYER_TEXT_KEPT = 0xF852;
inline constexpr UINT IDS_LAYER_DISPLAY_GONE = 0xF853;
inline constexpr UINT IDS_LAYER_FILE_MAY_BE_DAMAGED = 0xF854;

namespace platform {

// The layer's text nID; nullopt for an id it has no text of.
std::optional<std::string_view> LayerString(UINT nID);

// String nID (AfxLoadString's) with every "%1" replaced by args[0], "%2" by args[1] and so on, up
// to "%9"; a number without its argument stays as it is.
CString FormatString(UINT nID, std::span<const std::string_view> args);

// String nID with "%1" and "%2" replaced, on a line of stderr after the program's name.
void SayOnStderr(UINT nID, std::string_view arg1 = {}, std::string_view arg2 = {});

} // namespace platform
