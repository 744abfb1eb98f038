#pragma once
// A fresh folder per test, with XDG_CONFIG_HOME pointing into it, so no test sees the user's files;
// and values printed so that a failure shows their bytes.

#include "platform/profile/Hive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace profile {
inline void PrintTo(const Value& value, std::ostream* os) {
    *os << "{" << testing::PrintToString(value.name) << ", type " << value.type << ", "
        << testing::PrintToString(value.data) << "}";
}
} // namespace profile

namespace testing_support {

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Sets an environment variable for the life of the object and puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        Set(value);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() { Set(m_old); }

private:
    void Set(const std::optional<std::string>& value) {
        if (value)
            ::setenv(m_name, value->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    const char* m_name;
    std::optional<std::string> m_old;
};

class FolderTest : public ::testing::Test {
protected:
    FolderTest()
        : m_folder(MakeFolder()), m_xdg("XDG_CONFIG_HOME", (m_folder / "config").string()) {}
    ~FolderTest() override { std::filesystem::remove_all(m_folder); }

    const std::filesystem::path& Folder() const { return m_folder; }
    std::filesystem::path HiveFile() const { return m_folder / "config" / "ranvel" / "user.hive"; }

private:
    static std::filesystem::path MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ranvel-profile-XXXXXX");
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        return pattern;
    }

    std::filesystem::path m_folder;
    ScopedEnv m_xdg;
};

} // namespace testing_support
