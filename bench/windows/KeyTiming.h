#pragma once
// A keystroke timed under Wine, for the floors and the realisation beside them: the text, the
// keys as the message loop delivers them (WM_KEYDOWN, WM_CHAR and WM_KEYUP posted to the
// control, dispatched, and the paint that follows, until the queue is empty), and the figures.

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace keytiming {

inline constexpr std::size_t kTextBytes = 0xFFFFF - 2;
inline constexpr wchar_t kTyped = L'あ';
inline constexpr WPARAM kTypedKey = 'A';
inline constexpr int kWidth = 800;
inline constexpr int kHeight = 600;

// TranslateMessage is left out: the WM_CHAR is posted with the key, as an input method gives it.
// Whether the control painted on the way.
inline bool Pump(HWND edit = nullptr) {
    bool painted = false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        painted |= msg.message == WM_PAINT && msg.hwnd == edit;
        DispatchMessageW(&msg);
    }
    return painted;
}

inline void Key(HWND edit, WPARAM key, wchar_t character) {
    const UINT scan = MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
    PostMessageW(edit, WM_KEYDOWN, key, 1 | (scan << 16));
    PostMessageW(edit, WM_CHAR, character, 1 | (scan << 16));
    PostMessageW(edit, WM_KEYUP, key, 1 | (scan << 16) | (3u << 30));
}

inline double Now() {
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

inline Figures Of(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front(), times[times.size() * 9 / 10]};
}

// Times of one あ typed at position, each checked to have gone in and painted, and taken out by
// Backspace. paintsInside: the control may paint inside the message that changed it, so that
// what counts is that nothing is left to paint.
inline std::vector<double> Type(HWND edit, int keystrokes, int position,
                                bool paintsInside = false) {
    std::vector<double> times;
    const int length = GetWindowTextLengthW(edit);
    for (int i = 0; i < keystrokes; ++i) {
        const int at = position < 0 ? length : position;
        SendMessageW(edit, EM_SETSEL, at, at);
        Pump();
        const double start = Now();
        Key(edit, kTypedKey, kTyped);
        const bool queued = Pump(edit);
        const bool painted = queued || (paintsInside && !GetUpdateRect(edit, nullptr, FALSE));
        times.push_back(Now() - start);
        // A figure without the character or its paint would be no keystroke's.
        if (GetWindowTextLengthW(edit) != length + 1 || !painted) {
            std::fprintf(stderr, "the character did not go in, or was not painted\n");
            std::exit(1);
        }
        Key(edit, VK_BACK, L'\b');
        Pump();
    }
    return times;
}

inline void Print(const char* name, const Figures& f) {
    std::printf("%s_median_ms %.3f\n%s_fastest_ms %.3f\n%s_p90_ms %.3f\n", name, f.median, name,
                f.fastest, name, f.p90);
}

} // namespace keytiming
