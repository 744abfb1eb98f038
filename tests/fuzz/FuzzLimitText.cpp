// ParseLimitText against its rule written out step by step in plain arithmetic, and the limit
// box's round trip: the decimal form of any limit parses back to that limit.

#include <string>

#include "FuzzCheck.h"
#include "core/LimitSettings.h"

namespace {

// 1. skip white space (0x09 to 0x0D, 0x20); 2. one optional sign; 3. digits, total * 10 + d
// modulo 2^32; 4. negate modulo 2^32 after a minus; the 32 bits read as signed.
std::int64_t ByTheRule(std::string_view text) {
    constexpr std::int64_t kModulus = std::int64_t{1} << 32;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        i = i + 1;
    bool minus = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        minus = text[i] == '-';
        i = i + 1;
    }
    std::int64_t total = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        total = (total * 10 + (text[i] - '0')) % kModulus;
        i = i + 1;
    }
    if (minus)
        total = (kModulus - total) % kModulus;
    return total >= kModulus / 2 ? total - kModulus : total;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Bytes(data, size);
    const std::int32_t limit = ParseLimitText(text);
    fuzz::Check(limit == ByTheRule(text), "ParseLimitText follows the rule");
    fuzz::Check(ParseLimitText(FormatLimit(limit).View()) == limit,
                "the decimal form of a limit parses back to it");
    return 0;
}
