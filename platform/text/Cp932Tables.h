#pragma once
// The codec's working tables, made from the generated ones at compile time: they are read-only
// data of the program, nothing builds them at start, and a run maps only the pages it reads.

#include <array>
#include <cstdint>
#include <iterator>

#include "platform/text/Cp932Table.h"

namespace cp932::detail {

inline constexpr char16_t kMarkerBase = 0xF700;
inline constexpr char16_t kFirstVariant = 0xFE00;
inline constexpr char16_t kSecondVariant = 0xFE01;
inline constexpr char16_t kParagraphSeparator = 0x2029;
inline constexpr char16_t kHighSurrogateFirst = 0xD800;
inline constexpr char16_t kLowSurrogateFirst = 0xDC00;
inline constexpr char16_t kLowSurrogateLast = 0xDFFF;

// Encoding: every unit has a code and a length of 1 or 2 bytes. CR, LF and U+2029 have the
// code 0x0D0A, CR LF; a character the code page lacks has "?". The table holds each code with
// its bytes in writing order, the first in the low half, so that writing it needs no choice
// between one and two bytes (they mix unpredictably in Japanese text). kJoinsNext marks the units
// that can take the unit after them into their code: a CR the LF, a high surrogate the low one, a
// character with further codes a variation selector. The unit taken adds no bytes, and the
// length stays (a further code is double-byte like the preferred one).
inline constexpr std::uint16_t kLineBreak = 0x0D0A;
inline constexpr std::uint8_t kJoinsNext = 0x80;
inline constexpr std::uint8_t kLengthMask = 0x03;

// In Tables::start: the character takes two units (a duplicate code with its selector), or the
// pair is undefined and gives two markers. No byte or pair decodes to U+FFFF.
inline constexpr char16_t kTwoUnits = 0xFFFF;

constexpr std::uint16_t InWritingOrder(std::uint16_t code) {
    return code > 0xFF ? static_cast<std::uint16_t>(code >> 8 | (code & 0xFF) << 8) : code;
}

struct Tables {
    // Per UTF-16 unit: its code in writing order, and its length with kJoinsNext.
    std::array<std::uint16_t, 0x10000> bytes{};
    std::array<std::uint8_t, 0x10000> length{};
    // Decoding, per double-byte code: the character, and above it the variation selector that
    // marks a further code (0 for the preferred one); 0 for an undefined code.
    std::array<std::uint32_t, std::size(table::kDoubleByte)> pair{};
    // Decoding, per byte and the byte after it read as one little-endian word (byte | next << 8):
    // the unit of the character that begins with the byte, or kTwoUnits. A lead byte before a
    // trail byte begins a pair, a CR before an LF a line break; any other byte stands alone. One
    // unit more, 0, for a reader of two units at a time.
    std::array<char16_t, 0x10001> start{};
};

extern const Tables kTables;

} // namespace cp932::detail
