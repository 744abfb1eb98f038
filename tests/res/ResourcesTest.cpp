/*
 * Checks the program's resource tables against one another and against expected values written out
 * here. All tests read the one set that `AppResources` returns, mostly looking an entry up by id
 * with `Find`. The first tests follow references between tables, such as command ids to prompts
 * and dialog items to icons; the later ones decode the toolbar bitmap and the icons byte by byte
 * and count the size of the stored dialog lists. Nothing is changed, so the order of the tests
 * does not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "platform/text/Literal.h"
#include "res/Resources.h"

namespace {

const res::ResourceSet& R() {
    return AppResources();
}

// A missing id gives no value, which differs from an entry whose text is empty; the placeholder
// test relies on the difference.
std::optional<std::string_view> String(UINT id) {
    if (const auto* s = res::Find(R().strings, id))
        return s->text;
    return std::nullopt;
}

// Little-endian and without a bounds check, so callers make sure of the size before reading deep
// into an image.
std::uint32_t U16(std::span<const std::uint8_t> d, std::size_t at) {
    return d[at] | d[at + 1] << 8;
}
std::uint32_t U32(std::span<const std::uint8_t> d, std::size_t at) {
    return U16(d, at) | U16(d, at + 2) << 16;
}

using res::Find;

// Both ends of the range belong to it.
bool IsPlaceholder(UINT id) {
    return id >= ID_TOOLBAR_PLACEHOLDER_FIRST && id <= ID_TOOLBAR_PLACEHOLDER_LAST;
}

// Appends the ids depth first in menu order. A popup adds only what lies inside it, never an id of
// its own, since it opens a menu and is no command; separators add nothing. `out` is not cleared,
// and an id may occur in it more than once.
void CollectCommands(std::span<const res::MenuItem> items, std::vector<UINT>& out) {
    for (const auto& item : items) {
        if (item.flags & res::MF_POPUP)
            CollectCommands(item.popup, out);
        else if (!(item.flags & res::MF_SEPARATOR))
            out.push_back(item.id);
    }
}

// The layer may look strings up by bisection, and a second entry for an id would hide a text.
TEST(Resources, StringIdsAscendWithoutRepeats) {
    auto strings = R().strings;
    // Strictly less, so equal neighbours fail as well; in an ascending table, repeats could only
    // be neighbours.
    for (std::size_t i = 1; i < strings.size(); ++i)
        EXPECT_LT(strings[i - 1].id, strings[i].id) << "at entry " << i;
}

TEST(Resources, EveryReferenceResolves) {
    EXPECT_NE(Find(R().menus, IDR_MAINFRAME), nullptr);
    EXPECT_NE(Find(R().accelerators, IDR_MAINFRAME), nullptr);
    EXPECT_NE(Find(R().toolbars, IDR_MAINFRAME), nullptr);
    EXPECT_NE(Find(R().bitmaps, IDR_MAINFRAME), nullptr);
    EXPECT_NE(Find(R().icons, IDR_MAINFRAME), nullptr);
    EXPECT_NE(Find(R().icons, IDR_DOCUMENT_ICON), nullptr);
    // ASSERT where a missing entry would leave the rest without meaning or be dereferenced, EXPECT
    // where the other checks can still go on.
    ASSERT_NE(R().version, nullptr);
    for (UINT id : {IDR_MAINFRAME, AFX_IDS_APP_TITLE, AFX_IDS_IDLEMESSAGE, IDS_STARTUP_FAILED,
                    IDS_FILE_CHANGED, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}) {
        EXPECT_TRUE(String(id)) << "string " << id;
    }

    const auto* about = Find(R().dialogs, IDD_ABOUTBOX);
    ASSERT_NE(about, nullptr);
    for (const auto& item : about->items) {
        // An id of 0 marks an item without an icon.
        if (item.iconId != 0) {
            EXPECT_NE(Find(R().icons, item.iconId), nullptr) << "icon " << item.iconId;
        }
    }

    // The list items go to combo boxes of their own dialog.
    for (const auto& init : R().dialogInits) {
        // A list entry is tied to its dialog by the shared id, so a control of the same number in
        // another dialog does not count.
        const auto* dialog = Find(R().dialogs, init.id);
        ASSERT_NE(dialog, nullptr) << "dialog " << init.id;
        for (const auto& entry : init.entries) {
            auto target = std::find_if(dialog->items.begin(), dialog->items.end(),
                                       [&](const auto& i) { return i.id == entry.controlId; });
            // The search result is dereferenced next, so a missing control must stop the test
            // here.
            ASSERT_NE(target, dialog->items.end()) << "control " << entry.controlId;
            EXPECT_EQ(target->windowClass, "combobox");
        }
    }
}

// Whatever the user can invoke shows a prompt; the placeholder buttons must have none, or they
// would show a tooltip.
TEST(Resources, CommandsHavePromptsAndPlaceholdersHaveNone) {
    // Gathers the commands from menu, accelerators and toolbar. One that is in several of them is
    // just checked several times.
    std::vector<UINT> commands;
    CollectCommands(Find(R().menus, IDR_MAINFRAME)->items, commands);
    for (const auto& a : Find(R().accelerators, IDR_MAINFRAME)->entries)
        commands.push_back(a.cmd);
    // Separators and placeholders are in the toolbar's list too, but neither is a command that
    // needs a prompt.
    for (UINT id : Find(R().toolbars, IDR_MAINFRAME)->items)
        if (id != ID_SEPARATOR && !IsPlaceholder(id))
            commands.push_back(id);
    for (UINT id : commands)
        EXPECT_TRUE(String(id)) << "command " << id;
    // Recent files are checked over their whole range of ids, whether or not a menu lists them.
    for (UINT id = ID_FILE_MRU_FIRST; id <= ID_FILE_MRU_LAST; ++id)
        EXPECT_TRUE(String(id)) << "recent file " << id;
    for (UINT id = ID_TOOLBAR_PLACEHOLDER_FIRST; id <= ID_TOOLBAR_PLACEHOLDER_LAST; ++id)
        EXPECT_FALSE(String(id)) << "placeholder " << id;
}

// A prompt ends at the first line break and the tooltip runs to the next.
TEST(Resources, PromptAndTooltipSplitAtTheLineBreak) {
    struct Case {
        const char* name;
        UINT id;
        std::string_view prompt;
        std::optional<std::string_view> tooltip;
    };
    // The cases below hold views into these literals, so the literals must live at least as long;
    // static storage sees to that.
    static constexpr auto kCopyPrompt = "選択範囲をコピーしてクリップボードに保存"_sj;
    static constexpr auto kSave = "保存"_sj;
    static constexpr auto kExit = "アプリケーションを終了し、ファイルの保存を指示\\終了"_sj;
    static constexpr auto kCopyAll = "すべてを選択して、クリップボードにコピー"_sj;
    static constexpr auto kToolbarPrompt = "ツール バーの 表示/非表示"_sj;
    static constexpr auto kToolbarTip = "ツール バーの表示切り替え"_sj;
    const Case cases[] = {
        {"Copy shares Save's tooltip", ID_EDIT_COPY, kCopyPrompt.View(), kSave.View()},
        {"Exit's backslash is no line break", ID_APP_EXIT, kExit.View(), std::nullopt},
        {"Copy All has no tooltip", ID_EDIT_COPY_ALL, kCopyAll.View(), std::nullopt},
        {"half-width spaces kept", ID_VIEW_TOOLBAR, kToolbarPrompt.View(), kToolbarTip.View()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = String(c.id);
        ASSERT_TRUE(text);
        // Without a line break `lf` is `npos`, and the prompt is then the whole text.
        auto lf = text->find('\n');
        EXPECT_EQ(text->substr(0, lf), c.prompt);
        // For "ab\ncd" the break is at 2 and the tooltip is "cd": no second break is found, the
        // count becomes huge and `substr` cuts it to what is left. If the first break were
        // missing, `lf + 1` would wrap to 0 and the whole text would be compared, which fails
        // without throwing.
        if (c.tooltip)
            EXPECT_EQ(text->substr(lf + 1, text->find('\n', lf + 1) - lf - 1), *c.tooltip);
        else
            EXPECT_EQ(lf, std::string_view::npos);
    }
    // The backslash is the byte 0x5C, which code page 932 fonts draw as a yen sign.
    EXPECT_NE(String(ID_APP_EXIT)->find('\x5C'), std::string_view::npos);
}

// The framework stops reading an accelerator table at the entry that carries the last-entry flag.
TEST(Resources, OnlyTheLastAcceleratorEndsTheTable) {
    auto entries = Find(R().accelerators, IDR_MAINFRAME)->entries;
    ASSERT_EQ(entries.size(), 15u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        // Both flags must be set together; masking leaves the entry's other flags out of the
        // comparison.
        EXPECT_EQ(entries[i].fVirt & (res::FVIRTKEY | res::FNOINVERT),
                  res::FVIRTKEY | res::FNOINVERT);
        // Checks both directions at once: the flag is on the last entry and on no earlier one,
        // where it would cut off the rest.
        EXPECT_EQ((entries[i].fVirt & res::FLASTENTRY) != 0, i + 1 == entries.size());
    }
    EXPECT_EQ(entries.back().cmd, ID_EDIT_COPY_ALL);
}

// One image per button, in order: the bitmap must be as wide as the buttons' images together.
TEST(Resources, ToolbarBitmapHoldsOneImagePerButton) {
    const auto* toolbar = Find(R().toolbars, IDR_MAINFRAME);
    auto bmp = Find(R().bitmaps, IDR_MAINFRAME)->data;
    // A separator takes a place in the toolbar's list but has no image, so 18 items with 16
    // buttons leave two separators.
    auto buttons = std::count_if(toolbar->items.begin(), toolbar->items.end(),
                                 [](UINT id) { return id != ID_SEPARATOR; });
    EXPECT_EQ(toolbar->items.size(), 18u);
    EXPECT_EQ(buttons, 16);

    // The two headers take 14 and 40 bytes; the fixed offsets read below all lie within these 54.
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(U32(bmp, 2), bmp.size());
    const std::uint32_t width = U32(bmp, 18), height = U32(bmp, 22);
    EXPECT_EQ(width, toolbar->imageWidth * static_cast<std::uint32_t>(buttons));
    EXPECT_EQ(height, toolbar->imageHeight); // positive: bottom-up
    EXPECT_EQ(U16(bmp, 28), 4u);             // bits per pixel
    EXPECT_EQ(U32(bmp, 30), 0u);             // uncompressed

    // Standard palette: index 7 is light grey, the background of every image; the seven
    // placeholder images are nothing else.
    const std::size_t palette = 14 + U32(bmp, 14);
    EXPECT_EQ(U32(bmp, palette + 7 * 4), 0xC0C0C0u);
    // Sixteen images of 33 pixels make 528 pixels, or 2112 bits a row, which is 264 bytes and
    // already a multiple of four.
    const std::size_t pixels = U32(bmp, 10), stride = (width * 4 + 31) / 32 * 4;
    // Takes y from the top although the rows are stored from the bottom, so y = 0 reads the last
    // stored row. An even x is the high nibble of its byte, an odd one the low nibble.
    auto index = [&](std::uint32_t x, std::uint32_t y) {
        std::uint8_t b = bmp[pixels + (height - 1 - y) * stride + x / 2];
        return x % 2 ? b & 0x0F : b >> 4;
    };
    // The images stand side by side without a gap, so image 2 covers the columns 66 to 98.
    for (std::uint32_t image = 0; image < 16; ++image) {
        SCOPED_TRACE(image);
        int background = 0;
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = image * 33; x < image * 33 + 33; ++x)
                background += index(x, y) == 7;
        EXPECT_GT(background, 0);
        // Images 9 to 15 are the placeholders, and all 33 * 32 = 1056 pixels of each must be
        // background.
        if (image >= 9) {
            EXPECT_EQ(background, 33 * 32);
        }
    }
}

TEST(Resources, IconGroupsHoldTheirImagesInOrder) {
    struct Entry {
        unsigned size, bits;
    };
    struct Case {
        UINT id;
        std::vector<Entry> entries;
    };
    // The order is part of the check: within each depth the sizes go down, and the depths go up.
    const Case cases[] = {
        {IDR_MAINFRAME,
         {{48, 4}, {32, 4}, {16, 4}, {48, 8}, {32, 8}, {16, 8}, {48, 24}, {32, 24}, {16, 24}}},
        {IDR_DOCUMENT_ICON, {{32, 4}, {16, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto ico = Find(R().icons, c.id)->data;
        ASSERT_EQ(U16(ico, 2), 1u); // an icon, not a cursor
        ASSERT_EQ(U16(ico, 4), c.entries.size());
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            SCOPED_TRACE(i);
            const std::size_t dir = 6 + 16 * i;
            const auto [size, bits] = c.entries[i];
            EXPECT_EQ(ico[dir], size);
            EXPECT_EQ(ico[dir + 1], size);
            // The count is one byte, so 256 colours cannot be written and 0 stands there instead,
            // as it does for 24 bits.
            EXPECT_EQ(ico[dir + 2], bits == 4 ? 16 : 0);
            EXPECT_EQ(U16(ico, dir + 6), bits);
            const std::uint32_t length = U32(ico, dir + 8), at = U32(ico, dir + 12);
            // The image header is read at `at` below, so it must lie within the data.
            ASSERT_LE(at + length, ico.size());
            // The colour rows, then the AND mask rows.
            const std::uint32_t colours = bits == 24 ? 0 : 1u << bits;
            // Header, palette, colour rows and mask rows, each row filled up to 4 bytes. A 16 x 16
            // image at 4 bits has 40 + 64 + 16 * 8 + 16 * 4 = 296 bytes.
            const std::uint32_t expected =
                40 + 4 * colours + (size * bits + 31) / 32 * 4 * size + (size + 31) / 32 * 4 * size;
            EXPECT_EQ(length, expected);
            EXPECT_EQ(U32(ico, at + 4), size);
            // The header's height counts the colour rows and the mask rows together.
            EXPECT_EQ(U32(ico, at + 8), 2 * size);
            EXPECT_EQ(U16(ico, at + 14), bits);
        }
    }
}

// The panel's lists, in the order the boxes show them. Serialised as the resource stores them
// (id, message, length, text and NUL, then a closing zero word) they take 141 bytes.
TEST(Resources, LimitPanelListsAreWhollyThere) {
    auto init = std::find_if(R().dialogInits.begin(), R().dialogInits.end(),
                             [](const auto& d) { return d.id == IDD_LIMIT_PANEL; });
    ASSERT_NE(init, R().dialogInits.end());
    // Starts with the closing zero word, which belongs to no entry.
    std::size_t bytes = 2;
    std::vector<std::string_view> limits, modes;
    // Entries for any control other than the mode box land in `limits`, so a stray one would show
    // up in the comparison below. The nine limits have 24 characters and 9 further bytes each, 105
    // together; the two modes take 34, and the closing word brings the sum to 141.
    for (const auto& e : init->entries) {
        EXPECT_EQ(e.message, 0x0403);
        bytes += 2 + 2 + 4 + e.text.size() + 1;
        (e.controlId == IDC_LIMIT_MODE ? modes : limits).push_back(e.text);
    }
    EXPECT_EQ(bytes, 141u);
    // Comparing whole vectors catches a missing, added or reordered entry alike.
    EXPECT_EQ(limits, (std::vector<std::string_view>{"10", "20", "30", "50", "100", "200", "400",
                                                     "800", "1000"}));
    static constexpr auto kWarn = "警告する"_sj;
    static constexpr auto kStop = "停止する"_sj;
    EXPECT_EQ(modes, (std::vector<std::string_view>{kWarn.View(), kStop.View()}));
}

} // namespace
