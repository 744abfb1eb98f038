/*
 * Computes the lookup tables for both directions at compile time. The encoding side begins with
 * "?" for every unit and lets later steps overwrite earlier ones, so their order matters. The
 * decoding side finishes the pair table, selectors included, before deriving the character starts
 * from it.
 */
#include "platform/text/Cp932Tables.h"

#include "platform/text/Cp932.h"

namespace cp932::detail {
namespace {

constexpr Tables BuildTables() {
    Tables t;
    t.bytes.fill('?');
    t.length.fill(1);
    for (const auto& e : table::kEncode) {
        t.bytes[e.unicode] = InWritingOrder(e.code);
        t.length[e.unicode] = e.code > 0xFF ? 2 : 1;
    }
    for (int b = 0; b < 0x100; ++b)
        t.bytes[kMarkerBase + b] = static_cast<std::uint16_t>(b);
    // After the kEncode loop, so these values win; 0x0D0A is stored as 0x0A0D, CR in the low half.
    for (char16_t u : {u'\n', u'\r', kParagraphSeparator}) {
        t.bytes[u] = InWritingOrder(kLineBreak);
        t.length[u] = 2;
    }
    // Must follow the loop above, whose assignment would clear the flag: CR ends as 0x82.
    t.length[u'\r'] |= kJoinsNext;
    for (int u = kHighSurrogateFirst; u < kLowSurrogateFirst; ++u)
        t.length[u] |= kJoinsNext;

    for (std::size_t i = 0; i < std::size(table::kDoubleByte); ++i)
        t.pair[i] = table::kDoubleByte[i];
    // ORs the selector above a character already copied; a code of 0 means no entry.
    for (const auto& v : table::kVariants) {
        t.length[v.unicode] |= kJoinsNext;
        for (std::uint32_t k = 0; k < 2; ++k)
            if (v.codes[k] != 0)
                t.pair[table::DoubleByteIndex(v.codes[k] >> 8, v.codes[k] & 0xFF)] |=
                    (kFirstVariant + k) << 16;
    }

    // Word 0x0A0D is CR LF and gives LF; 0x410D, CR before "A", gives marker 0xF70D.
    for (int word = 0; word < 0x10000; ++word) {
        const auto b = static_cast<unsigned char>(word & 0xFF);
        const auto next = static_cast<unsigned char>(word >> 8);
        char16_t& u = t.start[static_cast<std::size_t>(word)];
        if (IsLeadByte(b) && IsTrailByte(next)) {
            const std::uint32_t d = t.pair[table::DoubleByteIndex(b, next)];
            u = d != 0 && d >> 16 == 0 ? static_cast<char16_t>(d) : kTwoUnits;
        } else if (IsLeadByte(b) || (b == '\r' && next != '\n') || b == '\n') {
            u = static_cast<char16_t>(kMarkerBase + b);
        } else {
            u = b == '\r' ? u'\n' : table::kSingleByte[b];
        }
    }
    return t;
}

} // namespace

// The header's extern declaration gives this constexpr object external linkage.
constexpr Tables kTables = BuildTables();

// What the decoders rely on: below 0x80 every byte but CR and LF is its own character, and no
// character is the marker of two units.
static_assert([] {
    // Index b is the word for b followed by a zero byte.
    for (std::size_t b = 0; b < 0x80; ++b)
        if (b != '\r' && b != '\n' && kTables.start[b] != b)
            return false;
    for (const char16_t u : table::kDoubleByte)
        if (u == kTwoUnits)
            return false;
    return true;
}());

} // namespace cp932::detail
