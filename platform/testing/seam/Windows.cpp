// The windows of the test realisation: the tree, each kind's state, MakeWindow, the dialog
// font and the controls' order.

#include <algorithm>

#include "platform/testing/seam/TestSeam.h"
#include "platform/text/Cp932.h"
#include "platform/text/TextUnits.h"

namespace platform::testseam {

namespace {

// The style bits the test windows read.
constexpr std::uint32_t kVisible = 0x10000000;  // WS_VISIBLE
constexpr std::uint32_t kDisabled = 0x08000000; // WS_DISABLED
constexpr std::uint32_t kDropDownList = 0x0003; // CBS_DROPDOWNLIST
// A top-level window made with no size: what the toolkit would give it.
constexpr native::Rect kDefaultTopLevel{0, 0, 800, 600};

} // namespace

// The window enters the tree and the desktop's list here, as plain pointers that own nothing; the
// destructor takes them out again. The owner is kept by reference and has to outlive the window,
// while params are copied.
TestWindow::TestWindow(native::WindowOwner& owner, const native::CreateParams& params,
                       TestWindow* parent)
    : shown((params.style & kVisible) != 0), enabled((params.style & kDisabled) == 0),
      rect(params.rect), m_owner(owner), m_params(params), m_parent(parent) {
    // Only a parentless window with neither width nor height gets the default size, and its origin
    // stays: one made at 50, 40 becomes 50, 40 to 850, 640. A child of no size keeps its empty
    // rectangle.
    if (!parent && rect.Width() == 0 && rect.Height() == 0)
        rect = {rect.left, rect.top, rect.left + kDefaultTopLevel.right,
                rect.top + kDefaultTopLevel.bottom};
    if (parent)
        parent->m_children.push_back(this);
    TheDesktop().windows.push_back(this);
}

// Each pointer the tree or the desktop holds to this window is cleared, since later walks through
// m_parent, m_children, windows or focus would otherwise follow a dead one.
TestWindow::~TestWindow() {
    // The layer destroys children first; one left over loses its parent.
    for (TestWindow* child : m_children)
        child->m_parent = nullptr;
    if (m_parent)
        std::erase(m_parent->m_children, this);
    Desktop& desktop = TheDesktop();
    std::erase(desktop.windows, this);
    if (desktop.focus == this)
        desktop.focus = nullptr;
}

// The cast goes sideways, from the seam's interface to the TestWindow base of the same object, so
// it needs the run-time type; a static cast could not do it. Null in gives null out.
TestWindow* TestWindow::Of(native::Window* window) {
    return dynamic_cast<TestWindow*>(window);
}

// Where an id occurs twice, a direct child wins over anything deeper. Below that the search
// finishes one child's whole branch before the next, so a great-grandchild under the first child
// comes before a grandchild under the second. The window itself is not tested.
TestWindow* TestWindow::Find(std::uint32_t id) const {
    for (TestWindow* child : m_children)
        if (child->Id() == id)
            return child;
    for (TestWindow* child : m_children)
        if (TestWindow* found = child->Find(id))
            return found;
    return nullptr;
}

bool TestWindow::HasFocus() const {
    return TheDesktop().focus == this;
}

// Hiding a parent leaves its children's own shown flags as they were, so the answer has to come
// from walking up the whole chain.
bool TestWindow::OnScreen() const {
    for (const TestWindow* w = this; w; w = w->m_parent)
        if (!w->shown)
            return false;
    return true;
}

native::Rect TestWindow::ScreenRectOf() const {
    native::Rect r = rect;
    // Each step up adds that ancestor's left and top to both edges, which keeps the size. A
    // rectangle 10, 10 to 50, 30 in a top-level window at 100, 200 gives 110, 210 to 150, 230.
    for (const TestWindow* p = m_parent; p; p = p->m_parent) {
        r.left += p->rect.left;
        r.right += p->rect.left;
        r.top += p->rect.top;
        r.bottom += p->rect.top;
    }
    return r;
}

// One pointer on the desktop holds the focus, so taking it here removes it from the former window
// without touching that one. No owner is called; a test that wants the owner told has to do so
// itself.
void TestWindow::TakeFocus(native::FocusBy by) {
    TheDesktop().focus = this;
    focusedBy = by;
}

namespace {

// A window's operations on the state of TestWindow, for each interface of the seam.
template <class Interface> class Basic : public Interface, public TestWindow {
public:
    // Interface is made by its default constructor; the owner, params and parent go to TestWindow
    // alone, where the state behind every override below lives.
    Basic(native::WindowOwner& owner, const native::CreateParams& params, TestWindow* parent)
        : TestWindow(owner, params, parent) {}

    void SetText(std::string_view bytes) override { text = bytes; }
    std::string Text() const override { return text; }
    void Show(bool on) override { shown = on; }
    bool IsShown() const override { return shown; }
    bool IsOnScreen() const override { return OnScreen(); }
    // This is the window's own flag; a disabled parent does not show in it.
    bool IsEnabled() const override { return enabled; }
    // Painting is just counted, so a test can tell a demand to paint at once from a request for
    // later.
    void PaintNow() override { ++paintedNow; }
    void PaintLater() override { ++paintsAsked; }
    void Focus(native::FocusBy by) override { TakeFocus(by); }
    native::Rect ScreenRect() const override { return ScreenRectOf(); }
    void AcceptDroppedFiles(bool accept) override { acceptsDrops = accept; }
    // A key handed on for the toolkit's default handling is logged in order and has no further
    // effect, so it changes no text and moves no caret.
    void DefaultKey(native::KeyMessage message, std::uint32_t vk) override {
        defaultKeys.push_back({message, vk});
    }
    // Key state belongs to the desktop and not to a window: what a test sets there is seen alike
    // through every window.
    native::Modifiers KeyModifiers() const override { return TheDesktop().modifiers; }
    bool HasKeyEvent() const override { return TheDesktop().keyEvent; }
};

// The using declaration stands in the private part, yet inherited constructors keep the access
// they have in the base, so make_unique can still call them.
class Generic final : public Basic<native::Window> {
    using Basic::Basic;
};

class Static final : public Basic<native::StaticWindow>, public StaticState {
public:
    using Basic::Basic;
    void SetIcon(std::span<const std::uint8_t> group) override {
        icon.assign(group.begin(), group.end());
    }
};

class Button final : public Basic<native::Window> {
    using Basic::Basic;
};

class Combo final : public Basic<native::ComboBoxWindow>, public ComboState {
public:
    using Basic::Basic;
    int AddItem(std::string_view bytes) override {
        items.emplace_back(bytes);
        return static_cast<int>(items.size()) - 1;
    }
    int Count() const override { return static_cast<int>(items.size()); }
    std::string Item(int index) const override {
        return index >= 0 && index < Count() ? items[static_cast<std::size_t>(index)] : "";
    }
    int Chosen() const override { return chosen; }
    // An index out of range, -1 included, clears the choice, and Item(-1) then makes the text
    // empty. chosen is set first because the text is read back through it.
    void Choose(int index) override {
        chosen = index >= 0 && index < Count() ? index : -1;
        text = Item(chosen);
    }
    // The style value has two bits, and both must be set for a list without a field. A style of
    // 0x0002 masks to 2, not 3, and so counts as editable; testing for non-zero would get that
    // wrong.
    bool IsEditable() const override { return (Params().style & kDropDownList) != kDropDownList; }
    // Without a field, the text is the chosen item's.
    void SetText(std::string_view bytes) override {
        if (IsEditable())
            text = bytes;
    }
};

// The control's text in UTF-16 with "\r\n" line breaks, as the Windows edit control keeps it.
class Edit final : public Basic<native::EditWindow>, public EditState {
public:
    using Basic::Basic;
    // The contents live in units, and the text field of TestWindow is not written; a test should
    // read an edit control through Text() or units. Both ends of the selection return to the
    // start, as old positions could lie past the new end.
    void SetText(std::string_view bytes) override {
        units = cp932::WithCrLf(cp932::Decode(cp932::UpToZero(bytes)));
        anchor = caret = 0;
    }
    std::string Text() const override { return cp932::Encode(units); }

    std::u16string_view LineBreak() const override { return u"\r\n"; }
    std::size_t Size() const override { return units.size(); }
    std::u16string Contents() const override { return units; }
    std::u16string Slice(std::size_t from, std::size_t to) const override {
        from = std::min(from, units.size());
        // Taking the smaller of from and to keeps the unsigned length from wrapping when the range
        // is reversed. With five units, Slice(4, 2) gives 2 - 2 = 0, an empty text, and Slice(1,
        // 9) gives 5 - 1 = 4 units.
        return units.substr(from, std::min(to, units.size()) - std::min(from, to));
    }
    char16_t UnitAt(std::size_t position) const override {
        // A position at or past the end reads as zero, so a caller may look one unit beyond the
        // text.
        return position < units.size() ? units[position] : u'\0';
    }
    std::size_t NextCharacter(std::size_t position) const override {
        return cp932::NextCharacterEnd(units, position);
    }
    std::size_t Anchor() const override { return anchor; }
    std::size_t Caret() const override { return caret; }
    // Each end is limited to the text by itself and the two are not sorted, so a backward
    // selection stays backward: with five units, Select(9, 2) gives anchor 5 and caret 2.
    void Select(std::size_t a, std::size_t c) override {
        anchor = std::min(a, units.size());
        caret = std::min(c, units.size());
    }
    void Replace(std::size_t from, std::size_t to, std::u16string_view with) override {
        from = std::min(from, units.size());
        // from is limited first because clamp needs its lower bound no greater than its upper. A
        // to before from becomes from, which makes the call a plain insertion.
        to = std::clamp(to, from, units.size());
        const std::u16string in = cp932::WithCrLf(with);
        units.replace(from, to - from, in);
        // The caret goes after the text as inserted, so the length counted is that of in, with its
        // line breaks converted, and not that of with.
        anchor = caret = from + in.size();
    }
    // Unlike SetText this sets the wrap mode too, and can turn it off; SetWrapAnywhere can just
    // turn it on.
    void SetWholeText(std::u16string_view whole, bool anywhere) override {
        units = cp932::WithCrLf(whole);
        anchor = caret = 0;
        wrapAnywhere = anywhere;
    }
    void SetWrapAnywhere() override { wrapAnywhere = true; }
    void ShowCaret() override {}
    void SetTabStops(std::span<const int> stops) override {
        tabStops.assign(stops.begin(), stops.end());
    }
    void RequestContextMenu() override { ++contextMenusAsked; }
};

// Docking is recorded but moves nothing: the bar's rectangle stays as it was, and no bar here
// reports that it floats.
template <class Interface> class Bar : public Basic<Interface>, public BarState {
public:
    using Basic<Interface>::Basic;
    void SetDockable(std::uint32_t edges) override { dockable = edges; }
    void Dock(std::uint32_t edge) override { dockedAt = edge; }
    bool IsFloating() const override { return false; }
};

class Frame final : public Basic<native::FrameWindow>, public FrameState {
public:
    using Basic::Basic;
    void SetMenu(std::span<const native::MenuItem> bar) override {
        menu.assign(bar.begin(), bar.end());
    }
    void SetIcon(std::span<const std::uint8_t> group) override {
        icon.assign(group.begin(), group.end());
    }
    // The title is kept and the two further arguments are dropped, so a test sees the full title
    // whatever the file.
    void SetTitleWithFile(std::string_view bytes, std::string_view, std::string_view) override {
        text = bytes;
    }
    // The address is kept without ownership, and nothing here clears it when the view is
    // destroyed.
    void SetClient(native::Window& view) override { client = &view; }
    void Activate() override {
        shown = true;
        ++activated;
    }
};

// Buttons of the image's size and 7 pixels each way, separators 6 wide, from the bar's left.
class ToolBar final : public Bar<native::ToolBarWindow>, public ToolBarState {
public:
    using Bar::Bar;
    bool Load(std::span<const std::uint8_t>, int width, int height,
              std::span<const native::ToolButton> list, bool isFlat, bool tips,
              bool prompts) override {
        buttons.assign(list.begin(), list.end());
        // states runs parallel to buttons, one entry for each, separators too. SetButtonState
        // checks its index against buttons alone and relies on the equal length.
        states.assign(buttons.size(), native::CommandState{true, false, false});
        imageWidth = width;
        imageHeight = height;
        flat = isFlat;
        showTips = tips;
        showPrompts = prompts;
        return true;
    }
    native::Rect ItemRect(int index) const override {
        if (index < 0 || static_cast<std::size_t>(index) >= buttons.size())
            return {};
        int left = 0;
        // Items stand side by side, so the left edge is the sum of the widths before it. With
        // images 16 by 15 and a button, a separator and a button, item 2 starts at 23 + 6 = 29 and
        // ends at 52, with its bottom at 22.
        for (int i = 0; i < index; ++i)
            left += WidthOf(i);
        return {left, 0, left + WidthOf(index), imageHeight + 7};
    }
    // A separator, told by id 0, keeps the state Load gave it, and an index out of range is
    // ignored.
    void SetButtonState(int index, const native::CommandState& state) override {
        if (index >= 0 && static_cast<std::size_t>(index) < buttons.size() &&
            buttons[static_cast<std::size_t>(index)].id != 0)
            states[static_cast<std::size_t>(index)] = state;
    }

private:
    int WidthOf(int i) const {
        return buttons[static_cast<std::size_t>(i)].id == 0 ? 6 : imageWidth + 7;
    }
};

class StatusBar final : public Bar<native::StatusBarWindow>, public StatusBarState {
public:
    using Bar::Bar;
    void SetPanes(std::span<const native::StatusPane> list) override {
        panes.assign(list.begin(), list.end());
    }
    void SetPaneText(int index, std::string_view bytes) override {
        if (index >= 0 && static_cast<std::size_t>(index) < panes.size())
            panes[static_cast<std::size_t>(index)].text = bytes;
    }
    // No timer runs: the duration is stored for a test to read, and the message stays until a call
    // with empty bytes takes it away.
    void ShowMessage(std::string_view bytes, std::string_view path, int milliseconds) override {
        message = bytes;
        messagePath = path;
        messageMilliseconds = milliseconds;
    }
    bool ShowsMessage() const override { return !message.empty(); }
};

class DialogBar final : public Bar<native::DialogBarWindow> {
public:
    using Bar::Bar;
    // The top left corner stays and no border is added, so the client size is also the window's
    // size.
    void SetClientSize(int width, int height) override {
        rect.right = rect.left + width;
        rect.bottom = rect.top + height;
    }
};

// RunModal runs a loop of its own until End; the window it is over takes no input meanwhile.
class Dialog final : public Basic<native::DialogWindow>, public DialogState {
public:
    using Basic::Basic;
    void SetClientSize(int width, int height) override {
        clientWidth = width;
        clientHeight = height;
        rect.right = rect.left + width;
        rect.bottom = rect.top + height;
    }
    void RunModal() override {
        Desktop& desktop = TheDesktop();
        TestWindow* over = TestWindow::Of(Params().owner);
        // The dialog is centred over its owner, or on the screen when it has none: 300 by 200 over
        // an owner 800 by 600 at 0, 0 is placed at 250, 200.
        const native::Rect around =
            over ? over->ScreenRectOf()
                 : native::Rect{0, 0, desktop.screen.width, desktop.screen.height};
        const int w = rect.Width(), h = rect.Height();
        rect.left = around.left + (around.Width() - w) / 2;
        rect.top = around.top + (around.Height() - h) / 2;
        rect.right = rect.left + w;
        rect.bottom = rect.top + h;
        shown = true;
        // The former state is kept so that an owner already disabled, as by another modal dialog,
        // is not enabled when this one closes.
        const bool overEnabled = over && over->enabled;
        if (over)
            over->enabled = false;
        modal = true;
        // End may have come before the loop began; it had no loop to stop then, so the loop must
        // not be entered.
        if (!ended) {
            // Taken before RunLoop, the size is the index the next entry added to loops will have.
            // End clears that very entry, so a dialog opened over another stops its own loop and
            // not the outer one.
            m_loop = desktop.loops.size();
            native::RunLoop();
        }
        modal = false;
        // RunLoop may have ended with the owner gone (a quit); it is looked up again.
        if (over && std::ranges::find(TheDesktop().windows, over) != TheDesktop().windows.end())
            over->enabled = overEnabled;
        shown = false;
    }
    void End() override {
        ended = true;
        Desktop& desktop = TheDesktop();
        // Outside RunModal there is no loop to stop and m_loop may be stale, so only ended is set.
        // The bound check covers a list that does not reach that index.
        if (modal && m_loop < desktop.loops.size())
            desktop.loops[m_loop] = false;
    }

private:
    std::size_t m_loop = 0;
};

} // namespace

} // namespace platform::testseam

namespace platform::native {

using testseam::TestWindow;

// The caller owns the result, while the parent keeps a plain pointer to it. A null parent makes a
// top-level window. The switch has no default, which lets a compiler warn of a kind left out; a
// value outside the enumeration gives null.
std::unique_ptr<Window> MakeWindow(WindowOwner& owner, const CreateParams& params, Window* parent) {
    TestWindow* up = TestWindow::Of(parent);
    switch (params.kind) {
    case WindowKind::Generic:
        return std::make_unique<testseam::Generic>(owner, params, up);
    case WindowKind::Frame:
        return std::make_unique<testseam::Frame>(owner, params, up);
    case WindowKind::ToolBar:
        return std::make_unique<testseam::ToolBar>(owner, params, up);
    case WindowKind::StatusBar:
        return std::make_unique<testseam::StatusBar>(owner, params, up);
    case WindowKind::DialogBar:
        return std::make_unique<testseam::DialogBar>(owner, params, up);
    case WindowKind::Dialog:
        return std::make_unique<testseam::Dialog>(owner, params, up);
    case WindowKind::Static:
        return std::make_unique<testseam::Static>(owner, params, up);
    case WindowKind::Button:
        return std::make_unique<testseam::Button>(owner, params, up);
    case WindowKind::ComboBox:
        return std::make_unique<testseam::Combo>(owner, params, up);
    case WindowKind::Edit:
        return std::make_unique<testseam::Edit>(owner, params, up);
    }
    return nullptr;
}

// A font's base units as the Windows dialog font has them at 96 dots per inch.
BaseUnits UseDialogFont(Window& container, const std::optional<DialogFont>& font) {
    // An empty face means the call was made without a font; no value at all means it was not made
    // for this window.
    if (TestWindow* w = TestWindow::Of(&container))
        w->fontFace = font ? std::string(font->face) : std::string();
    // The units are the same for every font, so sizes worked out from them do not depend on it. By
    // the Windows rule of a quarter of the width, 100 horizontal dialog units are 100 * 6 / 4 =
    // 150 pixels.
    return {6, 13};
}

// The number advances just for windows of this realisation, so a null entry leaves no gap: a
// control, null and a second control get 0 and 1. Controls not listed keep the number they had, -1
// at first.
void OrderControls(std::span<Window* const> controls) {
    int order = 0;
    for (Window* control : controls)
        if (TestWindow* w = TestWindow::Of(control))
            w->order = order++;
}

} // namespace platform::native
