// The printing progress box: the document and its page over a bar, and the system's Cancel. It
// takes the owner's input while it lasts, and handles its own messages at every page, as the
// job runs on the one thread.

#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <utility>

#include "platform/text/Cp932.h"
#include "platform/win32/print/PrintDialogs.h"

namespace win32 {

namespace {

constexpr wchar_t kClassName[] = L"RanvelPrintProgress";
constexpr int kLabelId = 100;
constexpr int kBarId = 101;
// A job that ends sooner shows no box at all.
constexpr auto kShowAfter = std::chrono::milliseconds(500);

// Copies unit by unit, since wchar_t is 16 bits wide on Windows, and puts a CR before each LF that
// has none: "a\nb" becomes "a\r\nb", while "a\r\nb" stays as it is.
std::wstring WindowText(std::string_view bytes) {
    const std::u16string text = cp932::DecodeAnsi(bytes);
    std::wstring wide;
    for (char16_t c : text) {
        // A static control breaks lines at CR LF.
        if (c == u'\n' && (wide.empty() || wide.back() != L'\r'))
            wide.push_back(L'\r');
        wide.push_back(static_cast<wchar_t>(c));
    }
    return wide;
}

// The system's own word for Cancel, as its message boxes show it.
std::wstring CancelText() {
    wchar_t text[64] = {};
    // LoadStringW cuts the text to the buffer and ends it with a null; a result of 0 means no such
    // string, and the English word below stands in.
    if (HMODULE user = GetModuleHandleW(L"user32.dll"); user && LoadStringW(user, 801, text, 64))
        return text;
    return L"Cancel";
}

LRESULT CALLBACK BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until Make stores the pointer, so the messages sent while the window is being created
    // must pass the checks below.
    auto* cancelled = reinterpret_cast<bool*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == ProgressBox::kCancelId && cancelled)
            *cancelled = true;
        return 0;
    // Only marks the job as cancelled. Handing this on to DefWindowProcW would destroy the window
    // while Impl still holds its handle; Destroy is what removes it.
    case WM_CLOSE:
        if (cancelled)
            *cancelled = true;
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void RegisterClassOnce() {
    // The static's initialiser runs once per process, so later boxes reuse the class.
    static const bool registered = [] {
        WNDCLASSW c{};
        c.lpfnWndProc = BoxProc;
        c.hInstance = GetModuleHandleW(nullptr);
        c.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        c.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        c.lpszClassName = kClassName;
        // The progress bar's class must be registered before Make creates the bar.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&controls);
        return RegisterClassW(&c) != 0;
    }();
    (void)registered;
}

} // namespace

// A null box means closed. The window holds the address of cancelled, so an Impl must stay where
// it is while its box is open; the unique_ptr sees to that.
struct ProgressBox::Impl {
    HWND box = nullptr;
    HWND owner = nullptr;
    bool ownerWasEnabled = false;
    bool cancelled = false;
    std::chrono::steady_clock::time_point started;

    void Make(HWND over) {
        RegisterClassOnce();
        owner = over;
        const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        // The client size, which the child positions below count on; the next call grows it by the
        // caption and frame.
        RECT area{0, 0, 320, 120};
        const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        AdjustWindowRectEx(&area, style, FALSE, WS_EX_DLGMODALFRAME);
        const int width = area.right - area.left;
        const int height = area.bottom - area.top;
        // The centre is half the sum of the edges, less half the width: an owner from 100 to 900
        // and a width of 326 give a left edge of 337. Without an owner the screen serves.
        RECT centre{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (owner)
            GetWindowRect(owner, &centre);
        box = CreateWindowExW(WS_EX_DLGMODALFRAME, kClassName, L"", style,
                              (centre.left + centre.right - width) / 2,
                              (centre.top + centre.bottom - height) / 2, width, height, owner,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!box)
            return;
        SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&cancelled));
        const auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD childStyle, int id,
                               int x, int y, int w, int h) {
            const HWND c = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | childStyle, x, y,
                                           w, h, box, reinterpret_cast<HMENU>(std::intptr_t{id}),
                                           GetModuleHandleW(nullptr), nullptr);
            SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        };
        child(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, kLabelId, 12, 10, 296, 36);
        child(PROGRESS_CLASSW, L"", 0, kBarId, 12, 52, 296, 16);
        child(L"BUTTON", CancelText().c_str(), BS_DEFPUSHBUTTON | WS_TABSTOP, kCancelId, 120, 80,
              80, 26);
        if (owner) {
            // Remembered so that Destroy does not enable an owner that was already disabled.
            ownerWasEnabled = IsWindowEnabled(owner) != FALSE;
            EnableWindow(owner, FALSE);
        }
        started = std::chrono::steady_clock::now();
    }

    // What waits for the box, and for the rest of the program meanwhile.
    void Pump() {
        // The null window filter takes the messages of the whole thread, so other windows keep
        // painting during the job.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The run ends: so does the job, and the loop sees the quit after it.
                PostQuitMessage(static_cast<int>(msg.wParam));
                cancelled = true;
                // Without this return the loop would fetch the quit it has just posted, again and
                // again.
                return;
            }
            // Turns Esc into a command with id IDCANCEL, which is 2 like kCancelId, so BoxProc
            // handles it as a click on Cancel.
            if (box && IsDialogMessageW(box, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    // The owner is enabled before the box goes; otherwise Windows would have to activate some
    // other window. Clearing box first makes a second call do nothing.
    void Destroy() {
        if (!box)
            return;
        if (owner && ownerWasEnabled)
            EnableWindow(owner, TRUE);
        DestroyWindow(std::exchange(box, nullptr));
        if (owner)
            SetActiveWindow(owner);
    }
};

ProgressBox::ProgressBox() : m_impl(std::make_unique<Impl>()) {}

ProgressBox::~ProgressBox() {
    Close();
}

bool ProgressBox::Show(std::string_view caption, std::string_view label, int done, int total,
                       std::uintptr_t owner) {
    Impl& box = *m_impl;
    if (!box.box)
        box.Make(reinterpret_cast<HWND>(owner));
    if (box.box) {
        SetWindowTextW(box.box, WindowText(caption).c_str());
        SetDlgItemTextW(box.box, kLabelId, WindowText(label).c_str());
        const HWND bar = GetDlgItem(box.box, kBarId);
        // The upper end is at least 1, so a total of 0 still gives a valid range, 0 to 1.
        SendMessageW(bar, PBM_SETRANGE32, 0, std::max(1, total));
        SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(std::max(0, done)), 0);
        // No timer runs, so the delay is checked only at each call: with calls at 0, 300 and 600
        // ms the box appears at the third. UpdateWindow paints it before the job takes the thread
        // again.
        if (!IsWindowVisible(box.box) &&
            std::chrono::steady_clock::now() - box.started >= kShowAfter) {
            ShowWindow(box.box, SW_SHOW);
            UpdateWindow(box.box);
        }
    }
    box.Pump();
    // Stays false on later calls too, until Close resets the flag.
    return !box.cancelled;
}

// Leaves the object ready for another job, for which the next Show makes a new box.
void ProgressBox::Close() {
    m_impl->Destroy();
    m_impl->cancelled = false;
}

std::uintptr_t ProgressBox::Handle() const {
    return reinterpret_cast<std::uintptr_t>(m_impl->box);
}

} // namespace win32
