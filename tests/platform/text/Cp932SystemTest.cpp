// DecodeAnsi and EncodeAnsi over the whole code space against the system's own conversion of
// code page 932 (MultiByteToWideChar, WideCharToMultiByte), which holds whatever code page the
// system runs with.

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "platform/text/Cp932.h"
#include "tests/platform/text/TestText.h"

namespace {

using cp932_test::Hex;

// Compares DecodeAnsi and EncodeAnsi with what Windows gives for code page 932. SystemDecode and
// SystemEncode wrap the two Windows calls: each passes a buffer large enough for its input and
// then cuts it to the count returned. The two sweeps, over codes and over characters, count the
// inputs that differ and report the first ten, so that one wrong range of a table does not flood
// the log. Surrogates are left out of the sweep over characters and have a short test of their
// own.
std::u16string SystemDecode(const std::string& bytes) {
    std::wstring text(bytes.size() + 1, L'\0');
    // One unit of room beyond the input keeps the size above zero, since a size of zero makes the
    // call return the length needed instead of writing.
    text.resize(static_cast<std::size_t>(
        MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                            static_cast<int>(text.size()))));
    return std::u16string(text.begin(), text.end());
}

std::string SystemEncode(std::u16string_view text) {
    const std::wstring wide(text.begin(), text.end());
    std::string bytes(2 * wide.size() + 2, '\0');
    bytes.resize(static_cast<std::size_t>(
        WideCharToMultiByte(932, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(),
                            static_cast<int>(bytes.size()), nullptr, nullptr)));
    return bytes;
}

TEST(Cp932System, DecodesEveryCodeAsTheSystemDoes) {
    std::vector<std::string> inputs;
    for (int b = 0; b < 0x100; ++b)
        inputs.emplace_back(1, static_cast<char>(b)); // a lead byte alone: no character
    // IsLeadByte leaves out the single-byte codes between the two lead ranges, and 0x7F lies
    // within the trail range without being a trail byte.
    for (int lead = 0x81; lead <= 0xFC; ++lead)
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            if (cp932::IsLeadByte(static_cast<unsigned char>(lead)) && trail != 0x7F)
                inputs.push_back({static_cast<char>(lead), static_cast<char>(trail)});
    inputs.emplace_back("a\r\nb\rc\n");
    int differences = 0;
    for (const std::string& bytes : inputs) {
        const std::u16string ours = cp932::DecodeAnsi(bytes);
        const std::u16string system = SystemDecode(bytes);
        // The counter rises only for a differing input, as && skips it otherwise, and goes on
        // rising after the tenth message.
        if (ours != system && ++differences <= 10)
            ADD_FAILURE() << Hex(bytes) << "decodes to " << Hex(ours) << "where the system gives "
                          << Hex(system);
    }
    EXPECT_EQ(differences, 0);
}

TEST(Cp932System, EncodesEveryCharacterAsTheSystemDoesButForLookAlikes) {
    int differences = 0;
    for (int u = 1; u < 0x10000; ++u) {
        if (u >= 0xD800 && u < 0xE000)
            continue;
        const std::u16string text(1, static_cast<char16_t>(u));
        const std::string ours = cp932::EncodeAnsi(text);
        const std::string system = SystemEncode(text);
        // Where the code page lacks the character the system may write another that looks
        // like it; its code then decodes to something else.
        if (ours == "?" && system != "?" && SystemDecode(system) != text)
            continue;
        if (ours != system && ++differences <= 10)
            ADD_FAILURE() << Hex(text) << "encodes to " << Hex(ours) << "where the system gives "
                          << Hex(system);
    }
    EXPECT_EQ(differences, 0);
}

TEST(Cp932System, SurrogatesAsTheSystemWritesThem) {
    for (const std::u16string& text :
         {std::u16string(u"a\U0001F600b"), std::u16string(u"a") + char16_t(0xD800) + u"b"}) {
        SCOPED_TRACE(Hex(text));
        EXPECT_EQ(cp932::EncodeAnsi(text), SystemEncode(text));
    }
}

} // namespace
