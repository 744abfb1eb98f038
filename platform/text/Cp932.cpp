#include "platform/text/Cp932.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/text/Cp932Tables.h"

namespace cp932 {
namespace {

using namespace detail;

constexpr bool IsMarker(char32_t c) {
    return c >= kMarkerBase && c <= kMarkerBase + 0xFF;
}
constexpr bool IsVariantSelector(char32_t c) {
    return c == kFirstVariant || c == kSecondVariant;
}
constexpr bool IsHighSurrogate(char32_t c) {
    return c >= kHighSurrogateFirst && c < kLowSurrogateFirst;
}
constexpr bool IsLowSurrogate(char32_t c) {
    return c >= kLowSurrogateFirst && c <= kLowSurrogateLast;
}

// The further code that character c followed by selector vs stands for, or 0.
std::uint16_t VariantCode(char16_t c, char32_t vs) {
    const auto* end = std::end(table::kVariants);
    const auto* it = std::lower_bound(std::begin(table::kVariants), end, c,
                                      [](const auto& e, char16_t u) { return e.unicode < u; });
    if (it == end || it->unicode != c)
        return 0;
    return it->codes[vs - kFirstVariant];
}

// Whether a unit marked kJoinsNext takes the next unit into its code.
bool Joins(char16_t u, char16_t next) {
    if (u == u'\r')
        return next == u'\n';
    if (IsHighSurrogate(u))
        return IsLowSurrogate(next);
    return IsVariantSelector(next) && VariantCode(u, next) != 0;
}

// Writes a code in writing order; two bytes are always written, so there must be room.
char* PutBytes(char* out, std::uint16_t bytes, unsigned length) {
    out[0] = static_cast<char>(bytes);
    out[1] = static_cast<char>(bytes >> 8);
    return out + length;
}

void PutUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next code point of a UTF-8 text, or nullopt for an ill-formed sequence (overlong forms,
// surrogates and values above U+10FFFF included).
std::optional<char32_t> NextUtf8(std::string_view s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80)
        return b;
    int more;
    char32_t c, min;
    if (b >= 0xC2 && b <= 0xDF) {
        more = 1, c = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        more = 2, c = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        more = 3, c = b & 0x07, min = 0x10000;
    } else {
        return std::nullopt;
    }
    for (; more > 0; --more, ++i) {
        if (i == s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return std::nullopt;
        c = c << 6 | (static_cast<unsigned char>(s[i]) & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    return c;
}

} // namespace

void AppendEncoded(std::u16string_view text, std::string& bytes) {
    const Tables& t = kTables;
    const std::size_t start = bytes.size();
    const std::size_t n = text.size();
    // Every unit gives at most two bytes.
    bytes.resize(start + 2 * n);
    char* out = bytes.data() + start;
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t u = text[i];
        std::uint16_t written = t.bytes[u];
        const unsigned length = t.length[u];
        if ((length & kJoinsNext) && i + 1 < n && Joins(u, text[i + 1])) [[unlikely]] {
            ++i;
            if (IsVariantSelector(text[i]))
                written = InWritingOrder(VariantCode(u, text[i]));
        }
        out = PutBytes(out, written, length & kLengthMask);
    }
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
}

std::string Encode(std::u16string_view text) {
    std::string bytes;
    AppendEncoded(text, bytes);
    return bytes;
}

std::size_t EncodedLength(std::u16string_view text) {
    const std::uint8_t* lengths = kTables.length.data();
    const char16_t* units = text.data();
    const std::size_t n = text.size();
    std::size_t total = 0;
    std::size_t i = 0;
    // One unit, taking the next into it where it joins.
    auto step = [&] {
        const unsigned length = lengths[units[i]];
        if ((length & kJoinsNext) && i + 1 < n && Joins(units[i], units[i + 1]))
            ++i;
        total += length & kLengthMask;
        ++i;
    };
    // Four units at a time, read as one word (their order does not matter for the sum); a block
    // where one of them may join the next goes unit by unit.
    while (i + 4 <= n) {
        std::uint64_t w;
        std::memcpy(&w, units + i, sizeof w);
        const unsigned a = lengths[w & 0xFFFF], b = lengths[w >> 16 & 0xFFFF],
                       c = lengths[w >> 32 & 0xFFFF], d = lengths[w >> 48];
        if (((a | b | c | d) & kJoinsNext) != 0) [[unlikely]] {
            const std::size_t end = i + 4;
            while (i < end)
                step();
        } else {
            total += a + b + c + d;
            i += 4;
        }
    }
    while (i < n)
        step();
    return total;
}

std::optional<std::string> ToUtf8(std::string_view bytes) {
    const Tables& t = kTables;
    std::string utf8;
    utf8.reserve(bytes.size() * 3 / 2);
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i++]);
        if (!IsLeadByte(b)) {
            PutUtf8(utf8, table::kSingleByte[b]);
            continue;
        }
        if (i == bytes.size() || !IsTrailByte(static_cast<unsigned char>(bytes[i])))
            return std::nullopt;
        const std::uint32_t d =
            t.pair[table::DoubleByteIndex(b, static_cast<unsigned char>(bytes[i++]))];
        if (d == 0)
            return std::nullopt;
        PutUtf8(utf8, d & 0xFFFF);
        if (d >> 16)
            PutUtf8(utf8, d >> 16);
    }
    return utf8;
}

std::optional<std::string> FromUtf8(std::string_view utf8) {
    std::u32string text;
    text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        auto c = NextUtf8(utf8, i);
        if (!c)
            return std::nullopt;
        text += *c;
    }
    const Tables& t = kTables;
    std::string bytes;
    bytes.reserve(utf8.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\r' || c == U'\n') {
            bytes += static_cast<char>(c);
            continue;
        }
        if (c > 0xFFFF || IsMarker(c) || c == kParagraphSeparator)
            return std::nullopt;
        std::uint16_t written = t.bytes[c];
        if (written == '?' && c != U'?')
            return std::nullopt;
        if (i + 1 < text.size() && IsVariantSelector(text[i + 1])) {
            if (std::uint16_t v = VariantCode(static_cast<char16_t>(c), text[i + 1])) {
                written = InWritingOrder(v);
                ++i;
            }
        }
        char buffer[2];
        bytes.append(buffer, PutBytes(buffer, written, t.length[c] & kLengthMask));
    }
    return bytes;
}

std::string EncodeUtf8(std::string_view utf8) {
    std::u16string text;
    text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t at = i;
        std::optional<char32_t> c = NextUtf8(utf8, i);
        if (!c) {
            i = at + 1;
            c = U'?';
        }
        if (*c > 0xFFFF) {
            const char32_t v = *c - 0x10000;
            text += static_cast<char16_t>(kHighSurrogateFirst + (v >> 10));
            text += static_cast<char16_t>(kLowSurrogateFirst + (v & 0x3FF));
        } else {
            text += static_cast<char16_t>(*c);
        }
    }
    return Encode(text);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    const auto fold = [](unsigned char c) {
        return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
    };
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (IsLeadByte(x) && i + 1 < a.size()) {
            // A lead byte takes the next byte with it, in both names or in neither.
            if (x != y || a[i + 1] != b[i + 1])
                return false;
            ++i;
            continue;
        }
        if (fold(x) != fold(y))
            return false;
    }
    return true;
}

} // namespace cp932
