// The print preview on Win32: the model's bar of buttons, its pages on grey (each drawn once by
// the view's printing into a metafile made on the printer's DC, then played scaled, so that the
// screen shows the printer's own layout), scroll bars while zoomed in, and its status line.

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/text/Cp932.h"
#include "platform/win32/print/GdiPrint.h"
#include "platform/win32/print/PrintDialogs.h"

namespace win32 {

using platform::native::PreviewModel;
using Button = PreviewModel::Button;

namespace {

constexpr wchar_t kClassName[] = L"RanvelPrintPreview";
constexpr int kGap = 16;       // pixels around and between the pages
constexpr int kBarHeight = 32; // the button bar
constexpr int kButtonWidth = 96;
// Button i has the command id 100 + i, well clear of IDCANCEL, which Esc sends.
constexpr int kFirstButtonId = 100;
// Pixels moved by one scroll bar arrow click or one wheel message.
constexpr int kScrollLine = 32;

std::wstring Wide(std::string_view bytes) {
    const std::u16string text = cp932::DecodeAnsi(bytes);
    // Copied unit by unit, which holds because wchar_t has 16 bits on Windows.
    return {text.begin(), text.end()};
}

// Declared ahead for RegisterClassOnce. Its body needs the complete Impl and so comes after it.
LRESULT CALLBACK PreviewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void RegisterClassOnce() {
    // The initializer of a function's static runs once, however many previews open. A failed
    // registration shows later, when CreateWindowExW in Make returns null.
    static const bool registered = [] {
        WNDCLASSW c{};
        c.lpfnWndProc = PreviewProc;
        c.hInstance = GetModuleHandleW(nullptr);
        c.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        c.hbrBackground = nullptr; // the pages' area paints itself
        c.lpszClassName = kClassName;
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
        return RegisterClassW(&c) != 0;
    }();
    (void)registered;
}

} // namespace

// The state behind a PreviewWindow. The window keeps this object's address in its user data, so
// the object must not move while the window exists; the unique_ptr in PreviewWindow sees to that.
// The model and the device are held by reference and must outlive it.
struct PreviewWindow::Impl {
    PreviewModel& model;
    platform::native::PrintDevice& device;
    std::function<void(int)> drawPage;
    // Set by PreviewProc at WM_NCCREATE and null again after WM_NCDESTROY.
    HWND window = nullptr;
    HWND status = nullptr;
    HWND tooltips = nullptr;
    // In the order of kButtons: one index serves for the button, its command id and its place on
    // the bar.
    HWND buttons[std::size(PreviewModel::kButtons)] = {};
    // Empty while the preview runs. Click sets it, and the loop in RunPreview stops on it.
    std::optional<PreviewModel::Outcome> ended;
    // Keyed by page number. The destructor deletes the metafiles.
    std::map<int, HENHMETAFILE> pages; // drawn once each
    // How far the pages are shifted, in pixels. Layout keeps it in range.
    POINT scroll{0, 0};

    Impl(PreviewModel& m, platform::native::PrintDevice& d, std::function<void(int)> draw)
        : model(m), device(d), drawPage(std::move(draw)) {}

    ~Impl() {
        for (auto& [page, metafile] : pages)
            DeleteEnhMetaFile(metafile);
        // DestroyWindow sends WM_NCDESTROY, during which PreviewProc still uses this object. If
        // the window went earlier, window is null and nothing is destroyed twice.
        if (window)
            DestroyWindow(window);
    }

    void Make(HWND owner) {
        RegisterClassOnce();
        wchar_t title[256] = {};
        if (owner)
            GetWindowTextW(owner, title, 256);
        // These values stand if the system does not give its work area. On a work area of 1366 by
        // 728 the window becomes 900 by 728.
        RECT work{0, 0, 900, 1000};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        const int width = std::min<int>(900, work.right - work.left);
        const int height = std::min<int>(1000, work.bottom - work.top);
        // this travels as the creation parameter, so messages that arrive before the call returns
        // already reach Handle, when the children are still null. WS_CLIPCHILDREN keeps the
        // painting of the pages off the buttons and the status line.
        window = CreateWindowExW(
            0, kClassName, title, WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN,
            work.left, work.top, width, height, owner, nullptr, GetModuleHandleW(nullptr), this);
        if (!window)
            return;
        const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        tooltips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, TTS_ALWAYSTIP, 0, 0, 0,
                                   0, window, nullptr, GetModuleHandleW(nullptr), nullptr);
        for (std::size_t i = 0; i < std::size(buttons); ++i) {
            // Left edges are at 4, 104, 204 and so on; each button is 24 pixels high in the bar of
            // 32.
            buttons[i] = CreateWindowExW(
                0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                4 + static_cast<int>(i) * (kButtonWidth + 4), 4, kButtonWidth, kBarHeight - 8,
                window, reinterpret_cast<HMENU>(kFirstButtonId + i), GetModuleHandleW(nullptr),
                nullptr);
            SendMessageW(buttons[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
        // Made without a size: the control places itself at the bottom on the WM_SIZE that Layout
        // sends it.
        status = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                 window, nullptr, GetModuleHandleW(nullptr), nullptr);
        Refresh();
    }

    // Brings the controls in line with the model. It runs after each click that leaves the preview
    // open, since one click can change the texts and states of other buttons.
    void Refresh() {
        for (std::size_t i = 0; i < std::size(buttons); ++i) {
            const Button button = PreviewModel::kButtons[i];
            SetWindowTextW(buttons[i], Wide(model.Text(button)).c_str());
            EnableWindow(buttons[i], model.Enabled(button));
            // A named string, because the tool's text pointer must stay valid through the messages
            // below.
            std::wstring tip = Wide(model.Tooltip(button));
            TTTOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            // The tool is identified by the button's handle, and the tooltip watches the button's
            // mouse messages itself, so the message loop need not relay them.
            tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            tool.hwnd = window;
            tool.uId = reinterpret_cast<UINT_PTR>(buttons[i]);
            tool.lpszText = tip.data();
            // Asks first whether the button is already known, so that repeated calls do not add
            // the same tool again.
            if (tooltips && !tip.empty() &&
                !SendMessageW(tooltips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)))
                SendMessageW(tooltips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
        SetWindowTextW(status, Wide(model.StatusText()).c_str());
        Layout();
    }

    RECT PagesArea() const {
        RECT client{};
        GetClientRect(window, &client);
        RECT bar{};
        // Without a status line yet, its height counts as 0.
        if (status)
            GetWindowRect(status, &bar);
        client.top += kBarHeight;
        client.bottom -= bar.bottom - bar.top;
        // In a very low window the bars would overlap: a client height of 40 with a status line of
        // 22 gives top 32 and bottom 18. The bottom is raised to 32, an empty area rather than an
        // inverted one.
        client.bottom = std::max(client.top, client.bottom);
        return client;
    }

    // The lower bounds here and in PaperHeight keep Scale from dividing by zero when the geometry
    // has no size.
    double PaperWidth() const { return std::max(1.0, model.Geometry().paperWidth); }
    double PaperHeight() const { return std::max(1.414, model.Geometry().paperHeight); }

    // Screen pixels per device unit: the fit of the pages drawn, scaled by the zoom.
    double Scale(const RECT& area) const {
        const int n = model.PagesDrawn();
        // n pages stand side by side with a gap before, between and after them. Two pages of 4000
        // units in 1000 pixels: (1000 - 48) / 8000 = 0.119.
        const double fitW = (area.right - area.left - kGap * (n + 1.0)) / (n * PaperWidth());
        const double fitH = (area.bottom - area.top - 2.0 * kGap) / PaperHeight();
        // The smaller factor lets both directions fit. The floor keeps the scale positive when the
        // area is smaller than the gaps. Each zoom step doubles: 0 is the fit, 1 twice, 2 four
        // times.
        return std::max(0.01, std::min(fitW, fitH)) * (1 << model.Zoom());
    }

    SIZE Content(const RECT& area) const {
        const int n = model.PagesDrawn();
        const double scale = Scale(area);
        // Gaps keep their 16 pixels at each zoom. Two pages of 4000 units at a scale of 0.238 take
        // 1904 + 48 = 1952 pixels.
        return {static_cast<LONG>(n * PaperWidth() * scale) + kGap * (n + 1),
                static_cast<LONG>(PaperHeight() * scale) + 2 * kGap};
    }

    // The scroll bars while the pages are larger than their area.
    void Layout() {
        if (!window)
            return;
        // Goes first: the status line takes its new place, and PagesArea below measures it.
        SendMessageW(status, WM_SIZE, 0, 0);
        const RECT area = PagesArea();
        const SIZE content = Content(area);
        const auto bar = [&](int which, LONG size, LONG page, LONG& at) {
            // at refers to scroll.x or scroll.y, so this corrects the stored position. Content of
            // 1952 in 1000 pixels allows 0 to 952. The inner maximum keeps the upper limit from
            // falling below 0 when the content is smaller. At zoom 0 everything fits and the
            // position returns to 0.
            at = model.Zoom() == 0 ? 0 : std::clamp<LONG>(at, 0, std::max<LONG>(0, size - page));
            // The range includes its last value, hence size - 1. SIF_DISABLENOSCROLL greys a bar
            // that is not needed instead of removing it, so the client area, and with it the fit,
            // does not change as bars come and go.
            SCROLLINFO info{sizeof info,
                            SIF_ALL | SIF_DISABLENOSCROLL,
                            0,
                            model.Zoom() == 0 ? 0 : size - 1,
                            static_cast<UINT>(std::max<LONG>(1, page)),
                            at,
                            0};
            SetScrollInfo(window, which, &info, TRUE);
        };
        bar(SB_HORZ, content.cx, area.right - area.left, scroll.x);
        bar(SB_VERT, content.cy, area.bottom - area.top, scroll.y);
        // No erasing is asked for, because Paint fills the pages' area first.
        InvalidateRect(window, nullptr, FALSE);
    }

    // Records the page on first request and returns the stored recording afterwards. Zooming and
    // scrolling thus only play it again and never call drawPage for it.
    HENHMETAFILE PageMetafile(int page) {
        if (const auto found = pages.find(page); found != pages.end())
            return found->second;
        // Sizes are in device units: a paper 4200 units wide at 0.05 mm each is 210 mm, which
        // makes the frame 21000 wide.
        const auto& g = model.Geometry();
        // The metafile takes its resolution and measures from this DC, so text is laid out as on
        // the device.
        const HDC reference = reinterpret_cast<HDC>(DeviceDc(device));
        // The frame in hundredths of a millimetre: the paper.
        const RECT frame{0, 0, static_cast<LONG>(g.paperWidth * g.millimetresPerUnit * 100),
                         static_cast<LONG>(g.paperHeight * g.millimetresPerUnit * 100)};
        const HDC dc = CreateEnhMetaFileW(reference, nullptr, &frame, nullptr);
        if (!dc)
            return nullptr;
        // Limits the drawing to the part of the paper the geometry gives as paintable. The origin
        // is the paper's corner, the same one DrawDeviceOn uses.
        IntersectClipRect(dc, static_cast<int>(g.paintLeft), static_cast<int>(g.paintTop),
                          static_cast<int>(g.paintLeft + g.paintWidth),
                          static_cast<int>(g.paintTop + g.paintHeight));
        // From here until the call with 0 the device draws into the metafile. That call must come
        // before CloseEnhMetaFile, after which dc is no longer valid and the device must not hold
        // it.
        DrawDeviceOn(device, reinterpret_cast<std::uintptr_t>(dc));
        drawPage(page);
        DrawDeviceOn(device, 0);
        const HENHMETAFILE metafile = CloseEnhMetaFile(dc);
        pages.emplace(page, metafile);
        return metafile;
    }

    // Draws into any DC, for WM_PAINT as well as for PaintPages. The positions are those of the
    // window's client area, with its scrolling.
    void Paint(HDC dc, const RECT& area) {
        const HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
        FillRect(dc, &area, grey);
        DeleteObject(grey);
        const int n = model.PagesDrawn();
        const double scale = Scale(area);
        const int pageW = static_cast<int>(PaperWidth() * scale);
        const int pageH = static_cast<int>(PaperHeight() * scale);
        const int totalW = n * pageW + kGap * (n - 1);
        // Centres the row while it is narrower than the area, else starts it one gap from the
        // left. Two pages of 400 pixels in 1000: the row is 816 wide and starts at 92.
        int x = area.left + std::max<int>(kGap, (area.right - area.left - totalW) / 2) - scroll.x;
        const int y = area.top + kGap - scroll.y;
        for (int i = 0; i < n; ++i) {
            const int page = model.CurrentPage() + i;
            const RECT sheet{x, y, x + pageW, y + pageH};
            // Filled before the sheet, which covers all of it but a strip of 3 pixels at the right
            // and the bottom.
            const RECT shadow{x + 3, y + 3, x + pageW + 3, y + pageH + 3};
            FillRect(dc, &shadow, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            FillRect(dc, &sheet, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            // Past the last page the sheet stays blank, as when two pages are shown and the
            // current one is the last.
            if (page <= model.PageCount())
                if (const HENHMETAFILE metafile = PageMetafile(page))
                    PlayEnhMetaFile(dc, metafile, &sheet);
            x += pageW + kGap;
        }
    }

    void Click(std::size_t index) {
        const Button button = PreviewModel::kButtons[index];
        // Keys and the closing of the window arrive here too, and a disabled control does not stop
        // those.
        if (!model.Enabled(button))
            return;
        const PreviewModel::Outcome outcome = model.Click(button);
        // Any outcome but Shown ends the preview. The window is left as it is, since the loop in
        // RunPreview stops next.
        if (outcome != PreviewModel::Outcome::Shown) {
            ended = outcome;
            return;
        }
        Refresh();
    }

    // Gives keys, Esc and the window's closing the same path as a mouse click, with the same test
    // for a disabled button.
    void ClickIfThere(Button button) {
        for (std::size_t i = 0; i < std::size(PreviewModel::kButtons); ++i)
            if (PreviewModel::kButtons[i] == button)
                Click(i);
    }

    // A window that is not one of the buttons leaves button empty, which tells the model that none
    // is under the mouse.
    void Hover(HWND over) {
        std::optional<Button> button;
        for (std::size_t i = 0; i < std::size(buttons); ++i)
            if (buttons[i] == over)
                button = PreviewModel::kButtons[i];
        model.Hover(button);
        // Only the status text is renewed. This runs as the mouse moves, and Refresh would repaint
        // the pages each time.
        SetWindowTextW(status, Wide(model.StatusText()).c_str());
    }

    void Scroll(int which, WPARAM request) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        // Read from the bar because the message carries only 16 bits of the thumb's position,
        // while nTrackPos has 32.
        GetScrollInfo(window, which, &info);
        LONG& at = which == SB_HORZ ? scroll.x : scroll.y;
        // The horizontal requests have the same values as the vertical ones (SB_LINELEFT equals
        // SB_LINEUP), so one switch serves both bars.
        switch (LOWORD(request)) {
        case SB_LINEUP:
            at -= kScrollLine;
            break;
        case SB_LINEDOWN:
            at += kScrollLine;
            break;
        case SB_PAGEUP:
            at -= static_cast<LONG>(info.nPage);
            break;
        case SB_PAGEDOWN:
            at += static_cast<LONG>(info.nPage);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            at = info.nTrackPos;
            break;
        default:
            return;
        }
        // The cases above may step outside the range; Layout clamps the position, moves the thumb
        // and asks for a repaint.
        Layout();
    }

    // Messages dealt with return at once. A break leads to the default procedure at the end.
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            // IsDialogMessageW in RunPreview turns Esc into this command.
            if (id == IDCANCEL)
                ClickIfThere(Button::Close);
            else if (id >= kFirstButtonId &&
                     id < kFirstButtonId + static_cast<int>(std::size(buttons)))
                Click(static_cast<std::size_t>(id - kFirstButtonId));
            return 0;
        }
        case WM_CLOSE:
            // Not passed on, because the default procedure would destroy the window here. Close
            // goes through the model instead, and the window lives until PreviewWindow is
            // destroyed.
            ClickIfThere(Button::Close);
            return 0;
        case WM_SIZE:
            Layout();
            return 0;
        case WM_SETCURSOR:
            Hover(reinterpret_cast<HWND>(wParam));
            // The default procedure still has to set the cursor.
            break;
        case WM_HSCROLL:
        case WM_VSCROLL:
            Scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, wParam);
            return 0;
        case WM_MOUSEWHEEL:
            // One message moves one line; only the sign of the turn counts.
            Scroll(SB_VERT, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN);
            return 0;
        // RunPreview sends these keys here directly, since the focus is usually on a button.
        case WM_KEYDOWN: {
            const bool ctrl = GetKeyState(VK_CONTROL) < 0;
            if (wParam == VK_NEXT)
                ClickIfThere(Button::Next);
            else if (wParam == VK_PRIOR)
                ClickIfThere(Button::Prev);
            else if (ctrl && (wParam == VK_ADD || wParam == VK_OEM_PLUS))
                ClickIfThere(Button::ZoomIn);
            else if (ctrl && (wParam == VK_SUBTRACT || wParam == VK_OEM_MINUS))
                ClickIfThere(Button::ZoomOut);
            return 0;
        }
        case WM_ERASEBKGND:
            // Claims the background is done, which avoids a flash before Paint.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(window, &paint);
            Paint(dc, PagesArea());
            EndPaint(window, &paint);
            return 0;
        }
        default:
            break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};

namespace {

// Finds the Impl of a window and passes messages to it. Those that come before WM_NCCREATE, when
// no Impl is stored yet, go to the default procedure.
LRESULT CALLBACK PreviewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* impl = static_cast<PreviewWindow::Impl*>(
            reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        // Set here and not only from the result of CreateWindowExW, as Handle needs it for
        // messages during creation.
        impl->window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(impl));
    }
    auto* impl = reinterpret_cast<PreviewWindow::Impl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // The last message of a window. Clearing both links keeps the destructor from destroying it
    // again and later calls from reaching the Impl.
    if (message == WM_NCDESTROY && impl) {
        impl->window = nullptr;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return impl && impl->window == window ? impl->Handle(message, wParam, lParam)
                                          : DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

PreviewWindow::PreviewWindow(PreviewModel& model, platform::native::PrintDevice& device,
                             std::function<void(int page)> drawPage, std::uintptr_t owner)
    : m_impl(std::make_unique<Impl>(model, device, std::move(drawPage))) {
    // If no window can be made, Handle() gives 0, which RunPreview checks.
    m_impl->Make(reinterpret_cast<HWND>(owner));
}

// Defined here, where Impl is complete, as the unique_ptr needs to delete it.
PreviewWindow::~PreviewWindow() = default;

std::uintptr_t PreviewWindow::Handle() const {
    return reinterpret_cast<std::uintptr_t>(m_impl->window);
}

std::uintptr_t PreviewWindow::ButtonHandle(Button button) const {
    for (std::size_t i = 0; i < std::size(PreviewModel::kButtons); ++i)
        if (PreviewModel::kButtons[i] == button)
            return reinterpret_cast<std::uintptr_t>(m_impl->buttons[i]);
    return 0;
}

std::uintptr_t PreviewWindow::StatusHandle() const {
    return reinterpret_cast<std::uintptr_t>(m_impl->status);
}

std::optional<PreviewModel::Outcome> PreviewWindow::Ended() const {
    return m_impl->ended;
}

void PreviewWindow::PaintPages(std::uintptr_t dc) const {
    m_impl->Paint(reinterpret_cast<HDC>(dc), m_impl->PagesArea());
}

// Runs the preview as a modal window with its own message loop. True means the user chose to
// print; the printing itself is left to the caller.
bool RunPreview(PreviewModel& model, platform::native::PrintDevice& device,
                const std::function<void(int page)>& drawPage, std::uintptr_t owner) {
    const HWND over = reinterpret_cast<HWND>(owner);
    PreviewWindow preview(model, device, drawPage, owner);
    const HWND window = reinterpret_cast<HWND>(preview.Handle());
    if (!window)
        return false;
    // An owner that was already disabled stays disabled afterwards.
    const bool ownerEnabled = over && IsWindowEnabled(over);
    if (over)
        EnableWindow(over, FALSE);
    ShowWindow(window, SW_SHOW);
    MSG msg;
    while (!preview.Ended()) {
        // 0 stands for WM_QUIT and -1 for an error; both leave the loop with Ended() still empty,
        // so the result is false.
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // The run ends: so does the preview, and the loop sees the quit after it.
            if (got == 0)
                PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // The bar's mnemonics, Tab and Esc; the pages' keys go to the window itself.
        if (msg.message == WM_KEYDOWN &&
            (msg.wParam == VK_NEXT || msg.wParam == VK_PRIOR || GetKeyState(VK_CONTROL) < 0)) {
            // Sent past the focused button. With Ctrl held, each key goes this way, and those
            // WM_KEYDOWN does not know are dropped.
            SendMessageW(window, WM_KEYDOWN, msg.wParam, msg.lParam);
            continue;
        }
        if (IsDialogMessageW(window, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // The owner is enabled and activated while the preview still exists. Were the preview
    // destroyed first, the system could activate another program's window.
    if (over && ownerEnabled)
        EnableWindow(over, TRUE);
    if (over)
        SetActiveWindow(over);
    return preview.Ended() == PreviewModel::Outcome::Print;
}

} // namespace win32
