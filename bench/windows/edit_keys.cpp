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
#include "bench/windows/KeyTiming.h"
#include "platform/text/Cp932.h"

using namespace keytiming;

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
