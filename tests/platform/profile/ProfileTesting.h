#pragma once
// A fresh folder per test, with XDG_CONFIG_HOME pointing into it, so no test sees the user's files;
// and values printed so that a failure shows their bytes.

#include "platform/profile/Hive.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <sys/mount.h>
#include <unistd.h>

namespace profile {
inline void PrintTo(const Value& value, std::ostream* os) {
    *os << "{" << testing::PrintToString(value.name) << ", type " << value.type << ", "
        << testing::PrintToString(value.data) << "}";
}
} // namespace profile

namespace testing_support {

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

// A tmpfs of `options` mounted on `folder` for the life of the object; needs root. Empty
// Failure() when mounted.
class ScopedTmpfs {
public:
    ScopedTmpfs(const std::filesystem::path& folder, const std::string& options)
        : m_folder(folder) {
        std::filesystem::create_directories(folder);
        if (::geteuid() != 0)
            m_failure = "mounting a file system needs root";
        else if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
            m_failure = std::string("mount: ") + std::strerror(errno);
    }
    ScopedTmpfs(const ScopedTmpfs&) = delete;
    ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;
    ~ScopedTmpfs() {
        if (m_failure.empty())
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    const std::string& Failure() const { return m_failure; }
    bool MakeReadOnly() const {
        return ::mount(nullptr, m_folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    std::filesystem::path m_folder;
    std::string m_failure;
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
