#include "platform/text/Cp932.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/text/Cp932Tables.h"

namespace cp932 {
namespace {

using namespace detail;
// What the system decodes a byte to that is no character.
constexpr char16_t kSystemNoCharacter = 0x30FB;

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

// The same for a code whose length is told by its second byte, 0 when it has one byte only: all
// but a variant's, whose length is its character's.
char* PutBytes(char* out, std::uint16_t bytes) {
    return PutBytes(out, bytes, bytes > 0xFF ? 2 : 1);
}

// Whether one of the eight units at p may take the unit after it into its code: a CR, a high
// surrogate, or any unit before a variation selector (p[8] included).
bool AnyJoins(const char16_t* p) {
#ifdef __SSE2__
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    const __m128i joins = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi16(units, _mm_set1_epi16('\r')),
                     _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(-0x400)),
                                     _mm_set1_epi16(static_cast<short>(kHighSurrogateFirst)))),
        _mm_cmpeq_epi16(_mm_and_si128(next, _mm_set1_epi16(-2)),
                        _mm_set1_epi16(static_cast<short>(kFirstVariant))));
    return _mm_movemask_epi8(joins) != 0;
#else
    for (int k = 0; k < 8; ++k)
        if (p[k] == u'\r' || IsHighSurrogate(p[k]) || IsVariantSelector(p[k + 1]))
            return true;
    return false;
#endif
}

// Whether the eight units at p are characters whose code is their own value, one byte: ASCII
// but LF (CR does not come here).
bool AllOwnBytes(const char16_t* p) {
#ifdef __SSE2__
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i other = _mm_or_si128(_mm_andnot_si128(_mm_set1_epi16(0x7F), units),
                                       _mm_cmpeq_epi16(units, _mm_set1_epi16('\n')));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(other, _mm_setzero_si128())) == 0xFFFF;
#else
    for (int k = 0; k < 8; ++k)
        if (p[k] >= 0x80 || p[k] == u'\n')
            return false;
    return true;
#endif
}

void NarrowEight(const char16_t* p, char* out) {
#ifdef __SSE2__
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
#else
    for (int k = 0; k < 8; ++k)
        out[k] = static_cast<char>(p[k]);
#endif
}

// Writes c as UTF-8; there must be room for three bytes.
char* PutUtf8(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | c >> 6);
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xE0 | c >> 12);
        *out++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace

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

void AppendEncoded(std::u16string_view text, std::string& bytes) {
    const std::size_t start = bytes.size();
    // Every unit gives at most two bytes.
    bytes.resize(start + 2 * text.size());
    const std::optional<std::size_t> written =
        EncodeInto(text, std::span<char>(bytes).subspan(start));
    bytes.resize(start + *written);
}

std::optional<std::size_t> EncodeInto(std::u16string_view text, std::span<char> room) {
    const Tables& t = kTables;
    const char16_t* in = text.data();
    const std::size_t n = text.size();
    char* out = room.data();
    char* const limit = out + room.size();
    for (std::size_t i = 0; i < n;) {
        // Eight units that take no neighbour into their code and have room for two bytes each:
        // the length follows from the code, and eight ASCII characters are their own bytes.
        if (i + 8 < n && limit - out >= 16 && !AnyJoins(in + i)) {
            if (AllOwnBytes(in + i)) {
                NarrowEight(in + i, out);
                out += 8;
            } else {
                for (std::size_t k = i; k < i + 8; ++k)
                    out = PutBytes(out, t.bytes[in[k]]);
            }
            i += 8;
            continue;
        }
        const char16_t u = in[i++];
        std::uint16_t written = t.bytes[u];
        const unsigned length = t.length[u] & kLengthMask;
        if ((t.length[u] & kJoinsNext) && i < n && Joins(u, in[i])) {
            if (IsVariantSelector(in[i]))
                written = InWritingOrder(VariantCode(u, in[i]));
            ++i;
        }
        if (limit - out < static_cast<std::ptrdiff_t>(length))
            return std::nullopt;
        out[0] = static_cast<char>(written);
        if (length == 2)
            out[1] = static_cast<char>(written >> 8);
        out += length;
    }
    return static_cast<std::size_t>(out - room.data());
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

std::size_t CountReplaced(std::u16string_view text, std::size_t maxBytes) {
    const Tables& t = kTables;
    std::size_t bytes = 0;
    std::size_t replaced = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        std::uint16_t written = t.bytes[u];
        const unsigned length = t.length[u];
        if ((length & kJoinsNext) && i + 1 < text.size() && Joins(u, text[i + 1])) {
            ++i;
            if (IsVariantSelector(text[i]))
                written = VariantCode(u, text[i]);
        }
        bytes += length & kLengthMask;
        if (bytes > maxBytes)
            break;
        if (written == '?' && u != u'?')
            ++replaced;
    }
    return replaced;
}

std::u16string DecodeAnsi(std::string_view bytes) {
    const Tables& t = kTables;
    std::u16string text;
    text.reserve(bytes.size());
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char b = in[i++];
        if (!IsLeadByte(b)) {
            text += table::kSingleByte[b];
        } else if (i < bytes.size() && IsTrailByte(in[i])) {
            const std::uint32_t d = t.pair[table::DoubleByteIndex(b, in[i++])];
            text += d != 0 ? static_cast<char16_t>(d) : kSystemNoCharacter;
        } else {
            text += kSystemNoCharacter;
        }
    }
    return text;
}

std::string EncodeAnsi(std::u16string_view text) {
    const Tables& t = kTables;
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t u : text) {
        if (u < 0x80) {
            bytes += static_cast<char>(u);
            continue;
        }
        // Only a code that decodes back to the character: not the look-alikes that Encode
        // takes in for text entering the editor, nor its line breaks and markers.
        const std::uint16_t code = t.bytes[u];
        const auto first = static_cast<unsigned char>(code);
        const auto second = static_cast<unsigned char>(code >> 8);
        if ((t.length[u] & kLengthMask) == 1) {
            bytes += table::kSingleByte[first] == u ? static_cast<char>(first) : '?';
        } else if (IsLeadByte(first) && IsTrailByte(second) &&
                   t.pair[table::DoubleByteIndex(first, second)] == u) {
            bytes += static_cast<char>(first);
            bytes += static_cast<char>(second);
        } else {
            bytes += '?';
        }
    }
    return bytes;
}

std::size_t AppendUtf8(std::string_view bytes, std::string& out) {
    const Tables& t = kTables;
    const std::size_t start = out.size();
    // At most three bytes for every byte: a half-width katakana, or a duplicate's two bytes with
    // its selector.
    out.resize(start + 3 * bytes.size());
    char* o = out.data() + start;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = in[i];
        if (b < 0x80) {
            *o++ = static_cast<char>(b);
            ++i;
        } else if (!IsLeadByte(b)) {
            o = PutUtf8(o, table::kSingleByte[b]);
            ++i;
        } else {
            if (i + 1 == n || !IsTrailByte(in[i + 1]))
                break;
            const std::uint32_t d = t.pair[table::DoubleByteIndex(b, in[i + 1])];
            if (d == 0)
                break;
            o = PutUtf8(o, d & 0xFFFF);
            if (d >> 16)
                o = PutUtf8(o, d >> 16);
            i += 2;
        }
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return i;
}

std::optional<std::string> ToUtf8(std::string_view bytes) {
    std::string utf8;
    if (AppendUtf8(bytes, utf8) != bytes.size())
        return std::nullopt;
    return utf8;
}

std::size_t AppendFromUtf8Exactly(std::string_view utf8, std::string& out) {
    const Tables& t = kTables;
    const std::size_t start = out.size();
    // A character's code is never longer than its UTF-8, and a selector adds nothing.
    out.resize(start + utf8.size());
    char* o = out.data() + start;
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            *o++ = utf8[i++];
            continue;
        }
        std::size_t next = i;
        char16_t u;
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        const auto b1 = static_cast<unsigned char>(i + 1 < n ? utf8[i + 1] : 0);
        const auto b2 = static_cast<unsigned char>(i + 2 < n ? utf8[i + 2] : 0);
        if (b0 >= 0xE1 && b0 != 0xED && b0 <= 0xEF && (b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80) {
            // Kana, kanji and full-width forms: three bytes that can be neither overlong nor a
            // surrogate.
            u = static_cast<char16_t>((b0 & 0x0F) << 12 | (b1 & 0x3F) << 6 | (b2 & 0x3F));
            next += 3;
        } else {
            const std::optional<char32_t> c = NextUtf8(utf8, next);
            if (!c || *c > 0xFFFF)
                break;
            u = static_cast<char16_t>(*c);
        }
        std::uint16_t code = t.bytes[u];
        char32_t selector = 0;
        // A selector after a character with further codes names one of them: U+FE00 and
        // U+FE01 are EF B8 80 and EF B8 81.
        if ((t.length[u] & kJoinsNext) && next + 2 < n && utf8[next] == '\xEF' &&
            utf8[next + 1] == '\xB8' && (utf8[next + 2] == '\x80' || utf8[next + 2] == '\x81')) {
            const char32_t vs = kFirstVariant + (utf8[next + 2] == '\x81');
            if (const std::uint16_t further = VariantCode(u, vs)) {
                code = InWritingOrder(further);
                selector = vs;
                next += 3;
            }
        }
        // Exact only when the code decodes to this very character.
        const auto first = static_cast<unsigned char>(code);
        const auto second = static_cast<unsigned char>(code >> 8);
        if (code <= 0xFF) {
            if (IsLeadByte(first) || table::kSingleByte[first] != u)
                break;
            *o++ = static_cast<char>(first);
        } else {
            if (!IsLeadByte(first) || !IsTrailByte(second) ||
                t.pair[table::DoubleByteIndex(first, second)] != (u | selector << 16))
                break;
            o = PutBytes(o, code, 2);
        }
        i = next;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return i;
}

bool HasCode(char32_t c) {
    if (c == U'\r' || c == U'\n')
        return true;
    if (c > 0xFFFF || IsMarker(c) || c == kParagraphSeparator)
        return false;
    return kTables.bytes[c] != '?' || c == U'?';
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
