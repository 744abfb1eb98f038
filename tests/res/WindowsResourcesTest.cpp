// The Windows resources that windres made of the tables, read back from the programs through the
// system: the version information of both programs, and the editor's icons and manifest, which
// this test program carries as ranvel.exe will.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "ModuleResources.h"
#include "platform/text/Cp932.h"
#include "res/Resources.h"

namespace {

using namespace testing_support;

constexpr unsigned kIconType = 3;       // RT_ICON
constexpr unsigned kIconGroupType = 14; // RT_GROUP_ICON
constexpr unsigned kManifestType = 24;  // RT_MANIFEST

unsigned Word(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}
unsigned Dword(std::string_view bytes, std::size_t at) {
    return Word(bytes, at) | Word(bytes, at + 2) << 16;
}

TEST(WindowsResources, VersionInformationOfBothProgramsIsTheTables) {
    struct Case {
        const char* name;
        std::string program;
        const res::VersionInfo& table;
    };
    const Case cases[] = {{"the editor's, carried here", "", *AppResources().version},
                          {"ranvel-count.exe", RANVEL_COUNT_PATH, CounterVersion()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto version = VersionOf(c.program);
        ASSERT_TRUE(version);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(version->file[i], c.table.fileVersion[i]);
            EXPECT_EQ(version->product[i], c.table.productVersion[i]);
        }
        EXPECT_EQ(version->translation[0], c.table.translation[0]);
        EXPECT_EQ(version->translation[1], c.table.translation[1]);
        for (const res::VersionString& s : c.table.strings) {
            SCOPED_TRACE(std::string(s.key));
            EXPECT_EQ(VersionString(c.program, c.table.stringTableKey, s.key),
                      cp932::DecodeAnsi(s.value));
        }
    }
}

TEST(WindowsResources, IconGroupsHoldTheEncodedImages) {
    for (const res::Image& icon : AppResources().icons) {
        SCOPED_TRACE(icon.id);
        const std::string_view ico(reinterpret_cast<const char*>(icon.data.data()),
                                   icon.data.size());
        const auto group = OwnResource(kIconGroupType, icon.id);
        ASSERT_TRUE(group);
        // Both begin with the same 6-byte header; an ICO entry of 16 bytes ends in the image's
        // offset in the file, a group's of 14 in the id of the image's own resource.
        ASSERT_EQ(group->substr(0, 6), ico.substr(0, 6));
        const unsigned count = Word(ico, 4);
        ASSERT_EQ(group->size(), 6 + 14 * count);
        for (unsigned i = 0; i < count; ++i) {
            const std::string_view file = ico.substr(6 + 16 * i, 16);
            const std::string_view entry = std::string_view(*group).substr(6 + 14 * i, 14);
            EXPECT_EQ(entry.substr(0, 12), file.substr(0, 12));
            const auto image = OwnResource(kIconType, Word(entry, 12));
            ASSERT_TRUE(image);
            EXPECT_EQ(*image, ico.substr(Dword(file, 12), Dword(file, 8)));
        }
    }
}

// (Wine takes every program as aware of the screen's DPI, so the manifest's word on it shows
// only on Windows.)
TEST(WindowsResources, ManifestBringsTheCommonControlsOfVersion6) {
    ASSERT_TRUE(OwnResource(kManifestType, 1));
    EXPECT_NE(CommonControlsFile().find(u"microsoft.windows.common-controls_6595b64144ccf1df_6.0."),
              std::u16string::npos);
}

} // namespace
