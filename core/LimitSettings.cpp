/*
 * Converts the limit between its typed text and a 32-bit number, and picks the mode box's entry
 * for a stored mode.
 */
#include "core/LimitSettings.h"

#include "core/CountRules.h"

#include <charconv>
#include <cstdint>

namespace {

constexpr bool IsClassicSpace(unsigned char b) {
    return (b >= 0x09 && b <= 0x0D) || b == 0x20;
}

} // namespace

std::int32_t ParseLimitText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsClassicSpace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Unsigned, so that overflow wraps instead of being undefined.
    std::uint32_t total = 0;
    // Reading ends at the first character that is not a digit, so "12a" gives 12.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        total = total * 10u + static_cast<std::uint32_t>(text[i] - '0');
    // For "-5" this is 0 - 5 = 0xFFFFFFFB, which reads as -5 below.
    if (negative)
        total = 0u - total;
    // Two's complement reading of the 32 bits (well defined since C++20).
    return static_cast<std::int32_t>(total);
}

CString FormatLimit(std::int32_t limit) {
    // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of
    // room.
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, limit).ptr;
    return CString(std::string_view(digits, end));
}

int ModeIndexForDisplay(std::string_view mode) {
    return MultiByteEqual(mode, kModeWarn) ? 0 : 1;
}
