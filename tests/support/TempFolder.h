#pragma once
// A fresh folder of the test's own in the system's temporary folder, removed with all it holds
// when the test ends; and paths from and to UTF-8 as the layer's paths have them (the system's
// bytes on POSIX, UTF-8 on Windows, where a std::string path would pass through the code page).
// Portable: for the suites that both builds run.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

inline std::filesystem::path Utf8Path(std::string_view utf8) {
#ifdef _WIN32
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
#else
    return std::filesystem::path(std::string(utf8));
#endif
}

inline std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The names in a folder, hidden ones too, to see that nothing was left behind.
inline std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(Utf8(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        for (;;) {
            dir = std::filesystem::temp_directory_path() /
                  ("ranvel-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(dir))
                break;
        }
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

} // namespace testing_support
