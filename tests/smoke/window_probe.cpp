// What the smoke tests of the Windows programs see of a window and put into it, from outside as
// another program of the session would: a top-level window found by its class or its title, its
// children with their ids, classes and texts (WM_GETTEXT), and characters sent to a child as
// typed ones. Output is UTF-8 on stdout.
//
//   window_probe find CLASS TITLE [SECONDS]      the window's handle, once it is visible
//   window_probe list CLASS TITLE                 its children and theirs, one a line:
//                                                 "ids<TAB>class<TAB>text", ids the path of ids
//                                                 from the window down ("59392/2049")
//   window_probe text CLASS TITLE ID              the text of the child (no newline); ID is a
//                                                 path of ids or one id, found at any depth
//   window_probe rect CLASS TITLE ID              its place on the screen: "x y width height"
//   window_probe type CLASS TITLE ID TEXT         TEXT posted as WM_CHAR, one per UTF-16 unit
//   window_probe ime CLASS TITLE ID TEXT          TEXT posted as WM_IME_CHAR
//   window_probe close CLASS TITLE               WM_CLOSE posted, and its program's end waited
//                                                 for (10 s)
//   window_probe started CLASS TITLE [SECONDS]    milliseconds from the start of the window's
//                                                 process to its window answering, shown; says
//                                                 "waiting" on stderr once it looks for it
//
// An empty CLASS or TITLE matches any, a TITLE "*TEXT" any that holds TEXT. Status 1 when there is
// no such window or child, 2 on a wrong command line.

#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/win32/Utf16.h"

namespace {

void Out(std::wstring_view text) {
    const std::string bytes = win32::Utf8(text);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()),
              &written, nullptr);
}

void Err(std::wstring_view text) {
    const std::string bytes = win32::Utf8(text);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()),
              &written, nullptr);
}

int Fail(std::wstring_view why) {
    Err(L"window_probe: " + std::wstring(why) + L"\n");
    return 1;
}

std::wstring ClassOf(HWND w) {
    wchar_t name[256];
    const int n = GetClassNameW(w, name, 256);
    return std::wstring(name, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// A top-level window's title as the system keeps it, which asks nothing of its program.
std::wstring TitleOf(HWND w) {
    wchar_t title[512];
    const int n = GetWindowTextW(w, title, 512);
    return std::wstring(title, n > 0 ? static_cast<std::size_t>(n) : 0);
}

struct Wanted {
    std::wstring cls, title;
    HWND found = nullptr;
};

// A visible top-level window of the class with the title (any for an empty one, one that holds
// the rest of it for a title beginning with "*", since the editor's names its document).
BOOL CALLBACK Match(HWND w, LPARAM lParam) {
    auto& wanted = *reinterpret_cast<Wanted*>(lParam);
    if (!IsWindowVisible(w) || (!wanted.cls.empty() && ClassOf(w) != wanted.cls))
        return TRUE;
    const std::wstring title = TitleOf(w);
    const bool matches =
        wanted.title.empty() ||
        (wanted.title[0] == L'*' ? title.find(wanted.title.substr(1)) != std::wstring::npos
                                 : title == wanted.title);
    if (!matches)
        return TRUE;
    wanted.found = w;
    return FALSE;
}

// The window, waiting up to the seconds given; null when there is none by then.
HWND FindShown(const std::wstring& cls, const std::wstring& title, double seconds) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
    for (;;) {
        Wanted wanted{cls, title};
        EnumWindows(Match, reinterpret_cast<LPARAM>(&wanted));
        if (wanted.found)
            return wanted.found;
        if (GetTickCount64() >= end)
            return nullptr;
        Sleep(10);
    }
}

std::wstring TextOf(HWND w) {
    // WM_GETTEXT rather than GetWindowText, which does not ask another process's controls.
    const auto length = SendMessageW(w, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto got =
        SendMessageW(w, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(got));
    return text;
}

// Every descendant with its path of ids from the window ("59392/2049": the label on the
// toolbar), the shallower first, each level in the order of creation.
std::vector<std::pair<HWND, std::wstring>> Descendants(HWND window) {
    std::vector<std::pair<HWND, std::wstring>> found;
    std::vector<std::pair<HWND, std::wstring>> level{{window, L""}};
    while (!level.empty()) {
        std::vector<std::pair<HWND, std::wstring>> next;
        for (const auto& [parent, path] : level)
            for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
                next.emplace_back(w, (path.empty() ? L"" : path + L"/") +
                                         std::to_wstring(GetDlgCtrlID(w)));
        found.insert(found.end(), next.begin(), next.end());
        level = std::move(next);
    }
    return found;
}

// The child named by a path of ids, or by one id at any depth (the shallowest: a combo box's own
// edit has the id 1001 too, below the panel's message line of that id).
HWND ChildAt(HWND window, const std::wstring& id) {
    const bool path = id.find(L'/') != std::wstring::npos;
    for (const auto& [w, at] : Descendants(window)) {
        const std::wstring last = at.substr(at.rfind(L'/') + 1);
        if ((path ? at : last) == id)
            return w;
    }
    return nullptr;
}

double MillisecondsSinceStartOf(HWND w) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    FILETIME created{}, exited, kernel, user, now;
    const bool known = process && GetProcessTimes(process, &created, &exited, &kernel, &user);
    if (process)
        CloseHandle(process);
    GetSystemTimePreciseAsFileTime(&now);
    auto ticks = [](FILETIME t) {
        return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return known ? static_cast<double>(ticks(now) - ticks(created)) / 1e4 : -1;
}

int Run(const std::vector<std::wstring>& args) {
    if (args.size() < 3)
        return 2;
    const std::wstring& command = args[0];
    if (command == L"started")
        Err(L"waiting\n"); // the caller may start the program now
    const double wait = args.size() > 3 && (command == L"find" || command == L"started")
                            ? std::wcstod(args[3].c_str(), nullptr)
                            : 10;
    HWND window = FindShown(args[1], args[2], wait);
    if (!window)
        return Fail(L"no window of class '" + args[1] + L"' titled '" + args[2] + L"'");

    if (command == L"find") {
        Out(std::to_wstring(reinterpret_cast<std::uintptr_t>(window)) + L"\n");
        return 0;
    }
    if (command == L"started") {
        // Answering a message is the sign that it has finished its first steps.
        DWORD_PTR result = 0;
        SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
        wchar_t figure[32];
        std::swprintf(figure, 32, L"%.1f\n", MillisecondsSinceStartOf(window));
        Out(figure);
        return 0;
    }
    if (command == L"close") {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
        PostMessageW(window, WM_CLOSE, 0, 0);
        const bool ended = process && WaitForSingleObject(process, 10000) == WAIT_OBJECT_0;
        if (process)
            CloseHandle(process);
        return ended ? 0 : Fail(L"the window's program did not end");
    }
    if (command == L"list") {
        for (const auto& [w, path] : Descendants(window))
            Out(path + L"\t" + ClassOf(w) + L"\t" + TextOf(w) + L"\n");
        return 0;
    }
    if (args.size() < 4)
        return 2;
    HWND child = ChildAt(window, args[3]);
    if (!child)
        return Fail(L"no child " + args[3]);
    if (command == L"text") {
        Out(TextOf(child));
        return 0;
    }
    if (command == L"rect") {
        RECT r;
        GetWindowRect(child, &r);
        Out(std::to_wstring(r.left) + L" " + std::to_wstring(r.top) + L" " +
            std::to_wstring(r.right - r.left) + L" " + std::to_wstring(r.bottom - r.top) + L"\n");
        return 0;
    }
    if ((command == L"type" || command == L"ime") && args.size() == 5) {
        const UINT message = command == L"type" ? WM_CHAR : WM_IME_CHAR;
        for (wchar_t unit : args[4])
            PostMessageW(child, message, unit, 1);
        return 0;
    }
    return 2;
}

} // namespace

int main() {
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> args(argv + 1, argv + count);
    LocalFree(argv);
    const int status = Run(args);
    if (status == 2)
        Fail(L"usage: window_probe find|list|text|rect|type|ime|close|started CLASS TITLE [ID "
             L"[TEXT]]");
    return status;
}
