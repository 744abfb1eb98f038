#pragma once
// The counting and limit rules: pure functions over plain values, no state.

#include "platform/text/CString.h"
#include "platform/text/WinTypes.h"

#include <cstdint>
#include <string_view>

inline constexpr COLORREF kBlue = RGB(0, 0, 255);
inline constexpr COLORREF kGreen = RGB(0, 173, 0);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kRed = RGB(240, 0, 0);

struct LimitMessage {
    CString text;
    COLORREF colour = kBlue;
    friend bool operator==(const LimitMessage&, const LimitMessage&) = default;
};

struct CountLabels {
    CString half;
    CString full;
    friend bool operator==(const CountLabels&, const CountLabels&) = default;
};

// Half-width units: the bytes of code page 932 before the first zero byte.
std::int32_t CountHalfWidth(std::string_view text);

// The toolbar texts "半角= %d" and "全角= %d" (the latter with count / 2).
CountLabels FormatCountLabels(std::int32_t count);

// limit × 0.8f, formed in double and truncated toward zero.
std::int32_t LimitThreshold(std::int32_t limit);

// The limit panel's message and colour for a count held against a limit.
LimitMessage EvaluateLimit(std::int32_t limit, std::int32_t count);

// Byte equality of code page 932 texts, where a lead byte standing last (without its trail)
// ends its text.
bool MultiByteEqual(std::string_view a, std::string_view b);

bool IsStopMode(std::string_view mode);

// In stop mode, once the count has reached the limit, every judged input is refused.
bool RefusesInput(std::string_view mode, std::int32_t limit, std::int32_t count);

// The contrast between two colours as WCAG measures it: from 1 (the same) to 21 (black on white).
double ContrastRatio(COLORREF a, COLORREF b);

// Text in colour on a background: colour itself where it reads, with a contrast of at least 4.5
// to 1; else the colour mixed with white or black as little as makes it read (on a dark
// background blue becomes a light blue). White or black reads on every background.
COLORREF ReadableOn(COLORREF colour, COLORREF background);
