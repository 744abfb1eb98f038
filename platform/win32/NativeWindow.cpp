// One window's native side on Win32: the HWND made and found again, the system's input turned
// into the owner's messages (keys, characters as code page 932 codes, commands, notifications,
// dropped files), the controls' colours from their owners, and MakeWindow for every kind.

#include "platform/win32/NativeWindow.h"

#include <commctrl.h>
#include <shellapi.h>

#include <memory>
#include <span>
#include <vector>

#include "platform/native/Controls.h"
#include "platform/text/Cp932.h"
#include "platform/text/TextUnits.h"
#include "platform/win32/Utf16.h"

namespace win32 {

namespace platn = platform::native;

namespace {

constexpr wchar_t kClassName[] = L"ranvel.window";
// The window property under this name holds the NativeBase pointer; FromHandle reads it, and its
// absence means the window has no living object here.
constexpr wchar_t kProperty[] = L"ranvel.native";
// Procedure and id together name a subclass, so removal has to pass the same pair as
// SetWindowSubclass.
constexpr UINT_PTR kSubclassId = 1;

HINSTANCE Instance() {
    return GetModuleHandleW(nullptr);
}

} // namespace

std::wstring WideOf(std::string_view bytes) {
    const std::u16string text = cp932::Decode(cp932::UpToZero(bytes));
    // wchar_t is 16 bits wide on Windows, so the UTF-16 units copy over one for one.
    return {text.begin(), text.end()};
}

std::string BytesOf(std::wstring_view text) {
    return cp932::Encode(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

NativeBase::NativeBase(platn::WindowOwner& owner, const platn::CreateParams& params)
    : m_owner(owner), m_kind(params.kind), m_id(params.id), m_barStyle(params.barStyle) {}

// The object may go before its window or after it. If the system has destroyed the window already,
// WM_NCDESTROY has cleared m_hwnd and just the brush is left to free.
NativeBase::~NativeBase() {
    if (m_brush)
        DeleteObject(m_brush);
    if (!m_hwnd)
        return;
    HWND hwnd = m_hwnd;
    // The subclass, the property and m_hwnd go before DestroyWindow, because that call sends
    // messages, and they must not reach an object whose derived part is already destroyed.
    if (m_subclassed)
        RemoveWindowSubclass(hwnd, SubclassProc, kSubclassId);
    RemovePropW(hwnd, kProperty);
    m_hwnd = nullptr;
    DestroyWindow(hwnd);
}

NativeBase* NativeBase::FromHandle(HWND hwnd) {
    return hwnd ? static_cast<NativeBase*>(GetPropW(hwnd, kProperty)) : nullptr;
}

NativeBase* NativeBase::OfOrAbove(HWND hwnd) {
    // Climbs from child to parent until a window has an object, so the inner edit field of a combo
    // box leads to the combo box.
    for (; hwnd; hwnd = GetAncestor(hwnd, GA_PARENT))
        if (NativeBase* base = FromHandle(hwnd))
            return base;
    return nullptr;
}

void NativeBase::Attach(HWND hwnd) {
    m_hwnd = hwnd;
    SetPropW(hwnd, kProperty, this);
}

bool NativeBase::Create(const wchar_t* className, const platn::CreateParams& params,
                        NativeBase* parent) {
    // Registered once per process, on the first call; later calls reuse the result.
    static const bool registered = [] {
        WNDCLASSEXW cls{};
        cls.cbSize = sizeof cls;
        cls.style = CS_DBLCLKS;
        cls.lpfnWndProc = ClassProc;
        cls.hInstance = Instance();
        cls.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // the arrow
        cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        cls.lpszClassName = kClassName;
        return RegisterClassExW(&cls) != 0;
    }();
    // A failed registration stops just the windows of this class; the system's controls do not
    // need it.
    if (!registered && !className)
        return false;

    DWORD style = params.style;
    HWND parentHandle = parent ? parent->Handle() : nullptr;
    if (parent) {
        // A child window cannot be a popup as well, so one style bit replaces the other. Without a
        // parent the reverse holds, and the handle passed to the system is then the owner's.
        style = (style & ~WS_POPUP) | WS_CHILD;
    } else {
        style &= ~WS_CHILD;
        if (params.owner)
            if (NativeBase* owner = BaseOf(params.owner))
                parentHandle = owner->Handle();
    }
    const platn::Rect& r = params.rect;
    // A top-level window with an empty rectangle leaves place and size to the system; a child
    // keeps its rectangle even when empty.
    const bool defaultSize = !parent && r.Width() == 0 && r.Height() == 0;
    const int x = defaultSize ? CW_USEDEFAULT : r.left;
    const int y = defaultSize ? CW_USEDEFAULT : r.top;
    const int width = defaultSize ? CW_USEDEFAULT : r.Width();
    const int height = defaultSize ? CW_USEDEFAULT : r.Height();
    // For a child window this argument carries the control's id, which comes back in the low word
    // of WM_COMMAND.
    HMENU menuOrId = parent ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(params.id)) : nullptr;
    // Shown once the layer has made the rest of it.
    style &= ~WS_VISIBLE;
    // A window of the own class gets this object as its creation parameter, which ClassProc reads.
    // A system control does not know it, so it is attached after creation, and its creation
    // messages do not pass through Proc.
    HWND hwnd =
        CreateWindowExW(params.exStyle, className ? className : kClassName, L"", style, x, y, width,
                        height, parentHandle, menuOrId, Instance(), className ? nullptr : this);
    if (!hwnd)
        return false;
    if (className) {
        Attach(hwnd);
        m_subclassed = SetWindowSubclass(hwnd, SubclassProc, kSubclassId,
                                         reinterpret_cast<DWORD_PTR>(this)) != FALSE;
    }
    // The parent's font for its controls comes first, the stock font otherwise. On a window of the
    // own class the WM_SETFONT below ends in m_font.
    HFONT font = parent ? parent->ChildFont() : nullptr;
    if (!font)
        font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // params.style still has the flag that was taken out of the local copy. Going through
    // ShowWindow also runs AfterShow.
    if (params.style & WS_VISIBLE)
        ShowWindow(true);
    return true;
}

LRESULT CALLBACK NativeBase::ClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Attaching here, before CreateWindowExW returns, lets Proc and CallDefault work for
    // WM_CREATE. Messages that come even earlier find no object and get the default handling.
    if (message == WM_NCCREATE) {
        auto* base =
            static_cast<NativeBase*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        base->Attach(hwnd);
    }
    if (NativeBase* base = FromHandle(hwnd))
        return base->Proc(message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK NativeBase::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR data) {
    auto* base = reinterpret_cast<NativeBase*>(data);
    // data is a plain pointer, so the object must live as long as the subclass is installed; the
    // destructor removes the subclass first.
    if (base->m_hwnd != hwnd)
        return DefSubclassProc(hwnd, message, wParam, lParam);
    return base->Proc(message, wParam, lParam);
}

LRESULT NativeBase::CallDefault(UINT message, WPARAM wParam, LPARAM lParam) {
    // Once the window is gone there is nothing to ask, and callers get 0.
    if (!m_hwnd)
        return 0;
    return m_subclassed ? DefSubclassProc(m_hwnd, message, wParam, lParam)
                        : DefWindowProcW(m_hwnd, message, wParam, lParam);
}

LRESULT NativeBase::Proc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return Key(message, wParam, lParam);
    case WM_CHAR:
    case WM_IME_CHAR:
        return Character(message, wParam, lParam);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
        // A control without an object here keeps the system's colours.
        if (FromHandle(reinterpret_cast<HWND>(lParam)))
            return ControlColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        break;
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    case WM_CLOSE:
        // A dialog treats its close button as Cancel; other windows pass the request to their
        // owner. Returning 0 keeps the default handling from destroying the window by itself.
        if (m_kind == platn::WindowKind::Dialog)
            m_owner.Send(WM_COMMAND, IDCANCEL, 0);
        else
            m_owner.Post(WM_CLOSE);
        return 0;
    case WM_DROPFILES: {
        auto drop = reinterpret_cast<HDROP>(wParam);
        std::vector<std::string> paths;
        // The index 0xFFFFFFFF asks for the number of files instead of a name.
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            // The length comes without the terminator: a name of 10 characters needs 11, and the
            // second call returns 10, which cuts the terminator off again.
            std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
            name.resize(DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
            paths.push_back(Utf8(name));
        }
        DragFinish(drop);
        if (!paths.empty()) {
            const std::span<const std::string> list(paths);
            // The list lives on this stack frame, so the owner must copy what it wants to keep. No
            // member is used after the call.
            m_owner.Send(WM_DROPFILES, 0, reinterpret_cast<std::intptr_t>(&list));
        }
        return 0;
    }
    case WM_SETFONT:
        // DefWindowProcW keeps no font, so windows of the own class remember it here; system
        // controls store theirs themselves. The font is not owned and is not deleted here.
        if (!m_subclassed) {
            m_font = reinterpret_cast<HFONT>(wParam);
            return 0;
        }
        break;
    case WM_GETFONT:
        if (!m_subclassed)
            return reinterpret_cast<LRESULT>(m_font);
        break;
    case WM_SETCURSOR:
        if (WaitCursorOn()) {
            SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514))); // the hourglass
            // TRUE ends the handling, so that the default does not set the cursor back.
            return TRUE;
        }
        break;
    case WM_NCDESTROY: {
        HWND hwnd = m_hwnd;
        // The default handling has to run first: CallDefault still needs m_hwnd and m_subclassed,
        // which are cleared below. After that the destructor finds no window to destroy.
        const LRESULT result = CallDefault(message, wParam, lParam);
        if (m_subclassed)
            RemoveWindowSubclass(hwnd, SubclassProc, kSubclassId);
        m_subclassed = false;
        RemovePropW(hwnd, kProperty);
        m_hwnd = nullptr;
        return result;
    }
    default:
        break;
    }
    return CallDefault(message, wParam, lParam);
}

LRESULT NativeBase::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A handle in lParam marks a control's notification, which is handed to that control's own
    // object; one from an unknown control is dropped. Without a handle it is a menu or accelerator
    // command.
    if (lParam) {
        if (NativeBase* child = FromHandle(reinterpret_cast<HWND>(lParam)))
            child->Notified(LOWORD(wParam), HIWORD(wParam));
        return 0;
    }
    m_owner.Command(LOWORD(wParam));
    return 0;
}

void NativeBase::Notified(std::uint32_t, std::uint32_t code) {
    m_owner.Notify(code);
}

LRESULT NativeBase::ControlColours(HDC dc, HWND control) {
    NativeBase* child = FromHandle(control);
    // The colours come from the owner of the control, not from the owner of this parent window.
    const platn::Colours colours = child->Owner().ControlColours();
    // The top byte of a COLORREF is not part of the colour, so 0xFF112233 is cut to 0x112233.
    auto ref = [](std::uint32_t c) { return static_cast<COLORREF>(c & 0xFFFFFF); };
    SetTextColor(dc, ref(colours.text));
    SetBkColor(dc, ref(colours.background));
    // The system paints with the brush after this returns, so the child keeps it until the colour
    // changes or the child is destroyed. Whoever receives it must not delete it.
    if (!child->m_brush || child->m_brushColour != colours.brush) {
        if (child->m_brush)
            DeleteObject(child->m_brush);
        child->m_brush = CreateSolidBrush(ref(colours.brush));
        child->m_brushColour = colours.brush;
    }
    return reinterpret_cast<LRESULT>(child->m_brush);
}

LRESULT NativeBase::Key(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_owner.TakesKeys())
        return CallDefault(message, wParam, lParam);
    // Handling one key can bring in another before it ends, so the outer message is put back
    // afterwards.
    const MSG outer = m_keyMessage;
    m_keyMessage = MSG{m_hwnd, message, wParam, lParam, 0, {}};
    // The owner may destroy the window; nothing of it is touched afterwards then.
    HWND hwnd = m_hwnd;
    // The owner hears Alt combinations as plain key messages, while m_keyMessage keeps the
    // original, so DefaultKey can still give the system its WM_SYSKEYDOWN.
    const UINT layerMessage = message == WM_SYSKEYDOWN ? WM_KEYDOWN
                              : message == WM_SYSKEYUP ? WM_KEYUP
                                                       : message;
    m_owner.Send(layerMessage, wParam, lParam);
    // The property tells whether the object still exists without reading any member. The system's
    // own handling happens during Send, if the owner calls DefaultKey, and not after it.
    if (FromHandle(hwnd) == this)
        m_keyMessage = outer;
    return 0;
}

LRESULT NativeBase::Character(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_owner.TakesKeys())
        return CallDefault(message == WM_IME_CHAR ? WM_CHAR : message, wParam, lParam);
    const auto unit = static_cast<wchar_t>(wParam);
    // A character beyond U+FFFF arrives as two messages. For U+1F600, 0xD83D is kept and answered
    // with 0, and 0xDE00 completes the pair.
    if (IS_HIGH_SURROGATE(unit)) {
        m_highSurrogate = unit;
        return 0;
    }
    std::u16string character;
    // A stored half followed by anything but a low surrogate is forgotten, and the new unit goes
    // on alone.
    if (IS_LOW_SURROGATE(unit) && m_highSurrogate)
        character.push_back(static_cast<char16_t>(m_highSurrogate));
    m_highSurrogate = 0;
    character.push_back(static_cast<char16_t>(unit));
    const std::uint32_t code = cp932::CharCode(std::u16string_view(character));
    // A question mark for anything but a typed question mark means the character has no code; the
    // flag in lParam lets the owner tell the two apart.
    const bool replaced = code == '?' && character != u"?";
    if (replaced)
        lParam |= platn::kReplacedCharacter;

    const MSG outer = m_keyMessage;
    // DefaultKey gives the system the character's units as they came.
    m_keyMessage = MSG{m_hwnd, WM_CHAR, wParam, lParam, 0, {}};
    m_pendingUnits = character;
    HWND hwnd = m_hwnd;
    m_owner.Send(WM_CHAR, code, lParam);
    // As in Key, the members are touched just when the window still belongs to this object.
    if (FromHandle(hwnd) == this) {
        m_keyMessage = outer;
        m_pendingUnits.clear();
    }
    return 0;
}

void NativeBase::DefaultKey(platn::KeyMessage message, std::uint32_t vk) {
    // The keys with which the system's edit control changes its text by itself (Delete, and
    // Shift+Delete, Shift+Insert, Ctrl+Insert, which reach the layer as commands): the layer
    // makes every change of the text.
    const bool shiftOrCtrl = GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0;
    // Delete is held back with or without modifiers, Insert just with Shift or Ctrl. A plain
    // Insert and every key release go on.
    if (m_kind == platn::WindowKind::Edit && message == platn::KeyMessage::Down &&
        (vk == VK_DELETE || (vk == VK_INSERT && shiftOrCtrl)))
        return;
    if (HasKeyEvent()) {
        // Works on a copy, since the default handling can bring in further messages that change
        // m_keyMessage.
        const MSG msg = m_keyMessage;
        if (msg.message == WM_CHAR) {
            // The flag is this layer's own and must not reach the system. The units are copied as
            // well, because a nested character would clear them; a surrogate pair goes out as two
            // WM_CHAR messages. CallDefault bypasses Proc, so the owner does not hear the key
            // twice.
            const LPARAM lParam = msg.lParam & ~platn::kReplacedCharacter;
            for (char16_t unit : std::u16string(m_pendingUnits))
                CallDefault(WM_CHAR, unit, lParam);
        } else {
            CallDefault(msg.message, msg.wParam, msg.lParam);
        }
        return;
    }
    // With no system message to repeat, an edit control gets a made-up press and release. The
    // release has the repeat count 1 and the top two bits set, as a real WM_KEYUP has. Other kinds
    // get nothing.
    if (message == platn::KeyMessage::Down && m_kind == platn::WindowKind::Edit) {
        CallDefault(WM_KEYDOWN, vk, 1);
        CallDefault(WM_KEYUP, vk, 0xC0000001);
    }
}

platn::Modifiers NativeBase::KeyModifiers() const {
    // A negative value means the key was down as of the message being handled, which may differ
    // from the keyboard at this instant.
    auto held = [](int vk) { return GetKeyState(vk) < 0; };
    return {held(VK_SHIFT), held(VK_CONTROL), held(VK_MENU), held(VK_LWIN) || held(VK_RWIN)};
}

void NativeBase::SetTextBytes(std::string_view bytes) {
    // Going to the default handling directly keeps the change from passing through Proc.
    if (m_hwnd)
        CallDefault(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(WideOf(bytes).c_str()));
}

std::string NativeBase::TextBytes() const {
    if (!m_hwnd)
        return {};
    // One more than the length for the terminator; the count returned then cuts the text to what
    // was really copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(m_hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(m_hwnd, text.data(), static_cast<int>(text.size()))));
    return BytesOf(text);
}

void NativeBase::ShowWindow(bool shown) {
    if (!m_hwnd)
        return;
    ::ShowWindow(m_hwnd, shown ? SW_SHOW : SW_HIDE);
    AfterShow(shown);
}

bool NativeBase::IsShown() const {
    // Reads the window's own flag, so a control in a hidden dialog still counts as shown.
    // IsOnScreen also needs every parent to be visible.
    return m_hwnd && (GetWindowLongW(m_hwnd, GWL_STYLE) & WS_VISIBLE);
}

bool NativeBase::IsOnScreen() const {
    return m_hwnd && IsWindowVisible(m_hwnd);
}

bool NativeBase::IsEnabled() const {
    return m_hwnd && IsWindowEnabled(m_hwnd);
}

void NativeBase::PaintNow() {
    // Paints the window and its children before returning, whereas PaintLater just marks the area
    // for a later WM_PAINT.
    if (m_hwnd)
        RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void NativeBase::PaintLater() {
    if (m_hwnd)
        InvalidateRect(m_hwnd, nullptr, TRUE);
}

void NativeBase::Focus(platn::FocusBy by) {
    if (!m_hwnd)
        return;
    HWND target = m_hwnd;
    // Typing goes to the field inside the combo box. A pure drop-down list has no such field and
    // takes the focus itself.
    if (m_kind == platn::WindowKind::ComboBox)
        if (HWND field = FindWindowExW(m_hwnd, nullptr, L"EDIT", nullptr))
            target = field;
    SetFocus(target);
    // Focus that was not set by code selects the whole text (0 to -1), so that typing replaces it;
    // focus set by code leaves the selection alone.
    if (by != platn::FocusBy::Code) {
        if (m_kind == platn::WindowKind::Edit)
            CallDefault(EM_SETSEL, 0, -1);
        else if (m_kind == platn::WindowKind::ComboBox)
            CallDefault(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    }
}

platn::Rect NativeBase::ScreenRect() const {
    // Without a window the result is a rectangle of zeros.
    RECT r{};
    if (m_hwnd)
        GetWindowRect(m_hwnd, &r);
    return {r.left, r.top, r.right, r.bottom};
}

void NativeBase::AcceptDroppedFiles(bool accept) {
    if (m_hwnd)
        DragAcceptFiles(m_hwnd, accept);
}

namespace {

class GenericWindow final : public Native<platn::Window> {
public:
    using Native::Native;
};

} // namespace

} // namespace win32

namespace platform::native {

std::unique_ptr<Window> MakeWindow(WindowOwner& owner, const CreateParams& params, Window* parent) {
    win32::NativeBase* parentBase = parent ? win32::BaseOf(parent) : nullptr;
    switch (params.kind) {
    case WindowKind::Generic: {
        auto window = std::make_unique<win32::GenericWindow>(owner, params);
        // On failure the object is destroyed with m_hwnd still null, so its destructor has no
        // window to take down.
        if (!window->Create(nullptr, params, parentBase))
            return nullptr;
        return window;
    }
    case WindowKind::Frame:
    case WindowKind::ToolBar:
    case WindowKind::StatusBar:
    case WindowKind::DialogBar:
        return win32::MakeBar(owner, params, parentBase);
    case WindowKind::Dialog:
        return win32::MakeDialogWindow(owner, params, parentBase);
    case WindowKind::Static:
    case WindowKind::Button:
    case WindowKind::ComboBox:
    case WindowKind::Edit:
        return win32::MakeControl(owner, params, parentBase);
    }
    // Reached for a kind that no case names.
    return nullptr;
}

} // namespace platform::native

namespace win32 {

NativeBase* BaseOf(platn::Window* window) {
    // Window and NativeBase are separate bases of Native, so the cast goes sideways and needs the
    // run-time type. It gives null for a null window or one not built on NativeBase.
    return dynamic_cast<NativeBase*>(window);
}

} // namespace win32
