#pragma once
// The generated code page 932 tables, shared by the codec and the compile-time literals.

#include <cstdint>
#include <iterator>

namespace cp932::table {
#include "platform/text/cp932_table.inc"

inline constexpr int kTrailCount = 0xFC - 0x40 + 1;

// Index of a double-byte code in kDoubleByte; the lead must be a lead byte and the trail
// 0x40-0xFC.
constexpr int DoubleByteIndex(unsigned char lead, unsigned char trail) {
    int row = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
    return row * kTrailCount + (trail - 0x40);
}
static_assert(std::size(kDoubleByte) == DoubleByteIndex(0xFC, 0xFC) + 1);

} // namespace cp932::table
