// The codec: any bytes decode to a text that encodes back to exactly those bytes, every way of
// decoding gives the same text, and the encoded length of any text is the length of its encoding.

#include <string>

#include "FuzzCheck.h"
#include "platform/text/Cp932.h"
#include "platform/text/Cp932Decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);

    const std::u16string decoded = cp932::Decode(bytes);
    for (const auto& path : cp932::detail::DecodePaths())
        fuzz::Check(path.decode(bytes) == decoded, "every way of decoding gives the same text");
    fuzz::Check(cp932::Encode(decoded) == bytes, "Encode(Decode(bytes)) == bytes");
    fuzz::Check(cp932::EncodedLength(decoded) == bytes.size(),
                "EncodedLength(Decode(bytes)) == bytes.size()");

    // The same input read as UTF-16 units: any text, lone surrogates and selectors included.
    std::u16string text(size / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    const std::string encoded = cp932::Encode(text);
    fuzz::Check(cp932::EncodedLength(text) == encoded.size(),
                "EncodedLength(text) == Encode(text).size()");
    fuzz::Check(cp932::Encode(cp932::Decode(encoded)) == encoded,
                "what Encode gives comes back through Decode");

    if (auto utf8 = cp932::ToUtf8(bytes))
        fuzz::Check(cp932::FromUtf8(*utf8) == bytes, "FromUtf8(ToUtf8(bytes)) == bytes");
    return 0;
}
