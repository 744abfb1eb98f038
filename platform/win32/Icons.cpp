// An icon of an icon group (an ICO file's bytes) for the system: the image nearest the size
// asked for, the deepest colours among those.

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "platform/win32/NativeWindow.h"

namespace win32 {

HICON IconFromGroup(const std::uint8_t* data, std::size_t size, int width, int height) {
    constexpr std::size_t kHeader = 6;
    constexpr std::size_t kEntry = 16;
    if (!data || size < kHeader)
        return nullptr;
    // Both readers are little-endian and check no bounds, so the bytes must be known to be there:
    // 0x20 0x01 reads as 0x0120.
    auto word = [&](std::size_t at) { return static_cast<unsigned>(data[at] | data[at + 1] << 8); };
    auto dword = [&](std::size_t at) {
        return static_cast<std::size_t>(word(at)) | static_cast<std::size_t>(word(at + 2)) << 16;
    };
    if (word(0) != 0 || word(2) != 1)
        return nullptr;
    const std::size_t count = word(4);
    // The value count stands for no image chosen yet, which also covers an empty group.
    std::size_t best = count;
    int bestDistance = 0;
    unsigned bestBits = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kHeader + i * kEntry;
        if (at + kEntry > size)
            return nullptr;
        // The width is a single byte, in which 0 means 256.
        const int w = data[at] ? data[at] : 256;
        const unsigned bits = word(at + 6);
        const int distance = std::abs(w - width);
        // Asked for 32, entries of 16 at 32 bits, 32 at 8 bits and 32 at 32 bits have distances
        // 16, 0 and 0, and the third wins by its depth. A full tie keeps the earlier entry.
        if (best == count || distance < bestDistance ||
            (distance == bestDistance && bits > bestBits)) {
            best = i;
            bestDistance = distance;
            bestBits = bits;
        }
    }
    if (best == count)
        return nullptr;
    const std::size_t at = kHeader + best * kEntry;
    const std::size_t bytes = dword(at + 8);
    const std::size_t offset = dword(at + 12);
    // Subtracting after the first test avoids the overflow that offset + bytes could have.
    if (offset > size || bytes > size - offset)
        return nullptr;
    return CreateIconFromResourceEx(const_cast<PBYTE>(data + offset), static_cast<DWORD>(bytes),
                                    TRUE, 0x00030000, width, height, LR_DEFAULTCOLOR);
}

} // namespace win32
