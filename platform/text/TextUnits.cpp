/*
 * Cuts UTF-16 text into the characters of code page 932 and measures, codes or steps over them.
 * CharacterUnits decides where a character ends; FittingPrefix and CharCodesOf advance by its
 * result, so they keep a surrogate pair whole and a variant selector with its character.
 * NextCharacterEnd follows a wider rule, which also takes "\r\n" and combining marks. The
 * functions share no state, and positions and lengths of text are in UTF-16 units unless bytes are
 * named.
 */
#include "platform/text/TextUnits.h"

#include <string>

#include "platform/text/Cp932.h"

namespace cp932 {

namespace {

constexpr bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

std::size_t CharacterUnits(std::u16string_view text, std::size_t i) {
    if (i + 1 < text.size() && (IsVariantSelector(text[i + 1]) ||
                                (IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1]))))
        return 2;
    return 1;
}

std::size_t FittingPrefix(std::u16string_view text, std::size_t room) {
    std::size_t used = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t units = CharacterUnits(text, i);
        const std::size_t bytes = EncodedLength(text.substr(i, units));
        // Stops at the first character that does not fit, even if a shorter one follows. With room
        // 3 and two double-byte characters, used is 2 after the first, the second would make it 4,
        // and the result ends after the first.
        if (used + bytes > room)
            break;
        used += bytes;
        i += units;
    }
    return i;
}

bool HasRunTooLongToWrapAtWords(std::u16string_view text) {
    constexpr std::size_t kLongestWord = 5000;
    std::size_t run = 0;
    for (const char16_t c : text) {
        // Japanese breaks between its characters; only ASCII letters, digits and signs run on.
        run = c > u' ' && c < 0x7F ? run + 1 : 0;
        if (run > kLongestWord)
            return true;
    }
    return false;
}

std::uint32_t CharCode(std::u16string_view character) {
    const std::string bytes = Encode(character);
    // The casts through unsigned char keep a byte above 0x7F from being sign-extended: 0x82 and
    // 0xA0 give 0x82A0.
    if (bytes.size() == 2)
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[0])) << 8 |
               static_cast<unsigned char>(bytes[1]);
    if (bytes.size() == 1)
        return static_cast<unsigned char>(bytes[0]);
    return '?';
}

std::uint32_t CharCode(char32_t c) {
    if (c < 0x80)
        return static_cast<std::uint32_t>(c);
    if (c > 0xFFFF) {
        // U+1F600 leaves v = 0xF600: its high bits 0x3D give 0xD83D, its low ten bits 0x200 give
        // 0xDE00.
        const char32_t v = c - 0x10000;
        const char16_t pair[] = {static_cast<char16_t>(0xD800 + (v >> 10)),
                                 static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
        return CharCode(std::u16string_view(pair, 2));
    }
    const char16_t unit = static_cast<char16_t>(c);
    return CharCode(std::u16string_view(&unit, 1));
}

std::vector<EnteredChar> CharCodesOf(std::u16string_view text) {
    std::vector<EnteredChar> codes;
    for (std::size_t i = 0; i < text.size();) {
        const std::u16string_view c = text.substr(i, CharacterUnits(text, i));
        i += c.size();
        const bool lineBreak = c == u"\n" || c == u"\r" || c == u"\u2029";
        // i is already past the "\r" here, so text[i] is the unit after it.
        if (c == u"\r" && i < text.size() && text[i] == u'\n')
            ++i;
        const std::uint32_t code = lineBreak ? std::uint32_t{'\r'} : CharCode(c);
        // A "?" that was in the text itself is not marked as replaced.
        codes.push_back({code, code == '?' && c != u"?"});
    }
    return codes;
}

std::u16string WithCrLf(std::u16string_view text) {
    std::u16string units;
    units.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "a\nb" becomes "a\r\nb", while an existing "\r\n" stays as it is.
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            units.push_back(u'\r');
        units.push_back(text[i]);
    }
    return units;
}

std::size_t NextCharacterEnd(std::u16string_view units, std::size_t position) {
    // Combining diacritics, the kana voicing marks, variation selectors.
    const auto joined = [](char16_t c) {
        return (c >= 0x0300 && c <= 0x036F) || c == 0x3099 || c == 0x309A ||
               (c >= 0xFE00 && c <= 0xFE0F);
    };
    const std::size_t n = units.size();
    if (position >= n)
        return n;
    std::size_t next = position + 1;
    if (next < n && ((units[position] == u'\r' && units[next] == u'\n') ||
                     (IsHighSurrogate(units[position]) && IsLowSurrogate(units[next]))))
        ++next;
    // An "e" followed by U+0301 and U+FE0F, taken from position 0, ends at 3.
    while (next < n && joined(units[next]))
        ++next;
    return next;
}

} // namespace cp932
