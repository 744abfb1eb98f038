#pragma once
// The ways Decode can take: the portable one, and where the processor has them, ones that find
// the characters of 64 bytes at a time with vector instructions. Every way gives the same text for
// the same bytes; tests and the fuzz target hold each of them against the portable one.

#include <span>
#include <string>
#include <string_view>

namespace cp932::detail {

struct DecodePath {
    const char* name;
    std::u16string (*decode)(std::string_view bytes);
};

// The ways this processor can run, the portable one first and the one Decode takes last.
std::span<const DecodePath> DecodePaths();

} // namespace cp932::detail
