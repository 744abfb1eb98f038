#pragma once
// A file's form (its encoding and its line ends) taken from its bytes, and the conversions between
// the file's bytes and the editor's text, which is always code page 932 with CR LF line breaks.
//
// The rule: convert only what comes back exactly. The encoding is UTF-8 when the bytes begin with
// a UTF-8 byte-order mark, or are well-formed UTF-8 with at least one multi-byte sequence; the
// line ends are LF when there is an LF and no CR. Each is converted to the editor's only when
// converting back gives exactly the file's bytes (so every character must have a code that
// decodes to it again); otherwise it stays as the bytes stand, and Opened says why. A file in the
// editor's own form, and any bytes that cannot come back, are the text unchanged.
//
// The text ends at the file's first zero byte, as it does in the editor; the rest plays no part.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace textform {

enum class Encoding : std::uint8_t { Cp932, Utf8, Utf8WithBom };
// AsTheyStand: no conversion, the editor's own (it breaks lines with CR LF).
enum class LineEnds : std::uint8_t { AsTheyStand, Lf };

struct Form {
    Encoding encoding = Encoding::Cp932;
    LineEnds lineEnds = LineEnds::AsTheyStand;
    friend bool operator==(const Form&, const Form&) = default;
};
inline constexpr Form kOwnForm{};

// Why a file that looked like another form kept its bytes, or its line ends, as they stand.
enum class Kept : std::uint8_t {
    Nothing,
    NotUtf8,              // a UTF-8 byte-order mark before bytes that are no UTF-8
    MissingCharacter,     // UTF-8 with a character that code page 932 lacks
    ApproximateCharacter, // ... or has only as another character (U+301C comes back as U+FF5E)
    StrayCr,              // LF line ends with a CR among them
    TooLongWithCrLf,      // with CR LF line breaks the text would pass the longest text
};

struct Opened {
    std::string text; // code page 932
    Form form;
    Kept kept = Kept::Nothing;
    // For a character that kept the encoding, and for a stray CR: which, and on which line of
    // the file (from 1).
    char32_t character = 0;
    std::size_t line = 0;
};

// The text of a file's bytes; longest: the most bytes the editor's text may have.
Opened Open(std::string bytes, std::size_t longest);
// A character as the user is told of it: "U+301C".
std::string CharacterName(char32_t c);

// A text that cannot be written as UTF-8: it holds a byte that is no character (only a marker of
// such a byte, pasted or typed, brings one in) on this line of the text (from 1).
struct Unwritable {
    std::size_t line = 0;
};

// The bytes of the text in the form: Open's exact inverse.
std::variant<std::string, Unwritable> Save(std::string_view text, Form form);

} // namespace textform
