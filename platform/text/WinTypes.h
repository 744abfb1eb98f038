#pragma once
// The plain value types that the application and the layer share (no Qt).

#include <cstdint>

using BOOL = int;
using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
// 0x00BBGGRR.
using COLORREF = std::uint32_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

constexpr COLORREF RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<COLORREF>(r) | static_cast<COLORREF>(g) << 8 |
           static_cast<COLORREF>(b) << 16;
}
constexpr std::uint8_t GetRValue(COLORREF c) {
    return c & 0xFF;
}
constexpr std::uint8_t GetGValue(COLORREF c) {
    return (c >> 8) & 0xFF;
}
constexpr std::uint8_t GetBValue(COLORREF c) {
    return (c >> 16) & 0xFF;
}
