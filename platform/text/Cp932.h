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
// How Decode splits bytes that are no character: a lead byte followed by a trail byte (0x40-0x7E,
// 0x80-0xFC) always takes it, so an undefined pair gives two markers; a lead byte followed by
// anything else, or by nothing, gives one marker and the next byte is decoded on its own.
//
// Encode takes text entering the editor: U+000A, U+000D, CR LF and U+2029 become CR LF; the
// markers above give back their bytes; the signs that other Japanese mappings produce (U+2014,
// U+00A6 and the like) become their code page 932 counterparts; any other character the code
// page lacks becomes "?": a lone surrogate, a character beyond the BMP (one "?" for the pair) and
// a variation selector that does not follow a character with that variant.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cp932 {

constexpr bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
constexpr bool IsTrailByte(unsigned char b) {
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// Names compare without regard to the case of ASCII letters; a double-byte character is one unit,
// so its trail byte is never taken for a letter. (UTF-8 bytes are no letters either way.)
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

std::u16string Decode(std::string_view bytes);
std::string Encode(std::u16string_view text);
// Encode, appending to out, so that a caller can reuse its buffer.
void AppendEncoded(std::u16string_view text, std::string& out);
// Encode into room, as long as it lasts: the bytes written, or nullopt when room is too short
// (it then holds their beginning). Room for EncodedLength(text) bytes is enough.
std::optional<std::size_t> EncodeInto(std::u16string_view text, std::span<char> room);

// The number of bytes Encode(text) gives, in one pass and without allocating.
std::size_t EncodedLength(std::u16string_view text);

// Code page 932 as the system's multibyte functions convert it, for texts that the system keeps in
// UTF-16 (the registry): every code maps to its one character and back, CR and LF stay as they
// are, duplicate codes become the character of the preferred code, and there are no markers. An
// undefined pair and a lead byte without its trail become U+30FB, as the system makes them (a
// byte after a lead byte that cannot be its trail stands on its own, where Wine drops it); a
// character the code page lacks becomes "?", where the system may write a look-alike instead
// (e for é, "|" for U+00A6), and so does each unit of a surrogate pair.
std::u16string DecodeAnsi(std::string_view bytes);
std::string EncodeAnsi(std::u16string_view text);

// The characters of text that Encode turns into "?" although they are none, among those whose
// bytes lie within the first maxBytes bytes that Encode gives: what to tell the user.
std::size_t CountReplaced(std::u16string_view text, std::size_t maxBytes = SIZE_MAX);

// Well-formed code page 932 to UTF-8 and back, for files that people read; nullopt when the
// input is not well formed or the code page lacks a character. Unlike Decode and Encode, CR and
// LF stay as they are and no markers are made or taken. A duplicate code keeps its variation
// selector, so FromUtf8(*ToUtf8(b)) == b whenever ToUtf8(b) succeeds.
std::optional<std::string> ToUtf8(std::string_view bytes);
std::optional<std::string> FromUtf8(std::string_view utf8);
// The exact conversions of a file's text, appending to out: each returns how many bytes of its
// input it took, all of them or up to where it had to stop, so that the caller can tell why.
// AppendUtf8 is ToUtf8; it stops at a byte that is no character. AppendFromUtf8Exactly takes
// each character to the code that decodes to that character again, so that ToUtf8 gives its
// input back exactly; it stops at ill-formed UTF-8 and at a character that the code page lacks or
// holds only as another one (U+301C, whose code 0x8160 decodes as U+FF5E).
std::size_t AppendUtf8(std::string_view bytes, std::string& out);
std::size_t AppendFromUtf8Exactly(std::string_view utf8, std::string& out);
// The code point that starts at utf8[i], with i moved past it; nullopt for an ill-formed sequence
// (overlong forms, surrogates and values above U+10FFFF included), with i moved past some of it.
std::optional<char32_t> NextUtf8(std::string_view utf8, std::size_t& i);
// Whether the code page has a code for the character, exact or not (Encode gives it no "?").
bool HasCode(char32_t c);

// UTF-8 by Encode's rules, as it would enter the text: "?" for what the code page lacks and for
// each byte that is no UTF-8. For showing a file's name where only code page 932 can go.
std::string EncodeUtf8(std::string_view utf8);

} // namespace cp932
