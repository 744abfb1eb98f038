#pragma once
// Code page 932, table-driven.
//
// Decode is lossless: every byte string decodes to a text that Encode turns back into exactly the
// same bytes. CR LF becomes U+000A. A byte that is no character on its own (a lead byte without
// its trail, a byte of an undefined pair, a lone CR or LF) becomes the private-use code point
// U+F700 + byte. A code that decodes to the same character as an earlier, preferred code (NEC
// row 13, the NEC-selected IBM extensions, some IBM extensions) becomes that character followed
// by an invisible variation selector, U+FE00 for the first further code and U+FE01 for the second.
//
// Encode takes text entering the editor: U+000A, U+000D, CR LF and U+2029 become CR LF; the
// markers above give back their bytes; the signs that other Japanese mappings produce (U+2014,
// U+00A6 and the like) become their code page 932 counterparts; any other character the code
// page lacks becomes "?".

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cp932 {

constexpr bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

std::u16string Decode(std::string_view bytes);
std::string Encode(std::u16string_view text);

// The number of bytes Encode(text) gives, in one pass and without allocating.
std::size_t EncodedLength(std::u16string_view text);

// Well-formed code page 932 to UTF-8 and back, for files that people read; nullopt when the
// input is not well formed or the code page lacks a character.
std::optional<std::string> ToUtf8(std::string_view bytes);
std::optional<std::string> FromUtf8(std::string_view utf8);

} // namespace cp932
