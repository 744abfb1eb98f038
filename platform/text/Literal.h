#pragma once
// The program's own Japanese texts are written in UTF-8 and become code page 932 at compile time:
// "停止する"_sj is the 8 bytes 92 E2 8E 7E 82 B7 82 E9.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/text/Cp932Table.h"

namespace cp932 {

template <std::size_t N> struct Utf8Literal {
    char chars[N]{};
    constexpr Utf8Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i)
            chars[i] = s[i];
    }
};

// A code page 932 text is never longer than its UTF-8 source.
template <std::size_t N> struct StaticText {
    char bytes[N]{};
    std::size_t size = 0;
    constexpr std::string_view View() const { return {bytes, size}; }
    constexpr operator std::string_view() const { return View(); }
};

// constexpr, not consteval: clang 14 takes a consteval call inside a consteval template for an
// immediate invocation of its own and refuses its non-constant argument. Only ToCp932 calls it,
// so it still runs at compile time, and a character the code page lacks still fails the build.
constexpr std::uint16_t EncodeForLiteral(char32_t c) {
    std::size_t lo = 0, hi = std::size(table::kEncode);
    while (lo < hi) {
        std::size_t mid = (lo + hi) / 2;
        if (table::kEncode[mid].unicode < c)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == std::size(table::kEncode) || table::kEncode[lo].unicode != c)
        throw "character outside code page 932"; // a compile error, by design
    return table::kEncode[lo].code;
}

template <Utf8Literal S> consteval auto ToCp932() {
    StaticText<sizeof(S.chars)> out;
    for (std::size_t i = 0; i + 1 < sizeof(S.chars);) {
        unsigned char b = static_cast<unsigned char>(S.chars[i]);
        char32_t c;
        std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        c = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
        for (std::size_t k = 1; k < len; ++k)
            c = c << 6 | (static_cast<unsigned char>(S.chars[i + k]) & 0x3F);
        i += len;
        std::uint16_t code = c < 0x80 ? static_cast<std::uint16_t>(c) : EncodeForLiteral(c);
        if (code > 0xFF)
            out.bytes[out.size++] = static_cast<char>(code >> 8);
        out.bytes[out.size++] = static_cast<char>(code & 0xFF);
    }
    return out;
}

} // namespace cp932

template <cp932::Utf8Literal S> consteval auto operator""_sj() {
    return cp932::ToCp932<S>();
}
