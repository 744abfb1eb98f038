// The codec: any bytes decode to a text that encodes back to exactly those bytes, every way of
// decoding gives the same text, and the encoded length of any text is the length of its encoding,
// which Encode gives eight units at a time as one by one. A file's form: any bytes open as a text
// that saves back as exactly those bytes.

#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/text/Cp932.h"
#include "platform/text/Cp932Decode.h"
#include "platform/text/TextForm.h"
#include "tests/platform/text/TestText.h"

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
    fuzz::Check(encoded == cp932_test::EncodeInPieces(text),
                "eight units at a time give what the units give one by one");
    std::vector<char> room(encoded.size());
    fuzz::Check(cp932::EncodeInto(text, room) == encoded.size() &&
                    std::string_view(room.data(), room.size()) == encoded,
                "EncodeInto exactly as much room gives Encode(text)");
    if (!room.empty())
        fuzz::Check(!cp932::EncodeInto(text, std::span(room).first(room.size() - 1)),
                    "EncodeInto too little room fails");

    if (auto utf8 = cp932::ToUtf8(bytes))
        fuzz::Check(cp932::FromUtf8(*utf8) == bytes, "FromUtf8(ToUtf8(bytes)) == bytes");

    std::string exact;
    const std::size_t took = cp932::AppendFromUtf8Exactly(bytes, exact);
    fuzz::Check(cp932::ToUtf8(exact) == bytes.substr(0, took),
                "ToUtf8 gives back what AppendFromUtf8Exactly took");

    // A small longest text, so that LF line ends pass it too.
    const textform::Opened opened = textform::Open(std::string(bytes), 64);
    const auto saved = textform::Save(opened.text, opened.form);
    fuzz::Check(std::holds_alternative<std::string>(saved) &&
                    std::get<std::string>(saved) == bytes.substr(0, bytes.find('\0')),
                "Save(Open(bytes)) == bytes up to their first zero byte");
    return 0;
}
