/*
 * Turns paths and texts between UTF-8 and UTF-16, one code point at a time. Wide decodes with Next
 * and gives up at the first bad sequence, while Utf8 joins surrogate pairs, encodes with Append
 * and has no failure to report. Lone surrogates pass through both, so Wide gives back what Utf8
 * was given.
 */
#include "platform/win32/Utf16.h"

namespace win32 {

namespace {

static_assert(sizeof(wchar_t) == 2, "the system's wide characters are UTF-16 units");

constexpr bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The code point (or lone surrogate) at utf8[i], with i moved past it.
std::optional<char32_t> Next(std::string_view utf8, std::size_t& i) {
    const auto b = static_cast<unsigned char>(utf8[i++]);
    if (b < 0x80)
        return b;
    int more;
    // least is the smallest value that needs this many bytes; anything below it is an overlong
    // form.
    char32_t c, least;
    if (b >= 0xC2 && b <= 0xDF)
        more = 1, c = b & 0x1F, least = 0x80;
    else if (b >= 0xE0 && b <= 0xEF)
        more = 2, c = b & 0x0F, least = 0x800;
    else if (b >= 0xF0 && b <= 0xF4)
        more = 3, c = b & 0x07, least = 0x10000;
    else
        return std::nullopt;
    for (; more > 0; --more, ++i) {
        if (i == utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80)
            return std::nullopt;
        // E3 81 82 builds up as 3, then 0xC1, then 0x3042.
        c = c << 6 | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    }
    // E0 80 80 decodes to 0, below 0x800, and is refused. Surrogates pass, for Wide to judge.
    if (c < least || c > 0x10FFFF)
        return std::nullopt;
    return c;
}

void Append(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::optional<std::wstring> Wide(std::string_view utf8) {
    std::wstring wide;
    wide.reserve(utf8.size());
    bool afterHigh = false;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::optional<char32_t> c = Next(utf8, i);
        if (!c || (afterHigh && IsLowSurrogate(*c)))
            return std::nullopt;
        afterHigh = IsHighSurrogate(*c);
        if (*c >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600: its upper ten bits give D83D, the lower ten DE00.
            wide += static_cast<wchar_t>(0xD800 + ((*c - 0x10000) >> 10));
            wide += static_cast<wchar_t>(0xDC00 + ((*c - 0x10000) & 0x3FF));
        } else {
            wide += static_cast<wchar_t>(*c);
        }
    }
    return wide;
}

std::string Utf8(std::wstring_view wide) {
    std::string utf8;
    // Three bytes a unit are enough: a pair takes four for its two units.
    utf8.reserve(wide.size() * 3);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        // A high surrogate without a low one after it stays as it is and takes three bytes.
        char32_t c = static_cast<char16_t>(wide[i]);
        if (IsHighSurrogate(c) && i + 1 < wide.size() &&
            IsLowSurrogate(static_cast<char16_t>(wide[i + 1])))
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(wide[++i]) - 0xDC00);
        Append(c, utf8);
    }
    return utf8;
}

} // namespace win32
