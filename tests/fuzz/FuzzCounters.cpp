// The streaming counters of ranvel-count, fed the input in chunks of any size, against counting
// the whole text at once: the code page 932 counter against CountHalfWidth, the UTF-8 counter
// against a strict decoder of the whole text followed by the codec's encoded length.

#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "cli/Counters.h"
#include "core/CountRules.h"
#include "platform/text/Cp932.h"

namespace {

struct Counted {
    std::int64_t count = 0;
    std::optional<std::uint64_t> errorOffset;
    friend bool operator==(const Counted&, const Counted&) = default;
};

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
        return;
    }
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

// The well-formed sequences of the Unicode standard's table of them, decoded whole: the text ends
// at U+0000, a byte order mark at its start is dropped, and the first ill-formed sequence (or
// one that the end cuts short) is an error at its first byte.
Counted CountWhole(std::string_view text) {
    std::u16string units;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == 0)
            break;
        std::size_t length = 1;
        char32_t c = b;
        unsigned char low = 0x80, high = 0xBF; // of the second byte
        if (b < 0x80) {
        } else if (b >= 0xC2 && b <= 0xDF) {
            length = 2, c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3, c = b & 0x0F;
            low = b == 0xE0 ? 0xA0 : 0x80;
            high = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4, c = b & 0x07;
            low = b == 0xF0 ? 0x90 : 0x80;
            high = b == 0xF4 ? 0x8F : 0xBF;
        } else {
            return {0, i};
        }
        if (i + length > text.size())
            return {0, i};
        for (std::size_t k = 1; k < length; ++k) {
            const auto t = static_cast<unsigned char>(text[i + k]);
            if (t < (k == 1 ? low : 0x80) || t > (k == 1 ? high : 0xBF))
                return {0, i};
            c = c << 6 | (t & 0x3F);
        }
        if (!(i == 0 && c == 0xFEFF))
            AppendUtf16(units, c);
        i += length;
    }
    return {static_cast<std::int64_t>(cp932::EncodedLength(units)), std::nullopt};
}

// Chunks of 0 to 16 bytes, their sizes drawn from `seed`.
template <typename Counter>
void FeedInChunks(Counter& counter, std::string_view text, std::uint32_t seed) {
    while (!text.empty()) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t size = std::min<std::size_t>(text.size(), (seed >> 16) % 17);
        counter.Feed(text.substr(0, size));
        text.remove_prefix(size);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint32_t seed = data[0];
    const std::string_view text = fuzz::Bytes(data + 1, size - 1);

    Cp932Counter bytes;
    FeedInChunks(bytes, text, seed);
    fuzz::Check(bytes.Count() == CountHalfWidth(text), "the code page 932 counter in chunks");

    Utf8Counter utf8;
    FeedInChunks(utf8, text, seed);
    utf8.Finish();
    Counted streamed{utf8.ErrorOffset() ? 0 : utf8.Count(), utf8.ErrorOffset()};
    fuzz::Check(streamed == CountWhole(text), "the UTF-8 counter in chunks");
    return 0;
}
