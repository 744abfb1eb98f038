/*
 * Keeps the layer's built-in texts in a constant table sorted by id, finds them by binary search
 * and fills in their numbered placeholders. The texts that are not ASCII are converted to code
 * page 932 at compile time, so a lookup only hands out a view of static bytes. FormatString does
 * not read the table itself: it asks AfxLoadString for the text and replaces the placeholders, and
 * SayOnStderr prints what it returns. A new text needs its id in the header and an entry here at
 * its place in the order.
 */
#include "platform/LayerStrings.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "platform/WinApp.h"
#include "platform/text/Literal.h"

namespace platform {

namespace {

// One constant per distinct literal. It has static storage, so the views that Text() takes of it
// and that kStrings keeps stay valid for the whole run; a view of a temporary conversion would
// dangle.
template <cp932::Utf8Literal S> inline constexpr auto kText = cp932::ToCp932<S>();
template <cp932::Utf8Literal S> consteval std::string_view Text() {
    return kText<S>.View();
}

// The view does not own its bytes, so a text must come from a literal or from Text().
struct LayerText {
    UINT id;
    std::string_view text;
};

// By ascending id.
constexpr LayerText kStrings[] = {
    {AFX_IDS_OPENFILE, "Open"},
    {AFX_IDS_SAVEFILE, "Save As"},
    {AFX_IDS_ALLFILTER, "All Files (*.*)"},
    {AFX_IDS_UNTITLED, "Untitled"},
    {AFX_IDS_ASK_TO_SAVE, "Save changes to %1?"},
    {IDS_LAYER_EDIT_UNDO, Text<"元に戻す(&U)">()},
    {IDS_LAYER_EDIT_CUT, Text<"切り取り(&T)">()},
    {IDS_LAYER_EDIT_COPY, Text<"コピー(&C)">()},
    {IDS_LAYER_EDIT_PASTE, Text<"貼り付け(&P)">()},
    {IDS_LAYER_EDIT_DELETE, Text<"削除(&D)">()},
    {IDS_LAYER_EDIT_SELECT_ALL, Text<"すべて選択(&A)">()},
    {IDS_LAYER_RECOVERED_TEXTS, Text<"前回保存されなかった文書が %1 にあります">()},
    {IDS_LAYER_REPLACED_CHARACTERS, Text<"コード ページ 932 にない %1 文字を ? にしました">()},
    {IDS_LAYER_PRINTING, "Printing"},
    {IDS_LAYER_PRINTING_PAGE, "%1\nPage %2 of %3"},
    {IDS_LAYER_PRINT_SETUP, "Print Setup"},
    {IDS_LAYER_PRINTER, "Printer"},
    {IDS_LAYER_PRINTER_NAME, "&Name:"},
    {IDS_LAYER_PAPER, "Paper"},
    {IDS_LAYER_PAPER_SIZE, "Si&ze:"},
    {IDS_LAYER_ORIENTATION, "Orientation"},
    {IDS_LAYER_PORTRAIT, "&Portrait"},
    {IDS_LAYER_LANDSCAPE, "&Landscape"},
    {IDS_LAYER_PREVIEW_PRINT, "&Print..."},
    {IDS_LAYER_PREVIEW_NEXT, "&Next Page"},
    {IDS_LAYER_PREVIEW_PREV, "Pre&v Page"},
    {IDS_LAYER_PREVIEW_ONE_PAGE, "&One Page"},
    {IDS_LAYER_PREVIEW_TWO_PAGES, "&Two Page"},
    {IDS_LAYER_PREVIEW_ZOOM_IN, "Zoom &In"},
    {IDS_LAYER_PREVIEW_ZOOM_OUT, "Zoom &Out"},
    {IDS_LAYER_PREVIEW_CLOSE, "&Close"},
    {IDS_LAYER_PREVIEW_PAGE, "Page %1"},
    {IDS_LAYER_PREVIEW_PAGES, "Pages %1-%2"},
    {IDS_LAYER_USAGE, R"(Usage: %1 [FILE]
       %1 -p FILE
       %1 -pt FILE PRINTER DRIVER PORT
       %1 -Unregister [-Embedding]
Opens FILE, a text in code page 932, or a new text without one.

  -p FILE        print FILE on the default printer, without a dialog, and end
  -pt FILE PRINTER DRIVER PORT
                 print FILE on the printer PRINTER, without a dialog, and end; DRIVER is
                 not used; a PORT that is an absolute path ending in .pdf writes the pages
                 to that PDF file instead
  -Register      end at once; nothing is registered (also -Regserver)
  -Unregister    remove the stored settings and recent files and say so; with -Embedding,
                 say nothing (also -Unregserver)
  --             every argument after it is a file name, also one beginning with "-"
  --help         show this help and end
  --version      show the version and end

p, pt and dde are compared with their case, the other switches without; a switch the
program does not know is ignored. The exit status is 0, or 1 when FILE cannot be opened
or printing fails.
)"},
    {IDS_LAYER_CANNOT_WRITE_OUTPUT, "cannot write to standard output: %1"},
    {IDS_LAYER_TEXT_NOT_KEPT, "the unsaved text could not be kept: %1"},
    {IDS_LAYER_TEXT_KEPT, "the unsaved text is kept in %1"},
    {IDS_LAYER_DISPLAY_GONE, "the display is gone; the settings are saved"},
    {IDS_LAYER_FILE_MAY_BE_DAMAGED, "%1 may be damaged; its former contents are kept in %2"},
};

// LayerString's binary search needs this order, so an entry put in the wrong place stops the build
// instead of making texts unfindable.
static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const LayerText& a, const LayerText& b) { return a.id < b.id; }));

} // namespace

std::optional<std::string_view> LayerString(UINT nID) {
    const auto* at = std::lower_bound(std::begin(kStrings), std::end(kStrings), nID,
                                      [](const LayerText& t, UINT id) { return t.id < id; });
    // lower_bound stops at the first id not below nID, so the id must still be compared: 0xF806
    // has no text and lands on the entry of 0xF810. The test for the end comes first because that
    // position cannot be read.
    if (at == std::end(kStrings) || at->id != nID)
        return std::nullopt;
    return at->text;
}

// Goes over the format once and never rescans what it inserted, so a "%2" within an argument, such
// as a file name, stays as it is.
CString FormatString(UINT nID, std::span<const std::string_view> args) {
    const CString format = AfxLoadString(nID);
    const std::string_view f = format.View();
    std::string text;
    text.reserve(f.size());
    // No trail byte of code page 932 is "%" or a digit (they lie below 0x40).
    for (std::size_t i = 0; i < f.size(); ++i) {
        const char next = i + 1 < f.size() ? f[i + 1] : '\0';
        // "%1" to "%9" give 0 to 8. Anything else gives 9, which fails the test below as long as
        // args holds at most nine entries, so the "%" is copied like any other byte.
        const std::size_t n = next >= '1' && next <= '9' ? static_cast<std::size_t>(next - '1') : 9;
        if (f[i] == '%' && n < args.size()) {
            text += args[n];
            // Skips the digit; the loop's own step skips the "%".
            ++i;
        } else {
            text += f[i];
        }
    }
    return CString(std::move(text));
}

void SayOnStderr(UINT nID, std::string_view arg1, std::string_view arg2) {
    // Both arguments are always passed on, so a "%2" whose argument was left out becomes empty
    // rather than staying in the line.
    const std::string_view args[] = {arg1, arg2};
    const CString line = FormatString(nID, args);
    const CWinApp* app = AfxGetApp();
    const std::string name = app && !app->m_pszExeName.empty() ? app->m_pszExeName : "ranvel";
    // The finished line is an argument and not the format, so a "%" in a file name is printed as
    // it is.
    std::fprintf(stderr, "%s: %s\n", name.c_str(), line.GetString());
    std::fflush(stderr);
}

} // namespace platform
