#pragma once
// Resources as a Windows program carries them, read back through the system's own functions;
// plain types only, so that the tests that use it need no system header.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace testing_support {

// The version information of a program file (UTF-8 path; empty for this program).
struct FileVersion {
    std::array<std::uint16_t, 4> file{};
    std::array<std::uint16_t, 4> product{};
    std::array<std::uint16_t, 2> translation{};
};
std::optional<FileVersion> VersionOf(const std::string& program);
// A string of its StringFileInfo block `block` ("041103a4").
std::optional<std::u16string> VersionString(const std::string& program, std::string_view block,
                                            std::string_view key);

// The bytes of a resource of this program, by numeric type and id.
std::optional<std::string> OwnResource(unsigned type, unsigned id);

// The file of the common controls this program loads, in lower case: the side-by-side assembly
// of version 6 when its manifest asks for it.
std::u16string CommonControlsFile();

} // namespace testing_support
