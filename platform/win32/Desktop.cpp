// The running program on Win32: the message loop (keys offered to the layer before they are
// dispatched, idle time when the queue runs dry, modal loops inside it), work posted for later,
// the clipboard's Unicode text, the system's colours and screen, the wait cursor, the lock keys.

#include <windows.h>

#include <commctrl.h>

#include <deque>
#include <utility>
#include <vector>

#include "platform/native/Desktop.h"
#include "platform/win32/ConsoleProgram.h"
#include "platform/win32/NativeWindow.h"

namespace win32 {

namespace platn = platform::native;

namespace {

constexpr UINT kWorkMessage = WM_APP + 1;

// What the program's one UI thread has of the desktop: the loops running, the work posted, the
// application that hears idle time and the session's end.
struct Desktop {
    std::vector<bool> loops; // one per loop running, innermost last; false: it ends
    std::deque<std::function<void()>> work;
    HWND workWindow = nullptr;
    platn::Application* app = nullptr;
    int waitCursors = 0;
};

Desktop& TheDesktop() {
    static Desktop desktop;
    return desktop;
}

LRESULT CALLBACK WorkProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kWorkMessage)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    Desktop& desktop = TheDesktop();
    if (!desktop.work.empty()) {
        std::function<void()> work = std::move(desktop.work.front());
        desktop.work.pop_front();
        work();
    }
    return 0;
}

HWND WorkWindow() {
    Desktop& desktop = TheDesktop();
    if (!desktop.workWindow) {
        WNDCLASSEXW cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = WorkProc;
        cls.hInstance = GetModuleHandleW(nullptr);
        cls.lpszClassName = L"ranvel.work";
        RegisterClassExW(&cls);
        desktop.workWindow = CreateWindowExW(0, cls.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                             nullptr, cls.hInstance, nullptr);
    }
    return desktop.workWindow;
}

bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

// Whether the window is a combo box, or its field, whose list is open.
bool IsInOpenComboBox(HWND hwnd) {
    for (int level = 0; hwnd && level < 2; ++level, hwnd = GetParent(hwnd)) {
        wchar_t name[16] = {};
        if (GetClassNameW(hwnd, name, 16) && lstrcmpiW(name, L"ComboBox") == 0)
            return SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
    }
    return false;
}

// A key offered to the layer (the frame's accelerators, a dialog bar's keys) before it goes to
// its window; true when the layer or a modal dialog took it.
bool TakenBeforeDispatch(MSG& msg) {
    if (!IsKeyMessage(msg.message))
        return false;
    NativeBase* base = NativeBase::OfOrAbove(msg.hwnd);
    if (!base)
        return false;
    if (!base->Owner().TakesKeys()) {
        HWND top = GetAncestor(msg.hwnd, GA_ROOT);
        return top && IsDialogMessageW(top, &msg);
    }
    // An open combo box list takes its keys itself (Enter picks, Esc closes), as it does in a
    // dialog: they are no accelerator nor a key of the dialog bar then.
    if (IsInOpenComboBox(msg.hwnd))
        return false;
    platn::KeyStroke key;
    key.vk = static_cast<std::uint32_t>(msg.wParam);
    key.modifiers = base->KeyModifiers();
    key.release = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
    key.repeat = !key.release && (msg.lParam & (1 << 30));
    if (base->Owner().PreTranslateKey(key))
        return true;
    // Alt and F10 open the menu bar unless the layer claims the key.
    if ((msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSKEYUP) &&
        !base->Owner().ClaimsShortcut(key)) {
        TranslateMessage(&msg);
        DefWindowProcW(GetAncestor(msg.hwnd, GA_ROOT), msg.message, msg.wParam, msg.lParam);
        return true;
    }
    return false;
}

void Deliver(MSG& msg) {
    if (TakenBeforeDispatch(msg))
        return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

} // namespace

platn::Application* RunningApplication() {
    return TheDesktop().app;
}

bool WaitCursorOn() {
    return TheDesktop().waitCursors > 0;
}

} // namespace win32

namespace platform::native {

int RunProgram(const ProgramStart& start) {
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_BAR_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    if (!start.run)
        return 0;
    // The C runtime's argv is in the system's code page, which loses what it cannot hold.
    std::vector<std::string> arguments{start.argc > 0 && start.argv[0] ? start.argv[0] : ""};
    for (std::string& argument : win32::Utf8Arguments())
        arguments.push_back(std::move(argument));
    return start.run(std::move(arguments));
}

namespace {

class Win32Session final : public Session {
public:
    explicit Win32Session(Application& app) : m_outer(win32::TheDesktop().app) {
        win32::TheDesktop().app = &app;
        win32::WorkWindow();
    }
    ~Win32Session() override { win32::TheDesktop().app = m_outer; }

private:
    Application* m_outer;
};

} // namespace

std::unique_ptr<Session> StartSession(Application& app) {
    return std::make_unique<Win32Session>(app);
}

void RunLoop() {
    win32::Desktop& desktop = win32::TheDesktop();
    const std::size_t depth = desktop.loops.size();
    desktop.loops.push_back(true);
    bool idle = false;
    MSG msg;
    while (desktop.loops[depth]) {
        if (!idle && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            idle = true;
            if (desktop.app)
                desktop.app->Idle();
            continue;
        }
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // WM_QUIT ends every loop; the outer ones see it again.
            for (std::size_t i = 0; i < desktop.loops.size(); ++i)
                desktop.loops[i] = false;
            break;
        }
        idle = false;
        win32::Deliver(msg);
    }
    desktop.loops.pop_back();
}

void QuitLoop() {
    win32::Desktop& desktop = win32::TheDesktop();
    if (desktop.loops.empty())
        return;
    desktop.loops.back() = false;
    PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
}

void QuitAllLoops() {
    // WM_QUIT ends every loop, as it ends a message box's own.
    if (!win32::TheDesktop().loops.empty())
        PostQuitMessage(0);
}

bool LoopRuns() {
    return !win32::TheDesktop().loops.empty();
}

void ProcessPendingWork() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0,
                        PM_REMOVE | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE | PM_QS_PAINT)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        win32::Deliver(msg);
    }
}

bool PostWork(std::function<void()> work) {
    HWND window = win32::WorkWindow();
    if (!window)
        return false;
    win32::TheDesktop().work.push_back(std::move(work));
    if (!PostMessageW(window, win32::kWorkMessage, 0, 0)) {
        win32::TheDesktop().work.pop_back();
        return false;
    }
    return true;
}

bool DesktopServicesAvailable() {
    return true;
}

namespace {

// Another program may hold the clipboard open for a moment.
bool OpenTheClipboard() {
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (OpenClipboard(win32::WorkWindow()))
            return true;
        Sleep(5);
    }
    return false;
}

} // namespace

std::optional<std::u16string> ClipboardText() {
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenTheClipboard())
        return std::nullopt;
    std::optional<std::u16string> text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const char16_t*>(GlobalLock(data))) {
            const std::size_t limit = GlobalSize(data) / sizeof(char16_t);
            std::size_t n = 0;
            while (n < limit && units[n])
                ++n;
            text.emplace(units, n);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void SetClipboardText(std::u16string_view text) {
    if (!OpenTheClipboard())
        return;
    EmptyClipboard();
    if (HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t))) {
        auto* units = static_cast<char16_t*>(GlobalLock(data));
        text.copy(units, text.size());
        units[text.size()] = 0;
        GlobalUnlock(data);
        if (!SetClipboardData(CF_UNICODETEXT, data))
            GlobalFree(data);
    }
    CloseClipboard();
}

std::optional<std::uint32_t> SystemColour(int index) {
    return static_cast<std::uint32_t>(GetSysColor(index));
}

ScreenSize PrimaryScreen() {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void BeginWaitCursor() {
    if (win32::TheDesktop().waitCursors++ == 0)
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514))); // the hourglass
}

void EndWaitCursor() {
    win32::Desktop& desktop = win32::TheDesktop();
    if (desktop.waitCursors > 0 && --desktop.waitCursors == 0) {
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32512))); // the arrow
        POINT at;
        if (GetCursorPos(&at))
            SetCursorPos(at.x, at.y); // the window under it sets its own cursor again
    }
}

bool QueryLockKeys(LockKeys& locks) {
    locks.caps = GetKeyState(VK_CAPITAL) & 1;
    locks.num = GetKeyState(VK_NUMLOCK) & 1;
    locks.scroll = GetKeyState(VK_SCROLL) & 1;
    return true;
}

} // namespace platform::native
