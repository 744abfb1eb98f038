// The editor's main window made through the seam of native operations alone, from the
// application's resources and counting rules: the menu, the toolbar with its bitmap and the two
// count labels, the status bar, the limit panel's boxes and message line, and the edit view,
// whose characters the owner here enters as the layer does (each WM_CHAR's code page 932 code)
// and counts after each key release. For the Win32 realisation's smoke test on Xvfb; it stands
// on no header of the system, as the layer does not.
//
//   seam_window.exe [LIMIT]      stop mode at LIMIT half-width units (default 50)

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CountRules.h"
#include "platform/Messages.h"
#include "platform/native/Bars.h"
#include "platform/native/Controls.h"
#include "platform/native/Desktop.h"
#include "platform/native/Dialogs.h"
#include "platform/text/Cp932.h"
#include "res/EncodedArt.h"
#include "res/Resources.h"

namespace {

namespace platn = platform::native;

// Takes the first entry with the id. An id that is not in the table gives an empty view, so the
// caller shows blank text instead of failing.
std::string_view StringOf(UINT id, int field = 0) {
    for (const res::StringEntry& s : AppResources().strings)
        if (s.id == id)
            return res::FieldOf(s.text, field);
    return {};
}

// One owner for every window here; what each kind needs is filled in by the window's maker.
class Owner final : public platn::WindowOwner {
public:
    std::intptr_t Send(std::uint32_t message, std::uintptr_t wParam,
                       std::intptr_t lParam) override {
        return onSend ? onSend(message, wParam, lParam) : 0;
    }
    void Post(std::uint32_t message, std::uintptr_t, std::intptr_t) override {
        // Closing the window and the exit command in Command lead to the same end: QuitLoop, after
        // which RunLoop in main returns and the windows are taken down there.
        if (message == WM_CLOSE)
            platn::QuitLoop();
    }
    void Notify(std::uint32_t) override {}
    void Command(std::uint32_t id) override {
        if (id == ID_APP_EXIT)
            platn::QuitLoop();
    }
    platn::CommandState QueryCommand(std::uint32_t id) override {
        return {id == ID_APP_EXIT || id == ID_EDIT_COPY_ALL, false, false};
    }
    bool TakesKeys() override { return true; }
    bool PreTranslateKey(const platn::KeyStroke&) override { return false; }
    bool ClaimsShortcut(const platn::KeyStroke&) override { return true; }
    platn::Colours ControlColours() override { return colours; }
    std::vector<platn::ContextMenuItem> ContextMenu() override { return {}; }
    void ContentsChanged() override {}
    std::vector<RecentFile> RecentFiles() override { return {}; }

    std::function<std::intptr_t(std::uint32_t, std::uintptr_t, std::intptr_t)> onSend;
    platn::Colours colours{0xFF0000, platn::SystemColour(15).value_or(0xC0C0C0),
                           platn::SystemColour(15).value_or(0xC0C0C0)};
};

// Calls itself for the items of each popup, so submenus may nest, and copies the texts so that the
// result owns its strings. The popup flag is tested before the separator flag, and only a plain
// item gets a prompt.
std::vector<platn::MenuItem> MenuOf(std::span<const res::MenuItem> items) {
    std::vector<platn::MenuItem> menu;
    for (const res::MenuItem& r : items) {
        platn::MenuItem item;
        item.id = r.id;
        item.text = std::string(r.text);
        item.grayed = r.flags & res::MF_GRAYED;
        if (r.flags & res::MF_POPUP) {
            item.type = platn::MenuItem::Type::Popup;
            item.items = MenuOf(r.popup);
        } else if (r.flags & res::MF_SEPARATOR) {
            item.type = platn::MenuItem::Type::Separator;
        } else {
            item.prompt = std::string(StringOf(r.id));
            item.recentFiles = r.id == ID_FILE_MRU_FILE1;
        }
        menu.push_back(std::move(item));
    }
    return menu;
}

// The order of the members matters: they are destroyed from last to first, so each child goes
// before its parent, the frame after all other windows, and the owners last of all, since the
// windows are made with a reference to them.
struct Windows {
    Owner frameOwner, toolOwner, halfOwner, fullOwner, statusOwner, panelOwner, limitOwner,
        modeOwner, messageOwner, viewOwner;
    std::unique_ptr<platn::Window> frame, tools, half, full, status, panel, limit, mode, message,
        view;
    std::vector<std::unique_ptr<platn::Window>> others; // the panel's labels and buttons
};

std::unique_ptr<platn::Window> Make(Owner& owner, platn::WindowKind kind, std::uint32_t style,
                                    platn::Rect rect, platn::Window* parent, std::uint32_t id,
                                    std::uint32_t barStyle = 0) {
    platn::CreateParams params;
    params.kind = kind;
    params.style = style;
    params.rect = rect;
    params.id = id;
    params.barStyle = barStyle;
    return platn::MakeWindow(owner, params, parent);
}

} // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is no number, and with a limit of 0 the test in onSend refuses
    // every character but Backspace.
    const int limitChars = argc > 1 ? std::atoi(argv[1]) : 50;
    platn::ProgramStart start;
    start.argc = argc;
    start.argv = argv;
    start.name = "seam_window";
    start.run = [limitChars](std::vector<std::string>) -> int {
        struct NoApp final : platn::Application {
            void Idle() override {}
            void EndWithoutAsking() override {}
            bool CommitSession(const std::function<bool()>&) override { return true; }
            void EndForLostDisplay() override {}
        } app;
        // Stands between app and the windows so that, on the way out, the windows go first, then
        // the session, then the app it was started with.
        const auto session = platn::StartSession(app);
        const res::ResourceSet& r = AppResources();
        Windows w;
        constexpr std::uint32_t kChild = 0x40000000 | 0x10000000; // WS_CHILD | WS_VISIBLE
        w.frame = Make(w.frameOwner, platn::WindowKind::Frame, 0x10CF0000, {300, 0, 975, 370},
                       nullptr, 0);
        auto& frame = dynamic_cast<platn::FrameWindow&>(*w.frame);
        frame.SetText(StringOf(AFX_IDS_APP_TITLE));
        const std::vector<platn::MenuItem> menu = MenuOf(res::Find(r.menus, IDR_MAINFRAME)->items);
        frame.SetMenu(menu);
        frame.SetIcon(res::Find(r.icons, IDR_MAINFRAME)->data);

        w.tools = Make(w.toolOwner, platn::WindowKind::ToolBar, kChild, {}, w.frame.get(),
                       AFX_IDW_TOOLBAR, CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY);
        const res::Toolbar& bar = *res::Find(r.toolbars, IDR_MAINFRAME);
        std::vector<platn::ToolButton> buttons;
        // Each id in the resource makes an entry, with field 1 of its string before field 0; an id
        // without a string still keeps its place, with both texts empty.
        for (std::uint16_t id : bar.items)
            buttons.push_back({id, std::string(StringOf(id, 1)), std::string(StringOf(id))});
        auto& tools = dynamic_cast<platn::ToolBarWindow&>(*w.tools);
        tools.Load(res::Find(r.bitmaps, IDR_MAINFRAME)->data, bar.imageWidth, bar.imageHeight,
                   buttons, true, true, true);
        const CountLabels zero = FormatCountLabels(0);
        w.half = Make(w.halfOwner, platn::WindowKind::Static, kChild | SS_SUNKEN | SS_CENTERIMAGE,
                      {400, 3, 500, 34}, w.tools.get(), IDC_HALF_COUNT);
        w.full = Make(w.fullOwner, platn::WindowKind::Static, kChild | SS_SUNKEN | SS_CENTERIMAGE,
                      {502, 3, 602, 34}, w.tools.get(), IDC_FULL_COUNT);
        w.half->SetText(zero.half.View());
        w.full->SetText(zero.full.View());

        w.status = Make(w.statusOwner, platn::WindowKind::StatusBar, kChild, {}, w.frame.get(),
                        AFX_IDW_STATUS_BAR, CBRS_BOTTOM);
        const platn::StatusPane panes[] = {
            {platn::StatusPane::Kind::Message, std::string(StringOf(AFX_IDS_IDLEMESSAGE)), "", ""},
            {platn::StatusPane::Kind::LockKey, std::string(StringOf(ID_INDICATOR_CAPS)), "", ""},
            {platn::StatusPane::Kind::LockKey, std::string(StringOf(ID_INDICATOR_NUM)), "", ""},
            {platn::StatusPane::Kind::LockKey, std::string(StringOf(ID_INDICATOR_SCRL)), "", ""}};
        dynamic_cast<platn::StatusBarWindow&>(*w.status).SetPanes(panes);

        // The panel's controls at the template's places, in its font's units.
        const res::DialogTemplate& tpl = *res::Find(r.dialogs, IDD_LIMIT_PANEL);
        w.panel = Make(w.panelOwner, platn::WindowKind::DialogBar, kChild, {}, w.frame.get(),
                       IDD_LIMIT_PANEL, CBRS_ALIGN_BOTTOM);
        // Must come before anything is placed: the base units it returns for the template's font
        // turn the template's units into pixels below.
        const platn::BaseUnits units = platn::UseDialogFont(
            *w.panel, platn::DialogFont{tpl.fontFace, tpl.pointSize, tpl.weight, tpl.italic});
        // Multiplies before it divides, to lose less in the integer division: 10 units at a base
        // of 6 are 60 / 4 = 15, where 10 / 4 first would give 12.
        auto px = [&](int x, int base, int per) { return x * base / per; };
        auto& panel = dynamic_cast<platn::DialogBarWindow&>(*w.panel);
        panel.SetClientSize(px(tpl.cx, units.x, 4), px(tpl.cy, units.y, 8));
        panel.SetDockable(CBRS_ALIGN_BOTTOM);
        for (const res::DialogItem& item : tpl.items) {
            // Right and bottom are scaled as edges rather than as sizes, so items that touch in
            // the template still touch in pixels. With a base of 6, an item at 3 that is 3 wide
            // runs from 18 / 4 = 4 to 36 / 4 = 9, and a neighbour at 6 begins at 9 too.
            const platn::Rect place{px(item.x, units.x, 4), px(item.y, units.y, 8),
                                    px(item.x + item.cx, units.x, 4),
                                    px(item.y + item.cy, units.y, 8)};
            const bool combo = item.windowClass == "combobox";
            // Controls without an owner of their own share the message line's, so the colours set
            // for that line are also what these get when they ask.
            Owner& owner = item.id == IDC_LIMIT_CHARS  ? w.limitOwner
                           : item.id == IDC_LIMIT_MODE ? w.modeOwner
                                                       : w.messageOwner;
            const platn::WindowKind kind = combo ? platn::WindowKind::ComboBox
                                           : item.windowClass == "button"
                                               ? platn::WindowKind::Button
                                               : platn::WindowKind::Static;
            auto control = Make(owner, kind, item.style, place, w.panel.get(),
                                static_cast<std::uint32_t>(item.id));
            if (!combo)
                control->SetText(item.text);
            if (item.id == IDC_LIMIT_CHARS)
                w.limit = std::move(control);
            else if (item.id == IDC_LIMIT_MODE)
                w.mode = std::move(control);
            else if (item.id == IDC_LIMIT_MESSAGE)
                w.message = std::move(control);
            else
                w.others.push_back(std::move(control));
        }
        for (const res::DialogInitData& init : r.dialogInits)
            if (init.id == IDD_LIMIT_PANEL)
                for (const res::DialogInit& e : init.entries) {
                    platn::Window* box =
                        e.controlId == IDC_LIMIT_CHARS ? w.limit.get() : w.mode.get();
                    if (auto* combo = dynamic_cast<platn::ComboBoxWindow*>(box))
                        combo->AddItem(e.text);
                }
        w.limit->SetText(std::to_string(limitChars));
        // Chooses by index, so the entries must have been added before this.
        dynamic_cast<platn::ComboBoxWindow&>(*w.mode).Choose(1); // 停止する
        w.messageOwner.colours = {0xFF0000, 0xFFFFFF, 0xFFFFFF};
        w.viewOwner.colours = {0x000000, 0xFFFFFF, 0xFFFFFF};

        w.view = Make(w.viewOwner, platn::WindowKind::Edit, kChild | 0x00200000 | ES_MULTILINE, {},
                      w.frame.get(), 0xE900); // the view's id
        auto& view = dynamic_cast<platn::EditWindow&>(*w.view);
        frame.SetClient(view);
        // Half-width units are the bytes of the text in code page 932, where a half-width
        // character takes one and a full-width one two: "Aあ" counts 1 + 2 = 3. The whole text is
        // encoded anew at each call.
        auto count = [&view] {
            return static_cast<std::int32_t>(cp932::Encode(view.Contents()).size());
        };
        // Set after the view is made, so whatever the view sends earlier gets 0. It holds view,
        // count and w by reference, all of them locals that live through RunLoop.
        w.viewOwner.onSend = [&](std::uint32_t message, std::uintptr_t wParam,
                                 std::intptr_t) -> std::intptr_t {
            // The count is compared before the character goes in, so at 49 of 50 a full-width
            // character still enters and makes 51; from then on only Backspace gets through.
            if (message == WM_CHAR) {
                // Stop mode: the count at the limit refuses all but Backspace.
                if (count() >= limitChars && wParam != 0x08)
                    return 0;
                const std::size_t caret = view.Caret();
                if (wParam == 0x08) {
                    // A line break is taken as two units and goes as a whole: with the caret at 5
                    // just behind one, units 3 and 4 are removed, otherwise unit 4 alone. The test
                    // for a caret above 1 keeps the start from falling below 0.
                    if (caret > 0)
                        view.Replace(caret - (view.UnitAt(caret - 1) == u'\n' && caret > 1 ? 2 : 1),
                                     caret, u"");
                    return 0;
                }
                // A double-byte code carries its lead byte in the high half, and that byte must
                // come first for Decode: 0x82A0 becomes 0x82, 0xA0, which is あ, while 0x41 gives
                // the single byte for A.
                std::string bytes;
                if (wParam > 0xFF)
                    bytes += static_cast<char>(wParam >> 8);
                bytes += static_cast<char>(wParam & 0xFF);
                // The anchor may lie on either side of the caret, so the two are put in order:
                // anchor 7 and caret 3 replace 3 to 7. Enter arrives as a carriage return and goes
                // in as a line feed.
                view.Replace(view.Anchor() < caret ? view.Anchor() : caret,
                             view.Anchor() < caret ? caret : view.Anchor(),
                             wParam == '\r' ? u"\n" : cp932::Decode(bytes));
            } else if (message == WM_KEYDOWN) {
                view.DefaultKey(platn::KeyMessage::Down, static_cast<std::uint32_t>(wParam));
            } else if (message == WM_KEYUP) {
                // The labels follow at key release, not at each character, so a held key that
                // repeats can change the text several times before they move.
                const CountLabels labels = FormatCountLabels(count());
                w.half->SetText(labels.half.View());
                w.full->SetText(labels.full.View());
                const LimitMessage m = EvaluateLimit(limitChars, count());
                // Goes before SetText, so the new colour is already in place if the line is
                // redrawn for its new text.
                w.messageOwner.colours.text = m.colour;
                w.message->SetText(m.text.View());
            }
            return 0;
        };
        frame.Activate();
        view.Focus();
        platn::RunLoop();
        return 0;
    };
    return platn::RunProgram(start);
}
