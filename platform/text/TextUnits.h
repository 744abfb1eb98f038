#pragma once
// How a text of the editor is cut into characters, and what of it fits, by the rules of code
// page 932: a character is one UTF-16 unit, or two where a low surrogate or the variation
// selector that marks a duplicate code (see Cp932.h) follows it; a text ends at its first zero
// byte, as a zero-terminated string does. Every toolkit's edit control cuts text by these rules.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cp932 {

// Decode marks a duplicate code with one of these after its character.
constexpr bool IsVariantSelector(char16_t c) {
    return c == 0xFE00 || c == 0xFE01;
}

// The bytes before the first zero byte: nothing from there on enters the text.
constexpr std::string_view UpToZero(std::string_view bytes) {
    return bytes.substr(0, bytes.find('\0'));
}

// The units of the character at i: one, or a pair with its variation selector or low surrogate.
std::size_t CharacterUnits(std::u16string_view text, std::size_t i);

// The units of the longest prefix of text made of whole characters that encodes in at most room
// bytes.
std::size_t FittingPrefix(std::u16string_view text, std::size_t room);

// Whether the text holds a run of more than 5000 ASCII letters, digits and signs without a space
// between them. Lines wrap after their last white space that fits, else at the edge; a toolkit
// may find that place again and again along such a run (Qt takes minutes for a 1 MB line), so a
// text with one wraps at the edge anywhere instead.
bool HasRunTooLongToWrapAtWords(std::u16string_view text);

// The code of a character as WM_CHAR carries it: a byte, or lead << 8 | trail of a double-byte
// character; '?' for one the code page lacks. character is one character by CharacterUnits.
std::uint32_t CharCode(std::u16string_view character);
std::uint32_t CharCode(char32_t codePoint);

// One WM_CHAR of a text entered whole (an input method's commit, an assistive client's
// insertion): its code, and whether it is a "?" that stands for a character the code page lacks.
struct EnteredChar {
    std::uint32_t code;
    bool replaced;
    friend bool operator==(const EnteredChar&, const EnteredChar&) = default;
};
// The characters of text, each one code; a line break (LF, CR, CR LF or U+2029) is one '\r', as
// Enter types it.
std::vector<EnteredChar> CharCodesOf(std::u16string_view text);

// The edit control of Windows keeps its lines with "\r\n": text with one for each "\n" that has no
// "\r" before it.
std::u16string WithCrLf(std::u16string_view text);
// Where the character after position ends in such a text, as the Delete key takes it: "\r\n" or a
// surrogate pair whole, with the combining marks and variation selectors that follow.
std::size_t NextCharacterEnd(std::u16string_view units, std::size_t position);

} // namespace cp932
