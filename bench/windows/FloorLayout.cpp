/*
 * Gathers the editor's window from the application's resource tables into one structure of plain
 * data, built once and shared by all callers. Texts pass through the CP932 decoder to UTF-16,
 * while ids, styles and coordinates are copied as they stand. The menu, accelerator, toolbar,
 * bitmap and panel resources have to exist under IDR_MAINFRAME and IDD_LIMIT_PANEL; a string that
 * is not found becomes an empty text.
 */
#include "bench/windows/FloorLayout.h"

#include "core/CountRules.h"
#include "core/LimitSettings.h"
#include "platform/text/Cp932.h"
#include "res/Resources.h"

namespace bare {
namespace {

// The view's id as the frame gives it its first pane.
constexpr std::uint16_t kEditId = 0xE900;

std::u16string Wide(std::string_view cp932) {
    return cp932::Decode(cp932);
}

// field picks one part of the entry: Make takes part 1 for the tooltips and part 0 for the other
// texts.
std::u16string StringOf(UINT id, int field = 0) {
    const res::StringEntry* s = res::Find(AppResources().strings, id);
    return s ? Wide(res::FieldOf(s->text, field)) : std::u16string();
}

// Recurses into each popup, so the result nests as the resource does; an empty popup ends the
// recursion.
std::vector<MenuEntry> MenuOf(std::span<const res::MenuItem> items) {
    std::vector<MenuEntry> out;
    for (const res::MenuItem& item : items)
        out.push_back({Wide(item.text), item.id, item.flags, MenuOf(item.popup)});
    return out;
}

MainWindow Make() {
    const res::ResourceSet& r = AppResources();
    MainWindow w;
    w.title = StringOf(AFX_IDS_APP_TITLE);
    w.menu = MenuOf(res::Find(r.menus, IDR_MAINFRAME)->items);
    for (const res::Accel& a : res::Find(r.accelerators, IDR_MAINFRAME)->entries)
        w.accelerators.push_back({a.fVirt, a.key, a.cmd});
    const res::Toolbar& bar = *res::Find(r.toolbars, IDR_MAINFRAME);
    w.imageWidth = bar.imageWidth;
    w.imageHeight = bar.imageHeight;
    // buttons and tooltips grow in step, so that one index serves both; a separator takes an empty
    // tooltip to keep them level.
    for (std::uint16_t id : bar.items) {
        w.buttons.push_back(id);
        w.tooltips.push_back(id == ID_SEPARATOR ? std::u16string() : StringOf(id, 1));
    }
    // A span, not a copy: the resource's bytes must outlive the structure.
    w.bitmap = res::Find(r.bitmaps, IDR_MAINFRAME)->data;
    const CountLabels labels = FormatCountLabels(0);
    w.halfLabel = Wide(labels.half.View());
    w.fullLabel = Wide(labels.full.View());
    w.halfId = IDC_HALF_COUNT;
    w.fullId = IDC_FULL_COUNT;
    w.idleMessage = StringOf(AFX_IDS_IDLEMESSAGE);
    for (UINT id : {ID_INDICATOR_FORM, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL})
        w.indicators.push_back(id == ID_INDICATOR_FORM ? std::u16string() : StringOf(id));

    const res::DialogTemplate& panel = *res::Find(r.dialogs, IDD_LIMIT_PANEL);
    // Filled by position, in the order of Panel's fields; the two empty braces are controls and
    // lists, appended below.
    w.panel = {panel.cx, panel.cy, panel.style,     Wide(panel.fontFace), panel.pointSize,
               {},       {},       IDC_LIMIT_CHARS, IDC_LIMIT_MODE,       IDC_LIMIT_MESSAGE};
    for (const res::DialogItem& c : panel.items)
        w.panel.controls.push_back(
            {Wide(c.windowClass), Wide(c.text), c.id, c.x, c.y, c.cx, c.cy, c.style, c.exStyle});
    for (const res::DialogInit& e : res::Find(r.dialogInits, IDD_LIMIT_PANEL)->entries)
        w.panel.lists.push_back({static_cast<std::int16_t>(e.controlId), Wide(e.text)});
    w.limitText = Wide(FormatLimit(kDefaultLimit).View());
    w.modeIndex = ModeIndexForDisplay(kModeWarn.View());
    w.toolbarId = AFX_IDW_TOOLBAR;
    w.statusBarId = AFX_IDW_STATUS_BAR;
    w.editId = kEditId;
    w.exitCommand = ID_APP_EXIT;
    return w;
}

} // namespace

// Built on the first call; pointers into its texts stay valid until the program ends.
const MainWindow& EditorMainWindow() {
    static const MainWindow w = Make();
    return w;
}

} // namespace bare
