// The edit control on a Unicode EDIT: the text in code page 932 terms, kept beside the system's
// UTF-16 copy, every change made here and nowhere else.

#include "platform/win32/Cp932Edit.h"

#include <windows.h>

#include <imm.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/text/Cp932.h"
#include "platform/text/TextUnits.h"

namespace win32 {
namespace {

constexpr std::size_t kNoLimit = 0xFFFFFFFF;
constexpr wchar_t kHostClass[] = L"ranvel.Cp932EditHost";

constexpr bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The system's control holds the text as Decode gives it, with each line break as CR LF.
std::u16string ToEditForm(std::u16string_view decoded) {
    std::u16string s;
    s.reserve(decoded.size() + decoded.size() / 8);
    for (const char16_t c : decoded) {
        if (c == u'\n')
            s += u"\r\n";
        else
            s += c;
    }
    return s;
}

std::u16string ToDecodedForm(std::u16string_view edit) {
    std::u16string s;
    s.reserve(edit.size());
    for (std::size_t i = 0; i < edit.size(); ++i) {
        if (edit[i] == u'\r' && i + 1 < edit.size() && edit[i + 1] == u'\n')
            ++i;
        s += edit[i] == u'\r' ? u'\n' : edit[i];
    }
    return s;
}

// The bytes of a piece of the text that begins and ends between characters.
std::size_t BytesOf(std::u16string_view edit) {
    std::size_t n = 0;
    for (;;) {
        const std::size_t at = edit.find(u"\r\n");
        if (at == std::u16string_view::npos)
            return n + cp932::EncodedLength(edit);
        n += cp932::EncodedLength(edit.substr(0, at)) + 2;
        edit.remove_prefix(at + 2);
    }
}

std::wstring Wide(std::u16string_view s) {
    return std::wstring(s.begin(), s.end());
}

// Another program may hold the clipboard for a moment.
bool OpenTheClipboard(HWND owner) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (OpenClipboard(owner))
            return true;
        Sleep(10);
    }
    return false;
}

std::u16string FromWide(const wchar_t* s) {
    std::u16string text;
    if (s)
        for (; *s; ++s)
            text += static_cast<char16_t>(*s);
    return text;
}

} // namespace

class Cp932Edit::Impl {
public:
    Impl(EditOwner& owner, std::uint32_t id) : m_owner(owner), m_id(id) {}
    ~Impl();
    bool Make(const EditPlacement& p);

    HWND Host() const { return m_host; }
    HWND Edit() const { return m_edit; }
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);
    std::string Text() const { return cp932::Encode(ToDecodedForm(m_text)); }
    void SetText(std::string_view bytes);
    std::size_t ByteLength() const { return m_bytes; }

private:
    static LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static bool RegisterHost();

    // Around an edit: the notifications go out once the outermost one is done.
    class Scope {
    public:
        explicit Scope(Impl& impl) : m_impl(impl) { ++m_impl.m_depth; }
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Impl& m_impl;
    };

    enum class Kind { Typing, DeletingBack, DeletingForward, Other };
    // What the next undo puts back: the text at position is now inserted, and was removed
    // (both as the system's control holds them).
    struct UndoRecord {
        std::size_t position = 0;
        std::u16string inserted;
        std::u16string removed;
        bool growing = false; // typing or deleting at its end joins it
    };

    LRESULT FromSystem(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Native(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return CallWindowProcW(m_original, m_edit, message, wParam, lParam);
    }
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    // One UTF-16 unit of WM_CHAR or WM_IME_CHAR: a character to the owner, or half of one.
    void Unit(char16_t unit, LPARAM flags);
    // False when the owner destroyed the control on the way.
    bool SendChar(std::uint32_t code, bool replaced, LPARAM flags);
    void Notify(UINT code);
    void PlaceComposition() const;

    // The selection, in units of the system's control, moved off the middle of a character.
    std::pair<std::size_t, std::size_t> Selection() const;
    std::size_t Snap(std::size_t position) const;
    std::size_t PositionAtByte(std::size_t offset) const;
    void Replace(std::size_t from, std::size_t to, const std::u16string& inserted);
    void Record(std::size_t position, std::u16string removed, std::u16string inserted, Kind kind,
                bool selected);
    std::optional<std::size_t> ReplaceSelection(std::u16string_view decoded, Kind kind);
    void Char(std::uint32_t code, LPARAM flags);
    void Backspace();
    void DeleteForward();
    void Delete(std::size_t from, std::size_t to, Kind kind, bool selected);
    bool Undo();
    void Copy() const;
    void Paste();
    void ChangedBehindTheBack();
    void Resync();

    EditOwner& m_owner;
    std::uint32_t m_id;
    HWND m_host = nullptr;
    HWND m_edit = nullptr;
    WNDPROC m_original = nullptr;
    HFONT m_font = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // The system's text, as it holds it, and its length in bytes.
    std::u16string m_text;
    std::size_t m_bytes = 0;
    std::size_t m_limit = 0x7FFF; // until EM_LIMITTEXT, as a new edit control of the system
    char16_t m_highSurrogate = 0; // the first half of a pair whose second is to come
    int m_depth = 0;
    bool m_changed = false;
    bool m_maxText = false;
    bool m_modified = false;
    std::optional<UndoRecord> m_undo;
};

// ---- the windows ----

bool Cp932Edit::Impl::RegisterHost() {
    static const bool registered = [] {
        WNDCLASSEXW c{};
        c.cbSize = sizeof c;
        c.lpfnWndProc = HostProc;
        c.hInstance = GetModuleHandleW(nullptr);
        c.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_IBEAM));
        c.lpszClassName = kHostClass;
        return RegisterClassExW(&c) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

bool Cp932Edit::Impl::Make(const EditPlacement& p) {
    if (!RegisterHost())
        return false;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const auto menuId = reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(p.id));
    m_host = CreateWindowExW(
        0, kHostClass, L"", WS_CHILD | WS_CLIPCHILDREN | (p.style & (WS_VISIBLE | WS_DISABLED)),
        p.x, p.y, p.width, p.height, reinterpret_cast<HWND>(p.parent), menuId, instance, this);
    if (!m_host)
        return false;
    m_edit = CreateWindowExW(p.exStyle, L"EDIT", L"",
                             (p.style & ~(WS_DISABLED | WS_POPUP)) | WS_CHILD | WS_VISIBLE, 0, 0,
                             p.width, p.height, m_host, menuId, instance, nullptr);
    if (!m_edit)
        return false;
    SetWindowLongPtrW(m_edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(m_edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc)));
    // The limit in bytes is kept here; the system's control takes whatever it is given.
    Native(EM_SETLIMITTEXT, 0);
    // A Japanese font whatever the system's code page: the text is Japanese.
    const HDC screen = GetDC(nullptr);
    LOGFONTW font{};
    font.lfHeight = -MulDiv(10, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    m_font = CreateFontIndirectW(&font);
    const HGDIOBJ shown = m_font ? m_font : GetStockObject(DEFAULT_GUI_FONT);
    Native(WM_SETFONT, reinterpret_cast<WPARAM>(shown), FALSE);
    return true;
}

Cp932Edit::Impl::~Impl() {
    *m_alive = false;
    if (m_edit) {
        SetWindowLongPtrW(m_edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_original));
        SetWindowLongPtrW(m_edit, GWLP_USERDATA, 0);
    }
    if (m_host) {
        SetWindowLongPtrW(m_host, GWLP_USERDATA, 0);
        DestroyWindow(m_host);
    }
    if (m_font)
        DeleteObject(m_font);
}

LRESULT CALLBACK Cp932Edit::Impl::HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* impl = reinterpret_cast<Impl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (impl && message == WM_NCDESTROY) {
        impl->m_host = nullptr;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    }
    if (!impl || !impl->m_edit)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_SIZE:
        MoveWindow(impl->m_edit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_SETFOCUS:
        SetFocus(impl->m_edit);
        return 0;
    case WM_COMMAND:
        // The system's control reports its own edits here, which the owner hears of from us;
        // one not made by us is taken as it is.
        if (reinterpret_cast<HWND>(lParam) == impl->m_edit && HIWORD(wParam) == EN_CHANGE &&
            impl->m_depth == 0)
            impl->ChangedBehindTheBack();
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        // The colours are the parent's to give.
        return SendMessageW(GetParent(hwnd), message, wParam, lParam);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK Cp932Edit::Impl::EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* impl = reinterpret_cast<Impl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!impl)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return impl->FromSystem(message, wParam, lParam);
}

LRESULT Cp932Edit::Impl::FromSystem(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CHAR:
    case WM_IME_CHAR:
        Unit(static_cast<char16_t>(wParam), lParam);
        return 0;
    case WM_UNICHAR: {
        if (wParam == UNICODE_NOCHAR)
            return TRUE;
        const auto c = static_cast<char32_t>(wParam);
        const std::uint32_t code = cp932::CharCode(c);
        SendChar(code, code == '?' && c != U'?', lParam);
        return FALSE;
    }
    case WM_SYSCHAR:
        // The system's control would undo on Alt+Backspace; the menu's keys stay.
        return DefWindowProcW(m_edit, message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case WM_CONTEXTMENU:
        return m_owner.Send(message, wParam, lParam);
    case EM_REPLACESEL:
    case WM_SETTEXT: {
        // Another program's or an assistive client's text, in the owner's terms.
        const std::string bytes = cp932::Encode(FromWide(reinterpret_cast<const wchar_t*>(lParam)));
        const std::string_view view = bytes;
        const WPARAM canUndo = message == EM_REPLACESEL ? wParam : 0;
        m_owner.Send(message, canUndo, reinterpret_cast<LPARAM>(&view));
        return message == WM_SETTEXT ? TRUE : 0;
    }
    case WM_IME_STARTCOMPOSITION:
        PlaceComposition();
        return DefWindowProcW(m_edit, message, wParam, lParam);
    case WM_IME_SETCONTEXT:
    case WM_IME_COMPOSITION:
    case WM_IME_ENDCOMPOSITION:
        // The system's composition window shows what is being composed; the commit comes back as
        // WM_IME_CHAR, a character at a time, instead of into the text behind the owner's back.
        return DefWindowProcW(m_edit, message, wParam, lParam);
    case WM_NCDESTROY: {
        const WNDPROC original = m_original;
        const HWND edit = m_edit;
        SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        SetWindowLongPtrW(edit, GWLP_USERDATA, 0);
        m_edit = nullptr;
        return CallWindowProcW(original, edit, message, wParam, lParam);
    }
    default:
        return Native(message, wParam, lParam);
    }
}

void Cp932Edit::Impl::Unit(char16_t unit, LPARAM flags) {
    if (const char16_t high = std::exchange(m_highSurrogate, 0)) {
        if (IsLowSurrogate(unit)) {
            const char16_t pair[] = {high, unit};
            const std::uint32_t code = cp932::CharCode(std::u16string_view(pair, 2));
            SendChar(code, code == '?', flags);
            return;
        }
        // A half without its other half is no character.
        if (!SendChar('?', true, flags))
            return;
    }
    if (IsHighSurrogate(unit)) {
        m_highSurrogate = unit;
        return;
    }
    const std::uint32_t code = unit < 0x80 ? unit : cp932::CharCode(std::u16string_view(&unit, 1));
    SendChar(code, code == '?' && unit != u'?', flags);
}

bool Cp932Edit::Impl::SendChar(std::uint32_t code, bool replaced, LPARAM flags) {
    const std::shared_ptr<bool> alive = m_alive;
    m_owner.Send(WM_CHAR, code,
                 (flags & ~kReplacedCharacter) | (replaced ? kReplacedCharacter : 0));
    return *alive;
}

void Cp932Edit::Impl::PlaceComposition() const {
    // Where the characters will go: at the caret.
    if (const HIMC context = ImmGetContext(m_edit)) {
        COMPOSITIONFORM form{};
        form.dwStyle = CFS_POINT;
        GetCaretPos(&form.ptCurrentPos);
        ImmSetCompositionWindow(context, &form);
        ImmReleaseContext(m_edit, context);
    }
}

void Cp932Edit::Impl::Notify(UINT code) {
    m_owner.Send(WM_COMMAND, MAKEWPARAM(m_id, code), reinterpret_cast<LPARAM>(m_host));
}

Cp932Edit::Impl::Scope::~Scope() {
    if (--m_impl.m_depth != 0)
        return;
    const std::shared_ptr<bool> alive = m_impl.m_alive;
    if (std::exchange(m_impl.m_maxText, false))
        m_impl.Notify(EN_MAXTEXT);
    if (*alive && std::exchange(m_impl.m_changed, false)) {
        m_impl.Notify(EN_UPDATE);
        if (*alive)
            m_impl.Notify(EN_CHANGE);
    }
}

void Cp932Edit::Impl::ChangedBehindTheBack() {
    // Nothing should change the text but this control; should anything do so, the text is
    // taken as the system holds it, nothing of it can be undone, and the owner hears of it.
    Scope scope(*this);
    Resync();
    m_changed = m_modified = true;
}

void Cp932Edit::Impl::Resync() {
    const auto units = static_cast<std::size_t>(Native(WM_GETTEXTLENGTH));
    std::wstring text(units + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        Native(WM_GETTEXT, units + 1, reinterpret_cast<LPARAM>(text.data()))));
    m_text.assign(text.begin(), text.end());
    m_bytes = BytesOf(m_text);
    m_undo.reset();
}

// ---- the text ----

void Cp932Edit::Impl::SetText(std::string_view bytes) {
    // A multiline edit control reports no change for WM_SETTEXT: a new or loaded text must not
    // mark the document modified.
    const bool changedBefore = m_changed;
    ++m_depth;
    m_text = ToEditForm(cp932::Decode(cp932::UpToZero(bytes)));
    const std::wstring wide = Wide(m_text);
    Native(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    --m_depth;
    m_bytes = BytesOf(m_text);
    m_changed = changedBefore;
    m_modified = false;
    m_undo.reset();
    if (static_cast<std::size_t>(Native(WM_GETTEXTLENGTH)) != m_text.size())
        Resync();
}

std::size_t Cp932Edit::Impl::Snap(std::size_t p) const {
    const std::u16string& t = m_text;
    p = std::min(p, t.size());
    // Never between CR and LF, a character and its variation selector, or a pair's halves.
    while (p > 0 && p < t.size() &&
           ((t[p] == u'\n' && t[p - 1] == u'\r') ||
            (cp932::IsVariantSelector(t[p]) && t[p - 1] != u'\n') ||
            (IsLowSurrogate(t[p]) && IsHighSurrogate(t[p - 1]))))
        ++p;
    return p;
}

std::pair<std::size_t, std::size_t> Cp932Edit::Impl::Selection() const {
    DWORD start = 0;
    DWORD end = 0;
    Native(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::size_t a = Snap(std::min(start, end));
    return {a, std::max(a, Snap(std::max(start, end)))};
}

std::size_t Cp932Edit::Impl::PositionAtByte(std::size_t offset) const {
    if (offset >= m_bytes)
        return m_text.size();
    const std::u16string_view t = m_text;
    std::size_t bytes = 0;
    std::size_t i = 0;
    while (i < t.size() && bytes < offset) {
        if (t[i] == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') {
            bytes += 2;
            i += 2;
            continue;
        }
        const std::size_t units = cp932::CharacterUnits(t, i);
        bytes += cp932::EncodedLength(t.substr(i, units));
        i += units;
    }
    return i;
}

void Cp932Edit::Impl::Replace(std::size_t from, std::size_t to, const std::u16string& inserted) {
    const std::u16string_view removed = std::u16string_view(m_text).substr(from, to - from);
    m_bytes = m_bytes - BytesOf(removed) + BytesOf(inserted);
    Native(EM_SETSEL, from, static_cast<LPARAM>(to));
    const std::wstring wide = Wide(inserted);
    Native(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wide.c_str()));
    m_text.replace(from, to - from, inserted);
    m_changed = m_modified = true;
    // Should the system's control have taken less or more, its text is the one to go by.
    if (static_cast<std::size_t>(Native(WM_GETTEXTLENGTH)) != m_text.size())
        Resync();
}

void Cp932Edit::Impl::Record(std::size_t position, std::u16string removed, std::u16string inserted,
                             Kind kind, bool selected) {
    // A character typed or deleted at the end of a growing change, with nothing selected, joins
    // it; anything else starts a change of its own.
    if (m_undo && m_undo->growing && !selected && kind != Kind::Other) {
        UndoRecord& u = *m_undo;
        const std::size_t end = u.position + u.inserted.size();
        if (kind == Kind::Typing && position == end) {
            u.inserted += inserted;
            return;
        }
        if (kind == Kind::DeletingForward && position == end) {
            u.removed += removed;
            return;
        }
        if (kind == Kind::DeletingBack && position + removed.size() == end) {
            // What was typed goes first; what lay before the change goes into it.
            const std::size_t fromInserted = std::min(removed.size(), u.inserted.size());
            u.inserted.resize(u.inserted.size() - fromInserted);
            const std::size_t before = removed.size() - fromInserted;
            u.removed.insert(0, removed, 0, before);
            u.position -= before;
            return;
        }
    }
    m_undo = UndoRecord{position, std::move(inserted), std::move(removed), kind != Kind::Other};
}

std::optional<std::size_t> Cp932Edit::Impl::ReplaceSelection(std::u16string_view decoded,
                                                             Kind kind) {
    const auto [from, to] = Selection();
    std::u16string removed = m_text.substr(from, to - from);
    const std::size_t rest = m_bytes - BytesOf(removed);
    const std::size_t room = m_limit > rest ? m_limit - rest : 0;
    const bool wasEmpty = decoded.empty();
    const std::size_t fits = cp932::FittingPrefix(decoded, room);
    if (fits < decoded.size())
        m_maxText = true;
    decoded = decoded.substr(0, fits);
    // Nothing of it fits: the selection stays, as with a refused keystroke.
    if (decoded.empty() && (!wasEmpty || from == to))
        return std::nullopt;
    std::u16string inserted = ToEditForm(decoded);
    Replace(from, to, inserted);
    Record(from, std::move(removed), std::move(inserted), kind, from != to);
    Native(EM_SCROLLCARET);
    return fits;
}

void Cp932Edit::Impl::Char(std::uint32_t code, LPARAM flags) {
    if (code == VK_BACK) {
        Backspace();
        return;
    }
    std::string bytes;
    if (code == '\r')
        bytes = "\r\n";
    else if (code == '\t' || (code >= 0x20 && code != 0x7F && code <= 0xFF))
        bytes.push_back(static_cast<char>(code));
    else if (code > 0xFF && code <= 0xFFFF)
        bytes = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    // Other control codes type nothing.
    if (!bytes.empty() && ReplaceSelection(cp932::Decode(bytes), Kind::Typing) &&
        (flags & kReplacedCharacter))
        m_owner.EnteredReplaced(1);
}

void Cp932Edit::Impl::Delete(std::size_t from, std::size_t to, Kind kind, bool selected) {
    std::u16string removed = m_text.substr(from, to - from);
    Replace(from, to, {});
    Record(from, std::move(removed), {}, kind, selected);
    Native(EM_SCROLLCARET);
}

void Cp932Edit::Impl::Backspace() {
    auto [from, to] = Selection();
    const bool selected = from != to;
    if (!selected) {
        if (from == 0)
            return;
        const std::u16string& t = m_text;
        --from;
        // One character of the code page: CR LF, or with its variation selector.
        if (from > 0 && ((t[from] == u'\n' && t[from - 1] == u'\r') ||
                         (cp932::IsVariantSelector(t[from]) && t[from - 1] != u'\n') ||
                         (IsLowSurrogate(t[from]) && IsHighSurrogate(t[from - 1]))))
            --from;
    }
    Delete(from, to, Kind::DeletingBack, selected);
}

void Cp932Edit::Impl::DeleteForward() {
    auto [from, to] = Selection();
    const bool selected = from != to;
    if (!selected) {
        if (to >= m_text.size())
            return;
        to = Snap(to + 1);
    }
    Delete(from, to, Kind::DeletingForward, selected);
}

bool Cp932Edit::Impl::Undo() {
    if (!m_undo)
        return false;
    UndoRecord& u = *m_undo;
    const std::size_t end = u.position + u.inserted.size();
    // Should the text not be what the change left, undoing it would damage it.
    if (end > m_text.size() || m_text.compare(u.position, u.inserted.size(), u.inserted) != 0) {
        m_undo.reset();
        return false;
    }
    Replace(u.position, end, u.removed);
    std::swap(u.inserted, u.removed);
    u.growing = false;
    Native(EM_SCROLLCARET);
    return true;
}

void Cp932Edit::Impl::Copy() const {
    const auto [from, to] = Selection();
    if (from == to || !OpenTheClipboard(m_host))
        return;
    // As the system's control holds it: a line break is CR LF, as the clipboard's text has it.
    const std::u16string_view text = std::u16string_view(m_text).substr(from, to - from);
    EmptyClipboard();
    if (const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t))) {
        auto* p = static_cast<wchar_t*>(GlobalLock(memory));
        std::copy(text.begin(), text.end(), p);
        p[text.size()] = L'\0';
        GlobalUnlock(memory);
        if (!SetClipboardData(CF_UNICODETEXT, memory))
            GlobalFree(memory);
    }
    CloseClipboard();
}

void Cp932Edit::Impl::Paste() {
    std::u16string text;
    if (!OpenTheClipboard(m_host))
        return;
    if (const HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const wchar_t*>(GlobalLock(memory))) {
            const std::size_t most = GlobalSize(memory) / sizeof(wchar_t);
            for (std::size_t i = 0; i < most && p[i]; ++i)
                text += static_cast<char16_t>(p[i]);
            GlobalUnlock(memory);
        }
    }
    CloseClipboard();
    if (text.empty())
        return;
    // The entering rules: what the code page cannot hold becomes "?", every line break CR LF.
    const std::u16string entered = cp932::Decode(cp932::UpToZero(cp932::Encode(text)));
    if (const auto units = ReplaceSelection(entered, Kind::Other)) {
        // Of the "?" that entered, those that stand for a character.
        const std::size_t bytes =
            cp932::EncodedLength(std::u16string_view(entered).substr(0, *units));
        if (const std::size_t replaced = cp932::CountReplaced(text, bytes))
            m_owner.EnteredReplaced(replaced);
    }
}

// ---- the messages ----

LRESULT Cp932Edit::Impl::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_edit)
        return 0;
    Scope scope(*this);
    return Dispatch(message, wParam, lParam);
}

LRESULT Cp932Edit::Impl::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NULL:
    case WM_CONTEXTMENU:
        return 0;
    case WM_SETTEXT:
        if (lParam)
            SetText(*reinterpret_cast<const std::string_view*>(lParam));
        return TRUE;
    case WM_GETTEXT: {
        if (!lParam)
            return 0;
        auto& out = *reinterpret_cast<std::string*>(lParam);
        out = Text();
        return static_cast<LRESULT>(out.size());
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(m_bytes);
    case WM_CHAR:
        Char(static_cast<std::uint32_t>(wParam), lParam);
        return 0;
    case WM_KEYDOWN: {
        const bool plain = GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0;
        if (wParam == VK_DELETE) {
            // With Shift or Ctrl the system's control would cut or delete a word itself.
            if (plain)
                DeleteForward();
            return 0;
        }
        if (wParam == VK_INSERT)
            return 0;
        return Native(message, wParam, lParam);
    }
    case WM_CUT:
        Copy();
        if (const auto [from, to] = Selection(); from != to)
            Delete(from, to, Kind::Other, true);
        return 0;
    case WM_COPY:
        Copy();
        return 0;
    case WM_PASTE:
        Paste();
        return 0;
    case WM_CLEAR:
        if (const auto [from, to] = Selection(); from != to)
            Delete(from, to, Kind::Other, true);
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        return Undo() ? TRUE : FALSE;
    case EM_CANUNDO:
        return m_undo ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        m_undo.reset();
        return 0;
    case EM_REPLACESEL: {
        const std::string_view bytes =
            lParam ? *reinterpret_cast<const std::string_view*>(lParam) : std::string_view{};
        ReplaceSelection(cp932::Decode(cp932::UpToZero(bytes)), Kind::Other);
        if (!wParam)
            m_undo.reset();
        return 0;
    }
    case EM_GETSEL: {
        const auto [from, to] = Selection();
        const std::u16string_view t = m_text;
        const auto start = static_cast<std::uint32_t>(BytesOf(t.substr(0, from)));
        const auto end = static_cast<std::uint32_t>(start + BytesOf(t.substr(from, to - from)));
        if (wParam)
            *reinterpret_cast<std::uint32_t*>(wParam) = start;
        if (lParam)
            *reinterpret_cast<std::uint32_t*>(lParam) = end;
        if (start > 0xFFFF || end > 0xFFFF)
            return -1;
        return static_cast<LRESULT>(start | end << 16);
    }
    case EM_SETSEL: {
        const auto start = static_cast<LPARAM>(wParam);
        if (start == -1)
            return Native(EM_SETSEL, static_cast<WPARAM>(-1), 0);
        const auto at = [&](LPARAM offset) {
            return offset < 0 ? m_text.size() : PositionAtByte(static_cast<std::size_t>(offset));
        };
        Native(EM_SETSEL, at(start), static_cast<LPARAM>(at(lParam)));
        return 0;
    }
    case EM_LIMITTEXT:
        m_limit = wParam == 0 ? kNoLimit : static_cast<std::size_t>(wParam);
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(m_limit);
    case EM_GETMODIFY:
        return m_modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        m_modified = wParam != 0;
        return 0;
    default:
        return Native(message, wParam, lParam);
    }
}

// ---- the interface ----

std::unique_ptr<Cp932Edit> Cp932Edit::Create(EditOwner& owner, const EditPlacement& placement) {
    auto impl = std::make_unique<Impl>(owner, placement.id);
    if (!impl->Make(placement))
        return nullptr;
    return std::unique_ptr<Cp932Edit>(new Cp932Edit(std::move(impl)));
}

Cp932Edit::Cp932Edit(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Cp932Edit::~Cp932Edit() = default;

std::uintptr_t Cp932Edit::Handle() const {
    return reinterpret_cast<std::uintptr_t>(m_impl->Host());
}
std::uintptr_t Cp932Edit::EditHandle() const {
    return reinterpret_cast<std::uintptr_t>(m_impl->Edit());
}
std::intptr_t Cp932Edit::Default(std::uint32_t message, std::uintptr_t wParam,
                                 std::intptr_t lParam) {
    return m_impl->Default(message, wParam, lParam);
}
std::string Cp932Edit::Text() const {
    return m_impl->Text();
}
void Cp932Edit::SetText(std::string_view bytes) {
    m_impl->SetText(bytes);
}
std::size_t Cp932Edit::ByteLength() const {
    return m_impl->ByteLength();
}

} // namespace win32
