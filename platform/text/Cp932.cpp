#include "platform/text/Cp932.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "platform/text/Cp932Table.h"

namespace cp932 {
namespace {

constexpr char16_t kMarkerBase = 0xF700;
constexpr char16_t kFirstVariant = 0xFE00;
constexpr char16_t kSecondVariant = 0xFE01;
constexpr char16_t kParagraphSeparator = 0x2029;
constexpr char16_t kHighSurrogateFirst = 0xD800;
constexpr char16_t kLowSurrogateFirst = 0xDC00;
constexpr char16_t kLowSurrogateLast = 0xDFFF;

constexpr bool IsMarker(char32_t c) {
    return c >= kMarkerBase && c <= kMarkerBase + 0xFF;
}
constexpr bool IsVariantSelector(char32_t c) {
    return c == kFirstVariant || c == kSecondVariant;
}
constexpr bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c < kLowSurrogateFirst;
}
constexpr bool IsLowSurrogate(char32_t c) {
    return c >= kLowSurrogateFirst && c <= kLowSurrogateLast;
}

// What a UTF-16 unit encodes as. Real codes are 0x00-0xFF and 0x8140-0xFCFC, so the values in
// between are free to name the cases that need a look at the neighbouring unit.
constexpr std::uint16_t kNoCode = 0x0100;        // "?"
constexpr std::uint16_t kLineBreak = 0x0101;     // CR LF; a CR takes the LF after it
constexpr std::uint16_t kHighSurrogate = 0x0102; // "?"; takes the low surrogate after it
constexpr std::uint16_t kFirstDoubleByte = 0x8140;

// EncodedLength's table: the bytes of a unit, with a flag for the units whose bytes depend on
// the unit before (an LF after CR, a low surrogate after a high one, a variation selector).
constexpr std::uint8_t kDependsOnPrevious = 0x80;

struct Tables {
    std::array<std::uint16_t, 0x10000> code{};
    std::array<std::uint8_t, 0x10000> length{};
    // 0, or 1 / 2 for a non-preferred duplicate code: the variation selector that follows it.
    std::array<std::uint8_t, std::size(table::kDoubleByte)> variant{};
};

int DoubleByteIndex(std::uint16_t code) {
    return table::DoubleByteIndex(code >> 8, code & 0xFF);
}

std::unique_ptr<const Tables> BuildTables() {
    auto t = std::make_unique<Tables>();
    t->code.fill(kNoCode);
    for (const auto& e : table::kEncode)
        t->code[e.unicode] = e.code;
    for (int b = 0; b < 0x100; ++b)
        t->code[kMarkerBase + b] = static_cast<std::uint16_t>(b);
    t->code[u'\n'] = t->code[u'\r'] = t->code[kParagraphSeparator] = kLineBreak;
    for (char16_t u = kHighSurrogateFirst; u < kLowSurrogateFirst; ++u)
        t->code[u] = kHighSurrogate;

    for (std::size_t u = 0; u < t->code.size(); ++u) {
        std::uint16_t c = t->code[u];
        t->length[u] = c >= kFirstDoubleByte || c == kLineBreak ? 2 : 1;
    }
    t->length[u'\n'] |= kDependsOnPrevious;
    for (char32_t u = kLowSurrogateFirst; u <= kLowSurrogateLast; ++u)
        t->length[u] |= kDependsOnPrevious;
    t->length[kFirstVariant] |= kDependsOnPrevious;
    t->length[kSecondVariant] |= kDependsOnPrevious;

    for (const auto& v : table::kVariants)
        for (int k = 0; k < 2; ++k)
            if (v.codes[k] != 0)
                t->variant[DoubleByteIndex(v.codes[k])] = static_cast<std::uint8_t>(k + 1);
    return t;
}

const Tables& GetTables() {
    static const std::unique_ptr<const Tables> tables = BuildTables();
    return *tables;
}

// The further code that character c followed by selector vs stands for, or 0.
std::uint16_t VariantCode(char16_t c, char16_t vs) {
    const auto* end = std::end(table::kVariants);
    const auto* it = std::lower_bound(std::begin(table::kVariants), end, c,
                                      [](const auto& e, char16_t u) { return e.unicode < u; });
    if (it == end || it->unicode != c)
        return 0;
    return it->codes[vs - kFirstVariant];
}

// The bytes of unit u given the unit before it, for the units flagged kDependsOnPrevious.
std::size_t LengthAfter(char16_t previous, char16_t u) {
    if (u == u'\n')
        return previous == u'\r' ? 0 : 2;
    if (IsLowSurrogate(u))
        return IsHighSurrogate(previous) ? 0 : 1;
    // A variant code has the length of the preferred code: both are double-byte.
    return VariantCode(previous, u) != 0 ? 0 : 1;
}

char* PutCode(char* out, std::uint16_t code) {
    if (code >= kFirstDoubleByte)
        *out++ = static_cast<char>(code >> 8);
    *out++ = static_cast<char>(code & 0xFF);
    return out;
}

// A decoded double-byte code: the character and the selector that marks a duplicate (or 0).
struct DoubleByte {
    char16_t character;
    char16_t selector;
};

std::optional<DoubleByte> DecodePair(const Tables& t, unsigned char lead, unsigned char trail) {
    if (trail < 0x40 || trail > 0xFC)
        return std::nullopt;
    int index = table::DoubleByteIndex(lead, trail);
    char16_t c = table::kDoubleByte[index];
    if (c == 0)
        return std::nullopt;
    int v = t.variant[index];
    return DoubleByte{c, v == 0 ? char16_t{0} : static_cast<char16_t>(kFirstVariant + v - 1)};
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

std::u16string Decode(std::string_view bytes) {
    const Tables& t = GetTables();
    // Every byte gives at most one unit: a pair gives one or two, CR LF one.
    std::u16string text(bytes.size(), u'\0');
    char16_t* out = text.data();
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        auto b = static_cast<unsigned char>(bytes[i++]);
        if (b < 0x80 && b != '\r' && b != '\n') {
            *out++ = b;
        } else if (b == '\r') {
            if (i < n && bytes[i] == '\n') {
                *out++ = u'\n';
                ++i;
            } else {
                *out++ = kMarkerBase + b;
            }
        } else if (b == '\n') {
            *out++ = kMarkerBase + b;
        } else if (!IsLeadByte(b)) {
            *out++ = table::kSingleByte[b];
        } else if (i < n && IsTrailByte(static_cast<unsigned char>(bytes[i]))) {
            auto trail = static_cast<unsigned char>(bytes[i++]);
            if (auto pair = DecodePair(t, b, trail)) {
                *out++ = pair->character;
                if (pair->selector != 0)
                    *out++ = pair->selector;
            } else {
                *out++ = kMarkerBase + b;
                *out++ = kMarkerBase + trail;
            }
        } else {
            *out++ = kMarkerBase + b;
        }
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}

void AppendEncoded(std::u16string_view text, std::string& bytes) {
    const Tables& t = GetTables();
    const std::size_t start = bytes.size();
    const std::size_t n = text.size();
    // Every unit gives at most two bytes.
    bytes.resize(start + 2 * n);
    char* out = bytes.data() + start;
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t u = text[i];
        std::uint16_t code = t.code[u];
        if (code < kNoCode) {
            *out++ = static_cast<char>(code);
        } else if (code >= kFirstDoubleByte) {
            if (i + 1 < n && IsVariantSelector(text[i + 1])) [[unlikely]] {
                if (std::uint16_t v = VariantCode(u, text[i + 1])) {
                    code = v;
                    ++i;
                }
            }
            out = PutCode(out, code);
        } else if (code == kLineBreak) {
            if (u == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            *out++ = '\r';
            *out++ = '\n';
        } else {
            if (code == kHighSurrogate && i + 1 < n && IsLowSurrogate(text[i + 1]))
                ++i;
            *out++ = '?';
        }
    }
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
}

std::string Encode(std::u16string_view text) {
    std::string bytes;
    AppendEncoded(text, bytes);
    return bytes;
}

std::size_t EncodedLength(std::u16string_view text) {
    const auto& length = GetTables().length;
    std::size_t n = 0;
    char16_t previous = 0;
    for (const char16_t u : text) {
        std::size_t l = length[u];
        if (l & kDependsOnPrevious) [[unlikely]]
            l = LengthAfter(previous, u);
        n += l;
        previous = u;
    }
    return n;
}

std::optional<std::string> ToUtf8(std::string_view bytes) {
    const Tables& t = GetTables();
    std::string utf8;
    utf8.reserve(bytes.size() * 3 / 2);
    for (std::size_t i = 0; i < bytes.size();) {
        auto b = static_cast<unsigned char>(bytes[i++]);
        if (!IsLeadByte(b)) {
            PutUtf8(utf8, table::kSingleByte[b]);
            continue;
        }
        if (i == bytes.size())
            return std::nullopt;
        auto pair = DecodePair(t, b, static_cast<unsigned char>(bytes[i++]));
        if (!pair)
            return std::nullopt;
        PutUtf8(utf8, pair->character);
        if (pair->selector != 0)
            PutUtf8(utf8, pair->selector);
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
    const Tables& t = GetTables();
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\r' || c == U'\n') {
            bytes += static_cast<char>(c);
            continue;
        }
        if (c > 0xFFFF || IsMarker(c))
            return std::nullopt;
        std::uint16_t code = t.code[c];
        if (code >= kNoCode && code < kFirstDoubleByte)
            return std::nullopt;
        if (i + 1 < text.size() && IsVariantSelector(text[i + 1])) {
            if (std::uint16_t v =
                    VariantCode(static_cast<char16_t>(c), static_cast<char16_t>(text[i + 1]))) {
                code = v;
                ++i;
            }
        }
        char buffer[2];
        bytes.append(buffer, PutCode(buffer, code));
    }
    return bytes;
}

} // namespace cp932
