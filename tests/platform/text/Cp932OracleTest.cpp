// The codec over the whole code space, against Python's cp932 codec (see make_oracle.py).

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/Cp932.h"
#include "platform/text/Cp932Decode.h"
#include "tests/platform/text/TestText.h"

namespace {

using cp932_test::FirstDifference;
using cp932_test::Hex;
using cp932_test::Utf8;

struct DecodeCase {
    std::string bytes;
    std::optional<char16_t> character; // nullopt: Python's strict decoding fails
};

struct Oracle {
    std::vector<DecodeCase> decodes;
    // The code Python encodes each BMP character as; -1 where it fails or for a surrogate.
    std::array<long, 0x10000> encodes{};
};

Oracle Load() {
    Oracle oracle;
    oracle.encodes.fill(-1);
    std::ifstream in(RANVEL_CP932_ORACLE);
    std::string kind, key, value;
    while (in >> kind >> key >> value) {
        if (kind == "D") {
            std::string bytes;
            for (std::size_t i = 0; i < key.size(); i += 2)
                bytes += static_cast<char>(std::stoi(key.substr(i, 2), nullptr, 16));
            std::optional<char16_t> c;
            if (value != "-")
                c = static_cast<char16_t>(std::stol(value, nullptr, 16));
            oracle.decodes.push_back({bytes, c});
        } else if (value != "-") {
            oracle.encodes[std::stol(key, nullptr, 16)] = std::stol(value, nullptr, 16);
        }
    }
    return oracle;
}

const Oracle& GetOracle() {
    static const Oracle oracle = Load();
    return oracle;
}

std::string CodeBytes(long code) {
    std::string s;
    if (code > 0xFF)
        s += static_cast<char>(code >> 8);
    s += static_cast<char>(code & 0xFF);
    return s;
}

constexpr char16_t Marker(unsigned char b) {
    return static_cast<char16_t>(0xF700 + b);
}

// What Decode gives for bytes that Python rejects: a marker for the lead, and for the trail too
// when it is one; a byte outside the trail range is decoded on its own.
std::u16string ExpectedForInvalid(std::string_view bytes) {
    auto lead = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 1)
        return {Marker(lead)};
    auto trail = static_cast<unsigned char>(bytes[1]);
    if (cp932::IsTrailByte(trail))
        return {Marker(lead), Marker(trail)};
    std::u16string text{Marker(lead)};
    text += cp932::Decode(bytes.substr(1));
    return text;
}

TEST(Cp932Oracle, DecodesEveryByteAndPairAsPythonDoes) {
    const auto& decodes = GetOracle().decodes;
    ASSERT_EQ(decodes.size(), 256u + 60u * 256u);
    for (const auto& [bytes, character] : decodes) {
        const std::u16string text = cp932::Decode(bytes);
        const std::optional<std::string> utf8 = cp932::ToUtf8(bytes);
        SCOPED_TRACE(Hex(bytes) + "-> " + Hex(text));

        EXPECT_EQ(cp932::Encode(text), bytes);
        EXPECT_EQ(cp932::EncodedLength(text), bytes.size());
        if (!character) {
            EXPECT_EQ(text, ExpectedForInvalid(bytes));
            EXPECT_EQ(utf8, std::nullopt);
        } else if (bytes == "\r" || bytes == "\n") {
            EXPECT_EQ(text, std::u16string{Marker(bytes[0])});
            EXPECT_EQ(utf8, bytes);
        } else {
            // The character, and a variation selector exactly when another code is preferred.
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(text[0], *character);
            const bool preferred = cp932::Encode(std::u16string{*character}) == bytes;
            if (preferred) {
                EXPECT_EQ(text.size(), 1u);
            } else {
                ASSERT_EQ(text.size(), 2u);
                EXPECT_TRUE(text[1] == 0xFE00 || text[1] == 0xFE01);
            }
            EXPECT_EQ(utf8, Utf8(text));
        }
        if (utf8) {
            // Every character of the code page comes back to exactly its code.
            std::string back = "<";
            EXPECT_EQ(cp932::AppendFromUtf8Exactly(*utf8, back), utf8->size());
            EXPECT_EQ(back, "<" + bytes);
        }
        if (HasFailure())
            break; // one case at a time, not thousands of lines
    }
}

// Decode takes the fastest way; the others must give what the portable one gives, for every code
// alone and for all of them in one text at four offsets, so that each code also meets the edge of
// a block of 64 bytes. (A zero byte after each code keeps it from pairing with the next one.)
TEST(Cp932Oracle, EveryWayOfDecodingDecodesTheWholeSpaceAlike) {
    const auto paths = cp932::detail::DecodePaths();
    const auto portable = paths.front().decode;
    std::string all;
    for (const auto& d : GetOracle().decodes)
        all.append(d.bytes).push_back('\0');
    for (const auto& path : paths) {
        SCOPED_TRACE(path.name);
        for (const auto& d : GetOracle().decodes)
            ASSERT_EQ(FirstDifference(path.decode(d.bytes), portable(d.bytes)), "") << Hex(d.bytes);
        for (const std::size_t offset : {0, 1, 31, 63}) {
            const std::string text = std::string(offset, 'a') + all;
            ASSERT_EQ(FirstDifference(path.decode(text), portable(text)), "") << offset;
        }
    }
}

TEST(Cp932Oracle, EncodesEveryBmpCharacterAsPythonDoes) {
    const auto& encodes = GetOracle().encodes;
    int necSelected = 0;
    for (char32_t c = 0; c < 0x10000 && !HasFailure(); ++c) {
        if (c >= 0xD800 && c < 0xE000)
            continue;
        const auto u = static_cast<char16_t>(c);
        const std::u16string text(1, u);
        const std::string bytes = cp932::Encode(text);
        const long python = encodes[c];
        SCOPED_TRACE(Hex(text) + "-> " + Hex(bytes));

        EXPECT_EQ(cp932::EncodedLength(text), bytes.size());
        std::optional<std::string> strict;
        if (u == u'\r' || u == u'\n') {
            EXPECT_EQ(bytes, "\r\n");
            strict = CodeBytes(python);
        } else if (u == 0x2029) {
            EXPECT_EQ(bytes, "\r\n");
        } else if (u >= 0xF700 && u <= 0xF7FF) {
            EXPECT_EQ(python, -1);
            EXPECT_EQ(bytes, CodeBytes(u - 0xF700));
        } else if (u == 0x2014 || u == 0x00A6) {
            EXPECT_EQ(python, -1);
            EXPECT_EQ(bytes, u == 0x2014 ? "\x81\x5C" : "\xFA\x55");
            strict = bytes;
        } else if (python == -1) {
            EXPECT_EQ(bytes, "?");
        } else if (python >= 0xED40 && python <= 0xEEFC) {
            // Never a NEC-selected code: the IBM extension with the same character instead.
            ++necSelected;
            ASSERT_EQ(bytes.size(), 2u);
            EXPECT_GE(static_cast<unsigned char>(bytes[0]), 0xFA);
            EXPECT_EQ(cp932::Decode(bytes), text);
            strict = bytes;
        } else {
            EXPECT_EQ(bytes, CodeBytes(python));
            strict = bytes;
        }
        EXPECT_EQ(cp932::FromUtf8(Utf8(text)), strict);
    }
    EXPECT_EQ(necSelected, 373); // every character Python takes to a NEC-selected code
}

TEST(Cp932Oracle, TakesFromUtf8ExactlyTheCharactersWhoseCodeDecodesToThem) {
    const Oracle& oracle = GetOracle();
    std::map<std::string, std::optional<char16_t>> pythonDecodes;
    for (const auto& [bytes, character] : oracle.decodes)
        pythonDecodes[bytes] = character;
    int approximate = 0;
    for (char32_t c = 0; c < 0x10000 && !HasFailure(); ++c) {
        if (c >= 0xD800 && c < 0xE000)
            continue;
        const std::u16string text(1, static_cast<char16_t>(c));
        const std::string utf8 = Utf8(text);
        const long python = oracle.encodes[c];
        // Python encodes some characters to a code that decodes to another (U+301C to 0x8160).
        const bool exact =
            python != -1 && pythonDecodes.at(CodeBytes(python)) == static_cast<char16_t>(c);
        approximate += python != -1 && !exact;
        std::string bytes;
        const bool took = cp932::AppendFromUtf8Exactly(utf8, bytes) == utf8.size();
        SCOPED_TRACE(Hex(text) + "-> " + Hex(bytes));
        EXPECT_EQ(took, exact);
        EXPECT_EQ(cp932::HasCode(c), python != -1 || c == 0x2014 || c == 0x00A6);
        if (took) {
            EXPECT_EQ(pythonDecodes.at(bytes), static_cast<char16_t>(c));
            EXPECT_EQ(cp932::ToUtf8(bytes), utf8);
        } else {
            EXPECT_EQ(bytes, "");
        }
    }
    EXPECT_EQ(approximate, 6); // U+00A2, U+00A3, U+00AC, U+2016, U+2212, U+301C
}

} // namespace
