// The floor of a keystroke on Windows: one typed character into a bare Unicode EDIT holding an
// editor-sized Japanese text (two bytes below the editor's limit), as the message loop delivers
// it: WM_KEYDOWN, WM_CHAR and WM_KEYUP posted to the control, dispatched, and the paint that
// follows, until the queue is empty. The character goes in at the end of the text and at its
// start, and is taken out again untimed each time.
//
//   edit_keys.exe [KEYSTROKES]
//
// Prints the median, the fastest and the 90th percentile of each, in milliseconds, and the time
// the whole text took to go in.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/JapaneseText.h"
#include "platform/text/Cp932.h"

namespace {

constexpr std::size_t kTextBytes = 0xFFFFF - 2;
constexpr wchar_t kTyped = L'あ';
constexpr WPARAM kTypedKey = 'A';
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// TranslateMessage is left out: the WM_CHAR is posted with the key, as an input method gives it.
// Whether the control painted on the way.
bool Pump(HWND edit = nullptr) {
    bool painted = false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        painted |= msg.message == WM_PAINT && msg.hwnd == edit;
        DispatchMessageW(&msg);
    }
    return painted;
}

void Key(HWND edit, WPARAM key, wchar_t character) {
    const UINT scan = MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
    PostMessageW(edit, WM_KEYDOWN, key, 1 | (scan << 16));
    PostMessageW(edit, WM_CHAR, character, 1 | (scan << 16));
    PostMessageW(edit, WM_KEYUP, key, 1 | (scan << 16) | (3u << 30));
}

double Now() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / frequency;
}

struct Figures {
    double median, fastest, p90;
};

Figures Of(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front(), times[times.size() * 9 / 10]};
}

// Times of one あ typed at position, each checked to have gone in, and taken out by Backspace.
std::vector<double> Type(HWND edit, int keystrokes, int position) {
    std::vector<double> times;
    const int length = GetWindowTextLengthW(edit);
    for (int i = 0; i < keystrokes; ++i) {
        const int at = position < 0 ? length : position;
        SendMessageW(edit, EM_SETSEL, at, at);
        Pump();
        const double start = Now();
        Key(edit, kTypedKey, kTyped);
        const bool painted = Pump(edit);
        times.push_back(Now() - start);
        // A figure without the character or its paint would be no keystroke's.
        if (GetWindowTextLengthW(edit) != length + 1 || !painted) {
            std::fprintf(stderr, "edit_keys: the character did not go in, or was not painted\n");
            std::exit(1);
        }
        Key(edit, VK_BACK, L'\b');
        Pump();
    }
    return times;
}

void Print(const char* name, const Figures& f) {
    std::printf("%s_median_ms %.3f\n%s_fastest_ms %.3f\n%s_p90_ms %.3f\n", name, f.median, name,
                f.fastest, name, f.p90);
}

} // namespace

int main(int argc, char** argv) {
    const int keystrokes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = DefWindowProcW;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    cls.lpszClassName = L"ranvel_edit_floor";
    RegisterClassExW(&cls);
    RECT frame{0, 0, kWidth, kHeight};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    HWND window = CreateWindowExW(0, cls.lpszClassName, L"edit_keys", WS_OVERLAPPEDWINDOW, 0, 0,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                  nullptr, cls.hInstance, nullptr);
    // Wrapped like the editor's view: no horizontal scrolling.
    HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                                    ES_NOHIDESEL,
                                0, 0, kWidth, kHeight, window, nullptr, cls.hInstance, nullptr);
    if (!edit)
        return 1;
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    SetFocus(edit);
    Pump();

    const std::u16string text = cp932::Decode(bench::MakeJapaneseText(kTextBytes));
    const double start = Now();
    SetWindowTextW(edit, reinterpret_cast<const wchar_t*>(text.c_str()));
    SendMessageW(edit, EM_SETSEL, text.size(), text.size());
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    Pump();
    std::printf("text_in_ms %.1f\n", Now() - start);

    Print("keystroke_at_end", Of(Type(edit, keystrokes, -1)));
    Print("keystroke_at_start", Of(Type(edit, keystrokes, 0)));
    DestroyWindow(window);
    return 0;
}
