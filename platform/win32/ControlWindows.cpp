// The controls of the Windows realisation: the system's STATIC, BUTTON, COMBOBOX and a Unicode
// EDIT, subclassed, so that what a person does reaches the layer first and the layer's changes
// of the text are the only ones.

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/native/Controls.h"
#include "platform/text/Cp932.h"
#include "platform/text/TextUnits.h"
#include "platform/win32/NativeWindow.h"

namespace win32 {

namespace platn = platform::native;

namespace {

// wchar_t is 16 bits here, so the units go over one for one, surrogate halves included.
std::wstring ToWide(std::u16string_view text) {
    return {text.begin(), text.end()};
}

// Owns the icon it shows: STM_SETICON leaves the handle's destruction to whoever made it, so the
// last one is kept in m_icon and destroyed on replacement or at the end.
class StaticControl final : public Native<platn::StaticWindow> {
public:
    using Native::Native;
    ~StaticControl() override {
        if (m_icon)
            DestroyIcon(m_icon);
    }

    void SetIcon(std::span<const std::uint8_t> iconGroup) override {
        RECT r{};
        GetClientRect(Handle(), &r);
        // A side the client area does not have yet (0) becomes 32, so an icon of no size is never
        // asked for.
        HICON icon = IconFromGroup(iconGroup.data(), iconGroup.size(), r.right ? r.right : 32,
                                   r.bottom ? r.bottom : 32);
        // Data that yields no icon leaves the present one shown.
        if (!icon)
            return;
        // The new icon goes in before the old one is destroyed, so the control never holds a dead
        // handle.
        CallDefault(STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
        if (m_icon)
            DestroyIcon(m_icon);
        m_icon = icon;
    }

private:
    HICON m_icon = nullptr;
};

// Of the button's notifications only the click goes on to the owner; the others, such as focus
// changes, end here.
class ButtonControl final : public Native<platn::Window> {
public:
    using Native::Native;
    void Notified(std::uint32_t, std::uint32_t code) override {
        if (code == BN_CLICKED)
            Owner().Notify(code);
    }
};

class ComboBoxControl final : public Native<platn::ComboBoxWindow> {
public:
    using Native::Native;

    // Gives the new item's index, or a negative value when the list refuses it. In a sorted list
    // the index need not be the last one.
    int AddItem(std::string_view bytes) override {
        return static_cast<int>(
            CallDefault(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideOf(bytes).c_str())));
    }
    int Count() const override {
        return static_cast<int>(::SendMessageW(Handle(), CB_GETCOUNT, 0, 0));
    }
    // An index outside the list, -1 included, gives an empty string. The length the system tells
    // leaves out the closing zero that it writes all the same: "abc" is 3, so the buffer is 4 and
    // is cut back to 3.
    std::string Item(int index) const override {
        const LRESULT length = ::SendMessageW(Handle(), CB_GETLBTEXTLEN, index, 0);
        if (length == CB_ERR)
            return {};
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        ::SendMessageW(Handle(), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(length));
        return BytesOf(text);
    }
    int Chosen() const override {
        return static_cast<int>(::SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
    }
    // CB_SETCURSEL raises no CBN_SELCHANGE, so m_told is set here; it is read back because an
    // index outside the list leaves nothing chosen (-1).
    void Choose(int index) override {
        CallDefault(CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        m_told = Chosen();
    }
    // The two lowest style bits are one number, not two flags: simple is 1, drop-down 2, drop-down
    // list 3. Only the last has no field to type in.
    bool IsEditable() const override {
        return (GetWindowLongW(Handle(), GWL_STYLE) & 3) != CBS_DROPDOWNLIST;
    }
    // Without a field, the chosen item's, already during the pick's notification.
    std::string Text() const override {
        return IsEditable() ? TextBytes() : (Chosen() < 0 ? std::string() : Item(Chosen()));
    }

    void Notified(std::uint32_t, std::uint32_t code) override {
        // Wine tells a pick by the keys in the open list only as its end (CBN_SELENDOK): that is
        // the pick, unless CBN_SELCHANGE told it already.
        if (code != CBN_SELCHANGE && !(code == CBN_SELENDOK && Chosen() != m_told))
            return;
        // Set before the owner hears of it. With m_told 0 and item 2 picked, a CBN_SELENDOK is
        // passed on and sets 2; another one for item 2 then finds nothing new and is dropped.
        m_told = Chosen();
        // The field shows the pick only after the notification; the layer reads it during it.
        if (IsEditable())
            CallDefault(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(WideOf(Item(Chosen())).c_str()));
        // The owner gets this one code whichever of the two told the pick.
        Owner().Notify(CBN_SELCHANGE);
    }

private:
    // The item the layer last heard of, or chose itself.
    int m_told = -1;
};

// Lines wrap at the edge wherever it falls, not after their last white space.
int CALLBACK BreakAnywhere(LPWSTR, int current, int, int action) {
    // No character counts as a delimiter, and asked where to break, it answers with the very
    // position it was given.
    return action == WB_ISDELIMITER ? FALSE : current;
}

// Keeps m_text equal to the EDIT's text, and answers questions about the text from it. The layer's
// changes come through SetText, Replace and SetWholeText under a Changing guard; the system's own
// come through Notified, which reads the text again and tells the owner; requests sent from
// outside are turned to the owner in Proc. Positions are UTF-16 units, so a CR LF counts as two.
class EditControl final : public Native<platn::EditWindow> {
public:
    EditControl(platn::WindowOwner& owner, const platn::CreateParams& params)
        : Native(owner, params) {}

    // Needs the window, so it runs after Create and not in the constructor. A limit of 0 asks the
    // EDIT for the largest it allows.
    void Created() {
        CallDefault(EM_SETLIMITTEXT, 0, 0);
        m_text = ReadText();
    }

    // A window text set by the layer is its change: the text kept beside the EDIT follows, and
    // nothing is reported back.
    void SetText(std::string_view bytes) override {
        const std::wstring wide = ToWide(cp932::WithCrLf(cp932::Decode(cp932::UpToZero(bytes))));
        {
            // The EDIT may send EN_CHANGE while it handles WM_SETTEXT; under the guard Notified
            // passes over it.
            const Changing changing(*this);
            CallDefault(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
        }
        // Read back rather than copied from what was sent, so m_text is what the control really
        // took.
        m_text = ReadText();
    }
    std::string Text() const override {
        return BytesOf(std::wstring(m_text.begin(), m_text.end()));
    }

    std::u16string_view LineBreak() const override { return u"\r\n"; }
    std::size_t Size() const override { return m_text.size(); }
    std::u16string Contents() const override { return m_text; }
    // Ends past the text are cut to it and a reversed range is empty. With 5 units, 3 to 9 gives 5
    // - 3 = 2 units, and 3 to 1 gives 1 - 1 = 0.
    std::u16string Slice(std::size_t from, std::size_t to) const override {
        from = std::min(from, m_text.size());
        return m_text.substr(from, std::min(to, m_text.size()) - std::min(from, to));
    }
    char16_t UnitAt(std::size_t position) const override {
        return position < m_text.size() ? m_text[position] : u'\0';
    }
    std::size_t NextCharacter(std::size_t position) const override {
        return cp932::NextCharacterEnd(m_text, position);
    }

    std::size_t Anchor() const override { return Selection().first; }
    std::size_t Caret() const override { return Selection().second; }
    // EM_SETSEL takes the ends in either order and puts the caret at the second: anchor 5 and
    // caret 2 select backwards.
    void Select(std::size_t anchor, std::size_t caret) override {
        CallDefault(EM_SETSEL, anchor, static_cast<LPARAM>(caret));
    }
    // The range counts units of the present text. What goes in may be longer than the given text
    // once its line breaks are CR LF, so a caller must not work out the new end from text.size().
    void Replace(std::size_t from, std::size_t to, std::u16string_view text) override {
        from = std::min(from, m_text.size());
        to = std::clamp(to, from, m_text.size());
        const std::u16string units = cp932::WithCrLf(text);
        const std::wstring wide = ToWide(units);
        {
            const Changing changing(*this);
            CallDefault(EM_SETSEL, from, static_cast<LPARAM>(to));
            CallDefault(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wide.c_str()));
        }
        // The same range and units as the EDIT was given, which keeps the two equal without
        // reading the whole text again.
        m_text.replace(from, to - from, units);
        CallDefault(EM_SCROLLCARET, 0, 0);
    }
    void SetWholeText(std::u16string_view text, bool wrapAnywhere) override {
        const std::wstring wide = ToWide(cp932::WithCrLf(text));
        {
            const Changing changing(*this);
            // Set before the text, so that the new text is laid out by the right rule; 0 brings
            // back the system's own word breaking.
            CallDefault(EM_SETWORDBREAKPROC, 0,
                        wrapAnywhere ? reinterpret_cast<LPARAM>(BreakAnywhere) : 0);
            CallDefault(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
            CallDefault(EM_SETSEL, 0, 0);
        }
        m_text = ReadText();
        CallDefault(EM_SCROLLCARET, 0, 0);
    }
    void SetWrapAnywhere() override {
        CallDefault(EM_SETWORDBREAKPROC, 0, reinterpret_cast<LPARAM>(BreakAnywhere));
        InvalidateRect(Handle(), nullptr, TRUE);
    }
    void ShowCaret() override { CallDefault(EM_SCROLLCARET, 0, 0); }
    // The stops are in dialog units, not pixels. The EDIT does not redraw for them by itself,
    // hence the invalidation.
    void SetTabStops(std::span<const int> stops) override {
        CallDefault(EM_SETTABSTOPS, stops.size(), reinterpret_cast<LPARAM>(stops.data()));
        InvalidateRect(Handle(), nullptr, TRUE);
    }
    // Posted, so the menu opens only after the present message is done. The position -1 is what
    // the keyboard's menu key sends, and puts the menu at the caret.
    void RequestContextMenu() override {
        PostMessageW(Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Handle()), -1);
    }

    // Messages to the window arrive here. This class's own changes use CallDefault instead; sent
    // to the window, they would come back to the owner as new requests.
    LRESULT Proc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_CUT:
        case WM_COPY:
        case WM_PASTE:
        case WM_CLEAR:
        case WM_UNDO:
        case EM_UNDO:
            // Another program's or an assistive client's request: the layer's to carry out.
            return Owner().Send(message, wParam, lParam);
        case WM_SETTEXT: {
            const std::string bytes =
                lParam ? BytesOf(reinterpret_cast<const wchar_t*>(lParam)) : std::string();
            // The owner gets a pointer to a view of bytes, not the wide string that came in. Both
            // live only until Send returns, so it must not keep them.
            const std::string_view view(bytes);
            return Owner().Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(&view));
        }
        case EM_REPLACESEL: {
            const std::string bytes =
                lParam ? BytesOf(reinterpret_cast<const wchar_t*>(lParam)) : std::string();
            const std::string_view view(bytes);
            return Owner().Send(EM_REPLACESEL, wParam, reinterpret_cast<LPARAM>(&view));
        }
        case WM_CONTEXTMENU:
            // Not passed on, or the EDIT would open its own menu as well.
            ShowContextMenu(lParam);
            return 0;
        default:
            return NativeBase::Proc(message, wParam, lParam);
        }
    }

    void Notified(std::uint32_t, std::uint32_t code) override {
        // Only a change the layer did not make: the system's own handling of a key.
        if (code == EN_CHANGE && !m_changing) {
            // Read before the owner is told, so that what it asks for during ContentsChanged is
            // already the new text.
            m_text = ReadText();
            Owner().ContentsChanged();
        }
    }

private:
    // Marks a change as the layer's while it lives. It puts back the former value instead of
    // false, so a guard inside another does not end the outer one early.
    class Changing {
    public:
        explicit Changing(EditControl& edit) : m_edit(edit), m_outer(edit.m_changing) {
            m_edit.m_changing = true;
        }
        ~Changing() { m_edit.m_changing = m_outer; }
        Changing(const Changing&) = delete;
        Changing& operator=(const Changing&) = delete;

    private:
        EditControl& m_edit;
        bool m_outer;
    };

    // The length told beforehand may be more than the text has, so it only sizes the buffer, with
    // one more for the closing zero; the count WM_GETTEXT returns decides the final size.
    std::u16string ReadText() const {
        const int length = GetWindowTextLengthW(Handle());
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        text.resize(
            static_cast<std::size_t>(CallWindowText(text.data(), static_cast<int>(text.size()))));
        return {text.begin(), text.end()};
    }
    int CallWindowText(wchar_t* buffer, int size) const {
        return static_cast<int>(const_cast<EditControl*>(this)->CallDefault(
            WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
    }

    // The selection as anchor and caret: the system tells its ends, the caret's place which
    // end the caret is at.
    std::pair<std::size_t, std::size_t> Selection() const {
        // Fetched through pointers, because the message's return value has only 16 bits for each
        // end.
        DWORD start = 0;
        DWORD end = 0;
        ::SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
        // Without a selection both ends are the same, and without the focus the system's caret is
        // not this control's; the selection then counts as made forwards.
        if (start == end || GetFocus() != Handle())
            return {start, end};
        POINT caret{};
        GetCaretPos(&caret);
        const LRESULT at =
            ::SendMessageW(Handle(), EM_POSFROMCHAR, start, 0); // where start is drawn
        // Signed, as a place scrolled out to the left or above is negative: 0xFFF6 is -10.
        const POINT startAt{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
        // A caret drawn at the start means a selection made backwards: ends 2 and 5 give anchor 5
        // and caret 2.
        if (at != -1 && caret.x == startAt.x && caret.y == startAt.y)
            return {end, start};
        return {start, end};
    }

    void ShowContextMenu(LPARAM at) {
        // Signed again: a monitor left of the main one has negative screen coordinates.
        POINT where{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
        // From the keyboard there is no pointer position. The caret's place is in client
        // coordinates, while the menu wants the screen's.
        if (at == -1) {
            const LRESULT pos = ::SendMessageW(Handle(), EM_POSFROMCHAR, Caret(), 0);
            where = {static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
            ClientToScreen(Handle(), &where);
        }
        const std::vector<platn::ContextMenuItem> items = Owner().ContextMenu();
        if (items.empty())
            return;
        HMENU menu = CreatePopupMenu();
        // Commands are numbered from 1, since TrackPopupMenu returns 0 when nothing is chosen.
        // Separators use up a number too, so command 3 is items[2].
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].text.empty())
                AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            else
                AppendMenuW(menu, MF_STRING | (items[i].enabled ? 0 : MF_GRAYED), i + 1,
                            WideOf(items[i].text).c_str());
        }
        // Messages go on being handled while the menu is open, and one may destroy this control.
        // The handle is therefore kept in a local, and the object is used afterwards only if the
        // handle still leads to it.
        HWND hwnd = Handle();
        const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, where.x, where.y,
                                          0, hwnd, nullptr);
        DestroyMenu(menu);
        if (chosen > 0 && FromHandle(hwnd) == this)
            Owner().Send(items[chosen - 1].message, 0, items[chosen - 1].lParam);
    }

    std::u16string m_text; // the EDIT's text, as every change leaves it
    bool m_changing = false;
};

} // namespace

namespace {

// Makes the object first, then its window. If the window fails, the object goes with the pointer
// and the caller gets null.
template <class Control>
std::unique_ptr<platn::Window> MakeOf(platn::WindowOwner& owner, const platn::CreateParams& params,
                                      NativeBase* parent, const wchar_t* className) {
    auto control = std::make_unique<Control>(owner, params);
    if (!control->Create(className, params, parent))
        return nullptr;
    return control;
}

} // namespace

// A kind not listed gives null, just as a window that could not be made does.
std::unique_ptr<platn::Window> MakeControl(platn::WindowOwner& owner,
                                           const platn::CreateParams& params, NativeBase* parent) {
    switch (params.kind) {
    case platn::WindowKind::Static:
        return MakeOf<StaticControl>(owner, params, parent, L"STATIC");
    case platn::WindowKind::Button:
        return MakeOf<ButtonControl>(owner, params, parent, L"BUTTON");
    case platn::WindowKind::ComboBox:
        return MakeOf<ComboBoxControl>(owner, params, parent, L"COMBOBOX");
    case platn::WindowKind::Edit: {
        // The system's control refuses what would not fit its window without scrolling; the
        // layer's limit is the only one.
        platn::CreateParams edit = params;
        // The added scroll style goes by the kind of EDIT: vertical for many lines, horizontal for
        // one. ES_NOHIDESEL keeps the selection visible while the focus is elsewhere.
        edit.style |= ES_NOHIDESEL | (edit.style & ES_MULTILINE ? ES_AUTOVSCROLL : ES_AUTOHSCROLL);
        auto control = MakeOf<EditControl>(owner, edit, parent, L"EDIT");
        if (control)
            static_cast<EditControl&>(*control).Created();
        return control;
    }
    default:
        return nullptr;
    }
}

} // namespace win32
