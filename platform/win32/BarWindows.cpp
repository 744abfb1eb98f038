// The frame and its bars on Win32: the menu bar with its items' states asked before a menu opens
// and its prompts in the status bar, the comctl32 toolbar (the bitmap in the system's button
// colours, tooltips, prompts) and status bar (its panes, messages), the dialog bar; the frame
// lays them out along its edges itself, in the order they were made, outermost first, with the
// view in the rest. The session's end reaches the running application here.

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/native/Bars.h"
#include "platform/native/Desktop.h"
#include "platform/win32/NativeWindow.h"
#include "platform/win32/Utf16.h"

namespace win32 {

namespace platn = platform::native;

namespace {

// One bit for each edge, so a set of edges is their sum; kAlignAny masks the four together.
constexpr std::uint32_t kAlignTop = 0x2000;
constexpr std::uint32_t kAlignBottom = 0x8000;
constexpr std::uint32_t kAlignLeft = 0x1000;
constexpr std::uint32_t kAlignRight = 0x4000;
constexpr std::uint32_t kAlignAny = 0xF000;

// What the frame needs of a bar to lay it out.
class BarLayout {
public:
    virtual int HeightFor(int width) = 0;
    virtual std::uint32_t Edge() const = 0;

protected:
    // Protected, so that a bar cannot be deleted through this interface.
    ~BarLayout() = default;
};

// A bar floating in a small window of its own, and what the window tells it.
class FloatingBar {
public:
    virtual void FloatClosed() = 0;
    virtual void FloatMoved() = 0;

protected:
    ~FloatingBar() = default;
};

LRESULT CALLBACK FloatProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The pointer is set after CreateWindowExW has returned, so the messages sent during creation
    // find null here and take the default way.
    auto* bar = reinterpret_cast<FloatingBar*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (bar && message == WM_CLOSE) {
        // Returning 0 keeps DefWindowProcW from destroying the window, which would destroy the
        // bar's own window inside it too.
        bar->FloatClosed();
        return 0;
    }
    // Sent when the user lets go of the title bar: the moment to see whether the bar was dropped
    // near an edge.
    if (bar && message == WM_EXITSIZEMOVE)
        bar->FloatMoved();
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND MakeFloatWindow(HWND frame, FloatingBar& bar, const std::wstring& title) {
    // The class is registered once for the process, at the first call. A failure is remembered,
    // and later calls then return null as well.
    static const bool registered = [] {
        WNDCLASSEXW cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = FloatProc;
        cls.hInstance = GetModuleHandleW(nullptr);
        cls.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // the arrow
        cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        cls.lpszClassName = L"ranvel.float";
        return RegisterClassExW(&cls) != 0;
    }();
    if (!registered)
        return nullptr;
    // The frame is the owner, not the parent: the window stays above the frame and is destroyed
    // with it. The size here is provisional, and the window stays hidden until Lift has placed it.
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"ranvel.float", title.c_str(),
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 100, 50, frame, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (window)
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&bar));
    return window;
}

// A bar of the frame: it docks at an edge, and one that may dock is dragged by its background
// into a window of its own, and back to an edge it may dock at.
template <class Interface>
class NativeBar : public Native<Interface>, public BarLayout, public FloatingBar {
public:
    NativeBar(platn::WindowOwner& owner, const platn::CreateParams& params)
        : Native<Interface>(owner, params) {
        // The bottom needs its bit without the top's: 0x8000 gives the bottom, 0xF000 has both and
        // gives the top.
        const std::uint32_t align = params.barStyle & kAlignAny;
        m_edge = (align & kAlignBottom) && !(align & kAlignTop) ? kAlignBottom : kAlignTop;
    }
    ~NativeBar() override {
        // Windows destroys an owned window together with its owner, so it may be gone before this
        // object is.
        if (m_float && IsWindow(m_float))
            DestroyWindow(m_float); // and the bar's window in it
    }
    void SetDockable(std::uint32_t edges) override { m_dockable = edges; }
    void Dock(std::uint32_t edge) override {
        // A side is the nearer of the two edges a bar lies along here.
        m_edge = edge & (kAlignBottom | kAlignRight) ? kAlignBottom : kAlignTop;
        // Left decides over bottom and right: a set of all four edges ends at the top.
        if (edge & kAlignLeft)
            m_edge = kAlignTop;
        // The bar has to be the frame's child again before the layout, which passes over bars with
        // another parent.
        if (m_float)
            Land();
        LayOutFrameOf(m_frame);
    }
    bool IsFloating() const override { return m_float != nullptr; }
    std::uint32_t Edge() const override { return m_edge; }

    // MakeBarOf calls this once the window exists. Lift, Land and DockNear work with this handle.
    void Placed(HWND frame) { m_frame = frame; }

    // Closing the small window hides the bar but leaves m_float set, so the bar still counts as
    // floating and does not return to the frame.
    void FloatClosed() override { this->Show(false); }
    void FloatMoved() override {
        POINT at{};
        // The message carries no position, so the mouse pointer's stands for the place where the
        // bar was dropped.
        GetCursorPos(&at);
        DockNear(at);
    }

protected:
    // Whether a press at this point of the bar is on its background (not a button of it).
    virtual bool IsBackground(POINT) const { return true; }
    // The bar's size floating.
    virtual SIZE FloatingSize() { return {200, HeightFor(200)}; }

    // A floating bar shows or hides its small window, without activating it, and the frame's
    // layout stays as it is. For a docked bar the frame closes or opens the gap.
    void AfterShow(bool shown) override {
        if (m_float)
            ::ShowWindow(m_float, shown ? SW_SHOWNA : SW_HIDE);
        else
            LayOutFrameOf(m_frame);
    }

    LRESULT Proc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Signed, because with the mouse captured the pointer may be left of or above the bar:
        // 0xFFFF has to read as -1, not 65535.
        const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        switch (message) {
        case WM_LBUTTONDOWN:
            // A press on a button goes on to the control. A floating bar is not dragged from here
            // but by the title bar of its window.
            if (m_dockable && !m_float && IsBackground(at)) {
                m_pressed = true;
                m_press = at;
                SetCapture(this->Handle());
                return 0;
            }
            break;
        case WM_MOUSEMOVE:
            if (m_pressed) {
                POINT screen = at;
                ClientToScreen(this->Handle(), &screen);
                // The bar comes off only after the pointer has moved farther than the system's
                // drag distance, so a plain click leaves it docked.
                if (!m_float && (std::abs(at.x - m_press.x) > GetSystemMetrics(SM_CXDRAG) ||
                                 std::abs(at.y - m_press.y) > GetSystemMetrics(SM_CYDRAG)))
                    Lift();
                // Keeps the pressed point under the pointer: a press at (5, 3) and a pointer at
                // (300, 200) on the screen put the window at (295, 197).
                if (m_float)
                    SetWindowPos(m_float, nullptr, screen.x - m_press.x, screen.y - m_press.y, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                return 0;
            }
            break;
        case WM_LBUTTONUP:
            if (m_pressed) {
                // Cleared first, as ReleaseCapture sends WM_CAPTURECHANGED to this window before
                // it returns.
                m_pressed = false;
                ReleaseCapture();
                POINT screen = at;
                ClientToScreen(this->Handle(), &screen);
                // Without a floating window the press was a mere click. A bar dropped away from
                // the edges stays floating.
                if (m_float)
                    DockNear(screen);
                return 0;
            }
            break;
        // Another window has taken the mouse, so no button release may arrive here: the drag ends
        // now. Lift can cause this message too, which is why it sets m_pressed again.
        case WM_CAPTURECHANGED:
            m_pressed = false;
            break;
        default:
            break;
        }
        return NativeBase::Proc(message, wParam, lParam);
    }

private:
    // Into a window of its own where it is now, the frame laid out without it.
    void Lift() {
        m_float = MakeFloatWindow(m_frame, *this, WideOf(this->TextBytes()));
        // The bar stays docked if no window can be made; as m_pressed is still set, the next mouse
        // move tries again.
        if (!m_float)
            return;
        const SIZE size = FloatingSize();
        RECT r{0, 0, size.cx, size.cy};
        // Turns the client size into a window size, with left and top negative by the border and
        // caption. If 200 x 30 becomes {-3, -23, 203, 33}, a bar at (100, 50) gets a window at
        // (97, 27), 206 x 56, and the bar itself does not jump.
        AdjustWindowRectEx(&r, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_TOOLWINDOW);
        RECT bar{};
        // Read before SetParent, while the bar still stands at its docked place.
        GetWindowRect(this->Handle(), &bar);
        SetParent(this->Handle(), m_float);
        MoveWindow(this->Handle(), 0, 0, size.cx, size.cy, TRUE);
        SetWindowPos(m_float, HWND_TOP, bar.left + r.left, bar.top + r.top, r.right - r.left,
                     r.bottom - r.top, SWP_SHOWWINDOW | SWP_NOACTIVATE);
        // Moving the window lost the mouse to whoever: the drag goes on.
        SetCapture(this->Handle());
        m_pressed = true;
        // The bar's parent is no longer the frame, so the layout gives its strip to the others.
        LayOutFrameOf(m_frame);
    }
    // Back into the frame at its edge.
    void Land() {
        // Destroying a window destroys its children, so the bar has to leave the small window
        // first.
        SetParent(this->Handle(), m_frame);
        HWND window = m_float;
        // Cleared before the destruction, so that code reached during it already sees a docked
        // bar.
        m_float = nullptr;
        DestroyWindow(window);
    }
    // Docks at the frame's top or bottom edge when the point is near one it may dock at.
    void DockNear(POINT at) {
        RECT client{};
        GetClientRect(m_frame, &client);
        // The point is in screen coordinates, so the two corners of the client area are brought
        // there as well.
        MapWindowPoints(m_frame, nullptr, reinterpret_cast<POINT*>(&client), 2);
        constexpr int kNear = 24;
        if (at.x < client.left || at.x > client.right)
            return;
        // With the client's top at 100, a y from 76 to 124 docks there. In a frame so low that
        // both edges are near, the top is tried first. If neither matches, the bar stays where it
        // is.
        if ((m_dockable & kAlignTop) && std::abs(at.y - client.top) <= kNear)
            Dock(kAlignTop);
        else if ((m_dockable & kAlignBottom) && std::abs(at.y - client.bottom) <= kNear)
            Dock(kAlignBottom);
    }

    // Null until Placed is called.
    HWND m_frame = nullptr;
    // The window the bar floats in; null means docked, and the class has no other flag for it.
    HWND m_float = nullptr;
    // The edges the bar may dock at, as kAlign bits; 0 means that it cannot be dragged off.
    std::uint32_t m_dockable = 0;
    std::uint32_t m_edge;
    bool m_pressed = false;
    // Where the drag began, in the bar's client coordinates.
    POINT m_press{};
};

class StatusBarControl;

std::wstring RecentFileText(std::size_t index, const std::string& path) {
    std::wstring shown = Wide(path).value_or(WideOf(path));
    constexpr std::size_t kMax = 40;
    if (shown.size() > kMax) {
        const std::size_t slash = shown.find_last_of(L"\\/");
        // Counts the slash with the name, which is kept whole. For 60 characters ending in a name
        // of 12, tail is 19 and head 20: with the ellipsis, 40 in all. A name of 45 leaves head at
        // 0, and the result is longer than kMax.
        const std::size_t name = slash == std::wstring::npos ? shown.size() : shown.size() - slash;
        const std::size_t tail = std::max(name, (kMax - 1) / 2);
        const std::size_t head = tail < kMax - 1 ? kMax - 1 - tail : 0;
        shown = shown.substr(0, head) + L"\u2026" + shown.substr(shown.size() - tail);
    }
    std::wstring text = L"&" + std::to_wstring(index + 1) + L" ";
    // Doubled, an "&" in the path shows as itself; a single one would underline the next
    // character. The one put before the number makes the digit the item's access key.
    for (wchar_t c : shown) {
        text.push_back(c);
        if (c == L'&')
            text.push_back(L'&');
    }
    return text;
}

// The first pane shows the prompt if there is one, else the message, else its own text, and
// ShowFirstPane alone writes it. The other panes are sized from the right edge inwards by
// LayOutPanes.
class StatusBarControl final : public NativeBar<platn::StatusBarWindow> {
public:
    using NativeBar::NativeBar;
    ~StatusBarControl() override {
        if (Handle())
            KillTimer(Handle(), kTimer);
    }

    void SetPanes(std::span<const platn::StatusPane> panes) override {
        m_panes.assign(panes.begin(), panes.end());
        // Panes of kind Own start empty, and so without width, until SetPaneText gives them a
        // text.
        m_texts.clear();
        for (const platn::StatusPane& pane : m_panes)
            m_texts.push_back(pane.kind == platn::StatusPane::Kind::Own ? std::string()
                                                                        : pane.text);
        LayOutPanes();
    }
    void SetPaneText(int index, std::string_view bytes) override {
        // Told at every idle time: only a change is shown.
        if (index < 0 || static_cast<std::size_t>(index) >= m_texts.size() ||
            m_texts[static_cast<std::size_t>(index)] == bytes)
            return;
        m_texts[static_cast<std::size_t>(index)] = std::string(bytes);
        // A pane of kind Own is as wide as its current text, so a new text moves its neighbours
        // too. The others keep their width and need just the text replaced.
        if (m_panes[static_cast<std::size_t>(index)].kind == platn::StatusPane::Kind::Own)
            LayOutPanes();
        else if (index > 0)
            SetPart(index, WideOf(bytes));
    }
    void ShowMessage(std::string_view bytes, std::string_view path, int milliseconds) override {
        // The timer of an earlier message must not take away this one.
        KillTimer(Handle(), kTimer);
        std::wstring text = WideOf(bytes);
        // The path takes the place of the first "%1".
        if (const std::size_t at = text.find(L"%1"); at != std::wstring::npos)
            text.replace(at, 2, Wide(path).value_or(WideOf(path)));
        m_message = bytes.empty() ? std::wstring() : text;
        m_showsMessage = !bytes.empty();
        // With 0 or less no timer runs, and the message stays until another message or a prompt
        // replaces it.
        if (m_showsMessage && milliseconds > 0)
            SetTimer(Handle(), kTimer, static_cast<UINT>(milliseconds), nullptr);
        ShowFirstPane();
    }
    bool ShowsMessage() const override { return m_showsMessage; }

    // A menu item's or a button's prompt over the first pane; empty: what it showed before.
    void ShowPrompt(const std::wstring& prompt) {
        m_prompt = prompt;
        // A prompt ends the message for good: once the prompt is empty again, the first pane goes
        // back to its own text, not to the message.
        if (!prompt.empty()) {
            m_showsMessage = false;
            m_message.clear();
        }
        ShowFirstPane();
    }

    // Measuring moves the window to the top left of its parent; LayOut moves it to its real place
    // right after.
    int HeightFor(int width) override {
        // The control takes its own height for the width it is given.
        MoveWindow(Handle(), 0, 0, width, 40, FALSE);
        RECT r{};
        GetWindowRect(Handle(), &r);
        return r.bottom - r.top;
    }

    LRESULT Proc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TIMER && wParam == kTimer) {
            // A Windows timer repeats until it is killed, and the message is to end once.
            KillTimer(Handle(), kTimer);
            m_showsMessage = false;
            m_message.clear();
            ShowFirstPane();
            return 0;
        }
        // The control takes in its new size first; the panes are then measured against the new
        // client width.
        const LRESULT result = NativeBar::Proc(message, wParam, lParam);
        if (message == WM_SIZE)
            LayOutPanes();
        return result;
    }

private:
    static constexpr UINT_PTR kTimer = 1;

    void SetPart(int index, const std::wstring& text) {
        CallDefault(SB_SETTEXTW, static_cast<WPARAM>(index),
                    reinterpret_cast<LPARAM>(text.c_str()));
    }
    void ShowFirstPane() {
        if (m_panes.empty())
            return;
        SetPart(0, !m_prompt.empty() ? m_prompt
                   : m_showsMessage  ? m_message
                                     : WideOf(m_panes[0].text));
    }

    // The panes after the first keep the width of their text (a lock key's whether it is on or
    // not); the first takes the rest.
    void LayOutPanes() {
        // Can be reached before SetPanes, through WM_SIZE, when there is nothing to divide yet.
        if (m_panes.empty() || !Handle())
            return;
        RECT client{};
        GetClientRect(Handle(), &client);
        HDC dc = GetDC(Handle());
        // The texts are measured in the font the control draws with, not in the default font of
        // the device context.
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(Handle(), WM_GETFONT, 0, 0)));
        std::vector<int> rights(m_panes.size());
        // Leaves a scroll bar's width free at the right end, where the size grip is.
        int right = client.right - GetSystemMetrics(SM_CXVSCROLL);
        // From the last pane to the second, each ending where the one after it begins. With a
        // client width of 500, a scroll bar of 17 and texts of 30 and 40, the right edges are 483
        // for the last, 435 for the one before it and 397 for the first.
        for (std::size_t i = m_panes.size(); i-- > 1;) {
            rights[i] = right;
            const std::wstring text = WideOf(
                m_panes[i].kind == platn::StatusPane::Kind::Own ? m_texts[i] : m_panes[i].text);
            SIZE extent{};
            if (!text.empty())
                GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
            // A pane without text takes no room, not even the margin of 8.
            right -= text.empty() ? 0 : extent.cx + 8;
        }
        // When the panes need more than the bar has, the first shrinks to nothing. A -1 would not
        // do: to the control it means an edge at the window's border.
        rights[0] = std::max(right, 0);
        // The font belongs to the control, so it is taken out of the device context before that is
        // given back.
        SelectObject(dc, old);
        ReleaseDC(Handle(), dc);
        CallDefault(SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
        // The texts are set after the parts, which have to exist to receive them.
        ShowFirstPane();
        for (std::size_t i = 1; i < m_panes.size(); ++i)
            SetPart(static_cast<int>(i), WideOf(m_texts[i]));
    }

    // The panes as SetPanes received them. m_texts holds the current text for the same index, so
    // both always have the same length.
    std::vector<platn::StatusPane> m_panes;
    std::vector<std::string> m_texts;
    std::wstring m_message;
    // While not empty, covers both the message and the first pane's text.
    std::wstring m_prompt;
    bool m_showsMessage = false;
};

// The status bar of the frame window belongs to, if any.
StatusBarControl* StatusBarOf(HWND window);

// The bitmap of a BMP file, its black, greys and white in the system's button colours.
HBITMAP MappedBitmap(std::span<const std::uint8_t> file) {
    // Both headers are read below without another length check. The result is null for a file too
    // short for them or with its pixels placed past its end; otherwise the caller has to delete
    // the bitmap.
    if (file.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER))
        return nullptr;
    // The colours are replaced in a copy, as the caller's bytes are read-only.
    std::vector<std::uint8_t> bytes(file.begin(), file.end());
    BITMAPFILEHEADER head;
    std::memcpy(&head, bytes.data(), sizeof head);
    auto* info = reinterpret_cast<BITMAPINFO*>(bytes.data() + sizeof head);
    if (head.bfOffBits >= bytes.size())
        return nullptr;
    // The colours have to match exactly; a slightly different grey stays as it is.
    const struct {
        COLORREF from;
        int to;
    } kMap[] = {{RGB(0, 0, 0), COLOR_BTNTEXT},
                {RGB(128, 128, 128), COLOR_BTNSHADOW},
                {RGB(192, 192, 192), COLOR_BTNFACE},
                {RGB(255, 255, 255), COLOR_BTNHIGHLIGHT}};
    auto map = [&](std::uint8_t* bgr) {
        // A DIB stores blue, green, red, the reverse of the arguments of RGB.
        const COLORREF c = RGB(bgr[2], bgr[1], bgr[0]);
        for (const auto& m : kMap)
            if (c == m.from) {
                const COLORREF to = GetSysColor(m.to);
                bgr[0] = GetBValue(to);
                bgr[1] = GetGValue(to);
                bgr[2] = GetRValue(to);
                // Leaves after the first match, so a system colour that equals a later entry is
                // not mapped a second time.
                return;
            }
    };
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biBitCount <= 8) {
        // A count of 0 means the full table: 4 bits per pixel give 16 entries of 4 bytes. Changing
        // the table recolours the pixels without touching them.
        const std::size_t colours = h.biClrUsed ? h.biClrUsed : std::size_t{1} << h.biBitCount;
        auto* table = reinterpret_cast<std::uint8_t*>(info->bmiColors);
        // A table that would run past the end of the file is left unmapped.
        if (table + colours * 4 <= bytes.data() + bytes.size())
            for (std::size_t i = 0; i < colours; ++i)
                map(table + i * 4);
    } else if (h.biBitCount == 24 && h.biCompression == BI_RGB) {
        // Rows are padded to a multiple of 4 bytes: 17 pixels take 51 bytes and a stride of 52.
        const std::size_t stride = (static_cast<std::size_t>(h.biWidth) * 3 + 3) & ~std::size_t{3};
        // A negative height marks rows stored from the top down. Their order does not matter for
        // mapping them.
        const std::size_t rows = static_cast<std::size_t>(std::abs(h.biHeight));
        if (head.bfOffBits + stride * rows <= bytes.size())
            for (std::size_t y = 0; y < rows; ++y)
                for (std::size_t x = 0; x < static_cast<std::size_t>(h.biWidth); ++x)
                    map(bytes.data() + head.bfOffBits + y * stride + x * 3);
    }
    HDC screen = GetDC(nullptr);
    // The system colours are fixed in the pixels here; a later change of the colour scheme shows
    // after the next Load.
    HBITMAP bitmap = CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT,
                                    bytes.data() + head.bfOffBits, info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

// m_buttons mirrors the control's buttons index for index, separators included with id 0. Load
// fills both, SetButtonState translates an index into a command id, and OnNotify looks up tooltips
// and prompts by id.
class ToolBarControl final : public NativeBar<platn::ToolBarWindow> {
public:
    using NativeBar::NativeBar;
    ~ToolBarControl() override {
        // The control draws from this bitmap without owning it, so the bar has to keep it and
        // delete it.
        if (m_bitmap)
            DeleteObject(m_bitmap);
    }

    bool Load(std::span<const std::uint8_t> bitmap, int imageWidth, int imageHeight,
              std::span<const platn::ToolButton> buttons, bool flat, bool showTips,
              bool showPrompts) override {
        HWND bar = Handle();
        LONG style = GetWindowLongW(bar, GWL_STYLE);
        style = flat ? style | TBSTYLE_FLAT : style & ~TBSTYLE_FLAT;
        SetWindowLongW(bar, GWL_STYLE, style);
        m_showPrompts = showPrompts;
        m_showTips = showTips;
        // Deletes the first button until none is left, as the others move up each time.
        while (CallDefault(TB_BUTTONCOUNT, 0, 0) > 0)
            CallDefault(TB_DELETEBUTTON, 0, 0);
        // The control has to know the size of TBBUTTON before it is given bitmaps or buttons.
        CallDefault(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        CallDefault(TB_SETBITMAPSIZE, 0, MAKELONG(imageWidth, imageHeight));
        // An image of 16 x 15 gets a button of 23 x 22.
        CallDefault(TB_SETBUTTONSIZE, 0, MAKELONG(imageWidth + 7, imageHeight + 7));
        HBITMAP images = MappedBitmap(bitmap);
        if (!images || imageWidth <= 0)
            return false;
        BITMAP info{};
        GetObjectW(images, sizeof info, &info);
        TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(images)};
        // The number of images in the strip: a bitmap 160 wide with images of 16 holds 10.
        if (CallDefault(TB_ADDBITMAP, static_cast<WPARAM>(info.bmWidth / imageWidth),
                        reinterpret_cast<LPARAM>(&add)) < 0) {
            DeleteObject(images);
            return false;
        }
        if (m_bitmap)
            DeleteObject(m_bitmap);
        m_bitmap = images;
        m_buttons.assign(buttons.begin(), buttons.end());
        std::vector<TBBUTTON> items;
        int image = 0;
        for (const platn::ToolButton& b : m_buttons) {
            TBBUTTON item{};
            item.idCommand = static_cast<int>(b.id);
            // A separator uses up no image, and its iBitmap is its width in pixels: ids 10, 0, 11
            // get image 0, a gap of 6 and image 1.
            if (b.id == 0) {
                item.fsStyle = TBSTYLE_SEP;
                item.iBitmap = 6;
            } else {
                item.iBitmap = image++;
                item.fsState = 0; // the update handlers enable it at idle
                item.fsStyle = TBSTYLE_BUTTON;
            }
            items.push_back(item);
        }
        CallDefault(TB_ADDBUTTONSW, items.size(), reinterpret_cast<LPARAM>(items.data()));
        // The button size may have changed the bar's height. While the bar floats its parent is no
        // frame, and this does nothing.
        LayOutFrameOf(GetParent(bar));
        return true;
    }
    platn::Rect ItemRect(int index) const override {
        RECT r{};
        ::SendMessageW(Handle(), TB_GETITEMRECT, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(&r));
        return {r.left, r.top, r.right, r.bottom};
    }
    void SetButtonState(int index, const platn::CommandState& state) override {
        // Separators have no state to set.
        if (index < 0 || static_cast<std::size_t>(index) >= m_buttons.size() ||
            m_buttons[static_cast<std::size_t>(index)].id == 0)
            return;
        const auto id = static_cast<WPARAM>(m_buttons[static_cast<std::size_t>(index)].id);
        const LRESULT old = CallDefault(TB_GETSTATE, id, 0);
        if (old < 0)
            return;
        // The control's other state bits, such as a button being pressed, are kept.
        BYTE now = static_cast<BYTE>(old) & ~(TBSTATE_ENABLED | TBSTATE_CHECKED);
        if (state.enabled)
            now |= TBSTATE_ENABLED;
        if (state.checkSet && state.checked)
            now |= TBSTATE_CHECKED;
        // Sent only for a change, so that repeated updates do not redraw the button.
        if (now != static_cast<BYTE>(old))
            CallDefault(TB_SETSTATE, id, MAKELONG(now, 0));
    }

    // The high word is the height of a button: 22 gives a bar of 26. Toolbars have a single row,
    // so the width does not matter.
    int HeightFor(int) override { return HIWORD(CallDefault(TB_GETBUTTONSIZE, 0, 0)) + 4; }

    // The frame hands its toolbars what their tooltips and hot items tell it.
    bool OnNotify(const NMHDR& hdr) {
        // True means that the notification was this bar's, and the frame then asks no further
        // toolbar.
        HWND tips = reinterpret_cast<HWND>(CallDefault(TB_GETTOOLTIPS, 0, 0));
        if (hdr.code == TTN_GETDISPINFOW && hdr.hwndFrom == tips) {
            auto& info = *reinterpret_cast<NMTTDISPINFOW*>(const_cast<NMHDR*>(&hdr));
            // The text is kept in a member because the tooltip reads it through the pointer after
            // this call has returned. With tips turned off it stays empty and no tip appears.
            m_tip.clear();
            if (m_showTips)
                if (const platn::ToolButton* b = Button(static_cast<std::uint32_t>(hdr.idFrom)))
                    m_tip = WideOf(b->tooltip);
            info.lpszText = m_tip.data();
            return true;
        }
        if (hdr.code == TBN_HOTITEMCHANGE && hdr.hwndFrom == Handle()) {
            const auto& hot = reinterpret_cast<const NMTBHOTITEM&>(hdr);
            if (m_showPrompts)
                if (StatusBarControl* status = StatusBarOf(GetParent(Handle()))) {
                    const platn::ToolButton* b = Button(static_cast<std::uint32_t>(hot.idNew));
                    // Leaving the buttons, or reaching an item without a known id, clears the
                    // prompt and brings back what the first pane showed before.
                    status->ShowPrompt((hot.dwFlags & HICF_LEAVING) || !b ? std::wstring()
                                                                          : WideOf(b->prompt));
                }
            return true;
        }
        return false;
    }

    void Notified(std::uint32_t id, std::uint32_t) override { Owner().Command(id); }

protected:
    bool IsBackground(POINT at) const override {
        // The control answers with a button's index, or a negative number for a separator or free
        // space, so the bar can be dragged by its separators too.
        return ::SendMessageW(Handle(), TB_HITTEST, 0, reinterpret_cast<LPARAM>(&at)) < 0;
    }
    // The buttons and the windows over them, end to end.
    SIZE FloatingSize() override {
        const int count = static_cast<int>(CallDefault(TB_BUTTONCOUNT, 0, 0));
        // Starts with the right edge of the last button; the loop widens this for child windows
        // that reach farther.
        int width = count > 0 ? ItemRect(count - 1).right : 0;
        for (HWND child = GetWindow(Handle(), GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            // The tooltip window is no part of the bar's width.
            if (child == reinterpret_cast<HWND>(CallDefault(TB_GETTOOLTIPS, 0, 0)))
                continue;
            RECT r{};
            GetWindowRect(child, &r);
            // From screen to bar coordinates, the ones ItemRect uses.
            MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&r), 2);
            width = std::max<int>(width, r.right);
        }
        return {width + 4, HeightFor(width)};
    }
    LRESULT Proc(UINT message, WPARAM wParam, LPARAM lParam) override {
        return NativeBar::Proc(message, wParam, lParam);
    }

private:
    const platn::ToolButton* Button(std::uint32_t id) const {
        for (const platn::ToolButton& b : m_buttons)
            if (b.id == id && id != 0)
                return &b;
        return nullptr;
    }

    HBITMAP m_bitmap = nullptr;
    std::vector<platn::ToolButton> m_buttons;
    std::wstring m_tip;
    bool m_showTips = false;
    bool m_showPrompts = false;
};

// The bar does not measure itself: it is as high as SetClientSize last said, docked or floating,
// and the width from there counts only while it floats.
class DialogBarControl final : public NativeBar<platn::DialogBarWindow> {
public:
    using NativeBar::NativeBar;
    void SetClientSize(int width, int height) override {
        m_width = width;
        m_height = height;
        LayOutFrameOf(GetParent(Handle()));
    }
    int HeightFor(int) override { return m_height; }
    SIZE FloatingSize() override { return {m_width, m_height}; }

    LRESULT Proc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The low word is the new client width.
        if (message == WM_SIZE)
            FitChildren(LOWORD(lParam));
        return NativeBar::Proc(message, wParam, lParam);
    }

private:
    // A control reaching past the edge is narrowed to end inside it, and has its width back
    // as the bar grows; the places are those the controls had when the bar was first laid out.
    void FitChildren(int width) {
        for (HWND child = GetWindow(Handle(), GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            // The place is read the first time a child is seen and not again. Later its window may
            // already be narrowed, and reading it then would lose the full width.
            auto [place, fresh] = m_places.try_emplace(child);
            if (fresh) {
                GetWindowRect(child, &place->second);
                MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&place->second), 2);
            }
            const RECT& r = place->second;
            // A control from 100 to 300 ends at 248 in a bar 250 wide and at 300 again in one 400
            // wide. At 50 it ends at 101, so that one pixel of width is left.
            const int right = std::min<int>(r.right, std::max<int>(width - 2, r.left + 1));
            SetWindowPos(child, nullptr, 0, 0, right - r.left, r.bottom - r.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }

    int m_width = 0;
    int m_height = 0;
    // The full places, in the bar's client coordinates.
    std::map<HWND, RECT> m_places;
};

// The bars are kept as window handles, and their objects are looked up at each use, so a bar that
// is gone drops out without having to sign off. Layout, focus, menu states, prompts and the end of
// the session all pass through Proc.
class FrameControl final : public Native<platn::FrameWindow> {
    static constexpr UINT kLayOutMessage = WM_APP + 2;

public:
    using Native::Native;
    ~FrameControl() override {
        if (Handle()) {
            HMENU menu = GetMenu(Handle());
            ::SetMenu(Handle(), nullptr);
            if (menu)
                DestroyMenu(menu);
        }
        for (HICON icon : {m_bigIcon, m_smallIcon})
            if (icon)
                DestroyIcon(icon);
    }

    void SetMenu(std::span<const platn::MenuItem> bar) override {
        // Prompts and the place of the recent files belong to the old menu; Build fills them anew.
        m_prompts.clear();
        m_recent = {};
        HMENU menu = CreateMenu();
        Build(menu, bar);
        HMENU old = GetMenu(Handle());
        ::SetMenu(Handle(), menu);
        // Windows leaves a replaced menu to the program. It is destroyed, with its popups, after
        // the window has let go of it.
        if (old)
            DestroyMenu(old);
        DrawMenuBar(Handle());
    }
    void SetIcon(std::span<const std::uint8_t> iconGroup) override {
        HICON big = IconFromGroup(iconGroup.data(), iconGroup.size(), GetSystemMetrics(SM_CXICON),
                                  GetSystemMetrics(SM_CYICON));
        HICON small = IconFromGroup(iconGroup.data(), iconGroup.size(),
                                    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
        CallDefault(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
        CallDefault(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
        // The old icons go after the window has the new ones, so it does not refer to a destroyed
        // icon.
        for (HICON icon : {m_bigIcon, m_smallIcon})
            if (icon)
                DestroyIcon(icon);
        m_bigIcon = big;
        m_smallIcon = small;
    }
    void SetText(std::string_view bytes) override {
        // From here on Text reads the window's own text again.
        m_title.reset();
        SetTextBytes(bytes);
    }
    std::string Text() const override { return m_title ? *m_title : TextBytes(); }
    void SetTitleWithFile(std::string_view bytes, std::string_view fileName,
                          std::string_view rest) override {
        // The file name is converted apart from the rest, and the window's text may differ from
        // bytes. Text therefore returns the bytes kept in m_title, not what the window shows.
        const std::wstring title = Wide(fileName).value_or(WideOf(fileName)) + WideOf(rest);
        CallDefault(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.c_str()));
        m_title = std::string(bytes);
    }
    void SetClient(platn::Window& view) override {
        NativeBase* base = BaseOf(&view);
        m_client = base ? base->Handle() : nullptr;
        LayOut();
    }
    void Activate() override {
        // SW_RESTORE brings back a minimized frame; on a maximized one it would undo the
        // maximizing, so that gets SW_SHOW.
        if (IsIconic(Handle()))
            ::ShowWindow(Handle(), SW_RESTORE);
        else
            ::ShowWindow(Handle(), SW_SHOW);
        SetForegroundWindow(Handle());
        SetActiveWindow(Handle());
    }

    // The bars in the order they were made, outermost first.
    void AddBar(HWND bar) { m_bars.push_back(bar); }

    StatusBarControl* StatusBar() const {
        // The first status bar in the order of making; null if there is none, and callers then
        // skip the prompt.
        for (HWND bar : m_bars)
            if (auto* status = dynamic_cast<StatusBarControl*>(FromHandle(bar)))
                return status;
        return nullptr;
    }

    // While the frame is hidden (as it is made) its layout waits for it to be shown.
    void LayOut() {
        if (!Handle() || !IsWindowVisible(Handle()))
            return;
        RECT client{};
        GetClientRect(Handle(), &client);
        const int width = client.right;
        int top = 0;
        int bottom = client.bottom;
        // Each bar takes its strip from what the earlier ones left. In a client area 600 high, a
        // toolbar of 26 goes to 0 and a status bar of 20 to 580; the view gets 554 from 26 on.
        for (HWND bar : m_bars) {
            NativeBase* base = FromHandle(bar);
            auto* layout = dynamic_cast<BarLayout*>(base);
            if (!layout || !base->IsShown() || GetParent(bar) != Handle())
                continue; // gone, hidden or floating
            const int height = layout->HeightFor(width);
            if (layout->Edge() == kAlignBottom) {
                bottom -= height;
                MoveWindow(bar, 0, bottom, width, height, TRUE);
            } else {
                MoveWindow(bar, 0, top, width, height, TRUE);
                top += height;
            }
        }
        // Bars that need more than the frame's height leave the view with a height of 0, not a
        // negative one.
        if (m_client && IsWindow(m_client))
            MoveWindow(m_client, 0, top, width, std::max(bottom - top, 0), TRUE);
    }

    LRESULT Proc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_SIZE:
            LayOut();
            return 0;
        case WM_SHOWWINDOW:
            if (wParam) {
                // Shown now: visible as the layout asks.
                const LRESULT result = CallDefault(message, wParam, lParam);
                // Posted, not called: the window does not count as visible until this message is
                // done, and LayOut would return at once.
                PostMessageW(Handle(), kLayOutMessage, 0, 0);
                return result;
            }
            return NativeBase::Proc(message, wParam, lParam);
        case kLayOutMessage:
            LayOut();
            return 0;
        case WM_ACTIVATE:
            // The focus comes back where it was when the frame is active again.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                // A focus outside the frame's children is not remembered, and the view gets it
                // next time.
                m_lastFocus = focus && IsChild(Handle(), focus) ? focus : nullptr;
            }
            return CallDefault(message, wParam, lParam);
        case WM_SETFOCUS:
            // Since the frame was left, the control may have been destroyed, hidden or moved into
            // a floating window. The view takes the focus then.
            if (m_lastFocus && IsWindow(m_lastFocus) && IsChild(Handle(), m_lastFocus) &&
                IsWindowVisible(m_lastFocus))
                SetFocus(m_lastFocus);
            else if (m_client && IsWindow(m_client))
                SetFocus(m_client);
            return 0;
        case WM_INITMENUPOPUP:
            // Items are brought up to date as their popup opens, so changes in between need not be
            // reported to the menu.
            UpdatePopup(reinterpret_cast<HMENU>(wParam));
            return 0;
        case WM_MENUSELECT:
            ShowMenuPrompt(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
            return 0;
        case WM_EXITMENULOOP:
            if (StatusBarControl* status = StatusBar())
                status->ShowPrompt({});
            return 0;
        case WM_NOTIFY: {
            const NMHDR& hdr = *reinterpret_cast<const NMHDR*>(lParam);
            // Toolbars are asked in turn until one recognizes its own window or tooltip in the
            // notification.
            for (HWND bar : m_bars)
                if (auto* tools = dynamic_cast<ToolBarControl*>(FromHandle(bar)))
                    if (tools->OnNotify(hdr))
                        return 0;
            return CallDefault(message, wParam, lParam);
        }
        case WM_QUERYENDSESSION:
            // Windows lets the program ask here; a Cancel keeps the session.
            if (platn::Application* app = RunningApplication())
                return app->CommitSession([] { return true; }) ? TRUE : FALSE;
            return TRUE;
        case WM_ENDSESSION:
            // wParam is 0 when the session goes on after all, for instance because another program
            // refused.
            if (wParam)
                if (platn::Application* app = RunningApplication())
                    app->EndWithoutAsking();
            return 0;
        default:
            return NativeBase::Proc(message, wParam, lParam);
        }
    }

private:
    // The menu item that the list of recent files replaces. File i has the id firstId + i and the
    // prompt at i; text is the item's own, shown while the list is empty.
    struct RecentPlace {
        HMENU popup = nullptr;
        std::uint32_t firstId = 0;
        std::wstring text;
        std::vector<std::string> prompts;
    };

    void Build(HMENU menu, std::span<const platn::MenuItem> items) {
        for (const platn::MenuItem& item : items) {
            const std::wstring text = WideOf(item.text);
            switch (item.type) {
            case platn::MenuItem::Type::Separator:
                AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
                break;
            case platn::MenuItem::Type::Popup: {
                HMENU popup = CreatePopupMenu();
                // A popup is filled before it is attached. From then on it belongs to its menu and
                // is destroyed with it.
                Build(popup, item.items);
                AppendMenuW(menu, MF_POPUP | MF_STRING | (item.grayed ? MF_GRAYED : 0),
                            reinterpret_cast<UINT_PTR>(popup), text.c_str());
                break;
            }
            case platn::MenuItem::Type::Command:
                AppendMenuW(menu, MF_STRING | (item.grayed ? MF_GRAYED : 0), item.id, text.c_str());
                m_prompts[item.id] = item.prompt;
                // There is one such place in a menu: a later item marked this way replaces an
                // earlier one.
                if (item.recentFiles)
                    m_recent = {menu, item.id, text, {}};
                break;
            }
        }
    }

    void UpdatePopup(HMENU popup) {
        // Comes before the count, as it adds and removes items, and the new ones need their states
        // too.
        if (popup == m_recent.popup)
            UpdateRecentFiles();
        const int count = GetMenuItemCount(popup);
        for (int i = 0; i < count; ++i) {
            const UINT id = GetMenuItemID(popup, i);
            // A separator has the id 0 and a popup -1; neither is a command to ask about.
            if (id == 0 || id == static_cast<UINT>(-1))
                continue;
            const platn::CommandState state = Owner().QueryCommand(id);
            EnableMenuItem(popup, static_cast<UINT>(i),
                           MF_BYPOSITION | (state.enabled ? MF_ENABLED : MF_GRAYED));
            CheckMenuItem(popup, static_cast<UINT>(i),
                          MF_BYPOSITION |
                              (state.checkSet && state.checked ? MF_CHECKED : MF_UNCHECKED));
        }
    }

    void UpdateRecentFiles() {
        HMENU popup = m_recent.popup;
        int place = -1;
        // Backwards, so that a deletion does not shift the items still to visit. The added items
        // stand after the first one, so place stays right. With firstId 100, the ids 101 to 115
        // are removed and 100 is kept to mark the spot.
        for (int i = GetMenuItemCount(popup); i-- > 0;) {
            const UINT id = GetMenuItemID(popup, i);
            if (id == m_recent.firstId)
                place = i;
            else if (id > m_recent.firstId && id < m_recent.firstId + 16)
                DeleteMenu(popup, static_cast<UINT>(i), MF_BYPOSITION);
        }
        if (place < 0)
            return;
        const std::vector<platn::WindowOwner::RecentFile> files = Owner().RecentFiles();
        m_recent.prompts.clear();
        // The first item is rewritten, not removed: it carries the first file, or its original
        // text when there are none.
        ModifyMenuW(popup, static_cast<UINT>(place), MF_BYPOSITION | MF_STRING, m_recent.firstId,
                    files.empty() ? m_recent.text.c_str()
                                  : RecentFileText(0, files[0].path).c_str());
        // At most 16 files, as many as the ids cleared above. With the first item at 7, the second
        // file goes in at 8 with firstId + 1.
        for (std::size_t i = 0; i < files.size() && i < 16; ++i) {
            m_recent.prompts.push_back(files[i].prompt);
            if (i > 0)
                InsertMenuW(popup, static_cast<UINT>(place + static_cast<int>(i)),
                            MF_BYPOSITION | MF_STRING, m_recent.firstId + i,
                            RecentFileText(i, files[i].path).c_str());
        }
    }

    void ShowMenuPrompt(UINT item, UINT flags, HMENU menu) {
        StatusBarControl* status = StatusBar();
        if (!status)
            return;
        // 0xFFFF without a menu means that the menu was closed. For a popup, item is a position
        // and not an id, so it must not be looked up below.
        if ((flags == 0xFFFF && !menu) || (flags & (MF_POPUP | MF_SEPARATOR))) {
            status->ShowPrompt({});
            return;
        }
        std::string prompt;
        // Checked against firstId first, as the unsigned difference would wrap round. With firstId
        // 100, item 102 takes the prompt at 2. While the list is empty, the first item falls
        // through to its own prompt in m_prompts.
        if (menu == m_recent.popup && item >= m_recent.firstId &&
            item - m_recent.firstId < m_recent.prompts.size())
            prompt = m_recent.prompts[item - m_recent.firstId];
        else if (const auto found = m_prompts.find(item); found != m_prompts.end())
            prompt = found->second;
        // An item without a prompt still takes the idle text away while it is highlighted.
        status->ShowPrompt(prompt.empty() ? std::wstring(L" ") : WideOf(prompt));
    }

    HWND m_client = nullptr;
    HWND m_lastFocus = nullptr;
    std::vector<HWND> m_bars;
    std::map<std::uint32_t, std::string> m_prompts;
    RecentPlace m_recent;
    // Holds a value only after SetTitleWithFile, until SetText clears it.
    std::optional<std::string> m_title;
    HICON m_bigIcon = nullptr;
    HICON m_smallIcon = nullptr;
};

StatusBarControl* StatusBarOf(HWND window) {
    // A window that is no frame, or an unknown one, gives null, and the prompt is not shown.
    auto* frame = dynamic_cast<FrameControl*>(NativeBase::FromHandle(window));
    return frame ? frame->StatusBar() : nullptr;
}

template <class Bar>
std::unique_ptr<platn::Window> MakeBarOf(platn::WindowOwner& owner, platn::CreateParams params,
                                         NativeBase* parent, const wchar_t* className,
                                         std::uint32_t style) {
    // Added before the bar is made, as both its constructor and Create are given these parameters.
    params.style |= style;
    auto bar = std::make_unique<Bar>(owner, params);
    // The bar is registered with the frame only after Create has succeeded; on failure it is freed
    // here and leaves no trace in the frame.
    if (!bar->Create(className, params, parent))
        return nullptr;
    if (auto* frame = dynamic_cast<FrameControl*>(parent)) {
        frame->AddBar(bar->Handle());
        // The bar has to know its frame before it can be dragged or docked. The layout comes last
        // and gives it its first place.
        bar->Placed(frame->Handle());
        frame->LayOut();
    }
    return bar;
}

} // namespace

void LayOutFrameOf(HWND window) {
    // For any window but a frame nothing happens, so a bar may pass whatever parent it has at the
    // moment.
    if (auto* frame = dynamic_cast<FrameControl*>(NativeBase::FromHandle(window)))
        frame->LayOut();
}

std::unique_ptr<platn::Window> MakeBar(platn::WindowOwner& owner, const platn::CreateParams& params,
                                       NativeBase* parent) {
    // Keeps the common controls from aligning themselves to an edge of the parent and from drawing
    // a line on top: LayOut places them.
    constexpr std::uint32_t kPlacedByFrame = CCS_NOPARENTALIGN | CCS_NODIVIDER;
    switch (params.kind) {
    case platn::WindowKind::Frame: {
        platn::CreateParams frame = params;
        // The frame does not paint over its bars and the view, which would flicker when it is
        // resized.
        frame.style |= WS_CLIPCHILDREN;
        auto window = std::make_unique<FrameControl>(owner, frame);
        if (!window->Create(nullptr, frame, nullptr))
            return nullptr;
        return window;
    }
    case platn::WindowKind::ToolBar:
        // CCS_NORESIZE makes the toolbar keep the size it is given. The status bar goes without
        // it, because its HeightFor relies on the control choosing its own height.
        return MakeBarOf<ToolBarControl>(owner, params, parent, TOOLBARCLASSNAMEW,
                                         kPlacedByFrame | CCS_NORESIZE | TBSTYLE_TOOLTIPS);
    case platn::WindowKind::StatusBar:
        return MakeBarOf<StatusBarControl>(owner, params, parent, STATUSCLASSNAMEW,
                                           kPlacedByFrame | SBARS_SIZEGRIP);
    case platn::WindowKind::DialogBar:
        return MakeBarOf<DialogBarControl>(owner, params, parent, nullptr, WS_CLIPCHILDREN);
    default:
        return nullptr;
    }
}

} // namespace win32
