#pragma once
// Helpers shared by the codec tests: readable dumps, where two texts differ, UTF-8 of UTF-16 test
// texts, and an encoding that never takes the codec's eight-units-at-a-time way.

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/text/Cp932.h"

namespace cp932_test {

inline std::string Hex(std::string_view bytes) {
    std::string s;
    char buffer[4];
    for (unsigned char b : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X ", b);
        s += buffer;
    }
    return s;
}

inline std::string Hex(std::u16string_view text) {
    std::string s;
    char buffer[8];
    for (char16_t u : text) {
        std::snprintf(buffer, sizeof buffer, "%04X ", static_cast<unsigned>(u));
        s += buffer;
    }
    return s;
}

// UTF-8 of well-formed UTF-16.
inline std::string Utf8(std::u16string_view text) {
    std::string s;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            s += static_cast<char>(0xC0 | c >> 6);
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            s += static_cast<char>(0xE0 | c >> 12);
            s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | c >> 18);
            s += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return s;
}

// Encode of pieces of at most 8 units, cut only where no unit could take the next into its code
// (after no CR and no high surrogate, before no variation selector), so that Encode takes its
// unit-by-unit way through each: what the eight-at-a-time way must give.
inline std::string EncodeInPieces(std::u16string_view text) {
    std::string bytes;
    std::size_t from = 0;
    for (std::size_t i = 1; i <= text.size(); ++i) {
        const bool cut = i == text.size() ||
                         (text[i - 1] != u'\r' && (text[i - 1] < 0xD800 || text[i - 1] >= 0xDC00) &&
                          text[i] != 0xFE00 && text[i] != 0xFE01);
        if (cut && (i - from >= 8 || i == text.size() || i % 3 == 0)) {
            cp932::AppendEncoded(text.substr(from, i - from), bytes);
            from = i;
        }
    }
    return bytes;
}

// Where two texts first differ, with a few units of each from there; empty when they are equal.
inline std::string FirstDifference(std::u16string_view a, std::u16string_view b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    if (i == a.size() && i == b.size())
        return {};
    return "at unit " + std::to_string(i) + ": " + Hex(a.substr(i, 4)) + "against " +
           Hex(b.substr(i, 4));
}

} // namespace cp932_test
