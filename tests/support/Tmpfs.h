#pragma once
// Small file systems of a test's own, for a full or read-only disk as a user meets it: tmpfs
// mounts, taken down when the test ends. Only root may mount; elsewhere Mount says no.

#include <filesystem>
#include <vector>

#include <sys/mount.h>
#include <unistd.h>

class Tmpfs {
public:
    Tmpfs() = default;
    Tmpfs(const Tmpfs&) = delete;
    Tmpfs& operator=(const Tmpfs&) = delete;
    ~Tmpfs() {
        for (const auto& at : m_mounts)
            ::umount2(at.c_str(), MNT_DETACH);
    }
    // A tmpfs at the folder (made when missing) with mount options such as "size=64k".
    bool Mount(const std::filesystem::path& at, const char* options) {
        std::filesystem::create_directories(at);
        if (::geteuid() != 0 || ::mount("tmpfs", at.c_str(), "tmpfs", 0, options) != 0)
            return false;
        m_mounts.push_back(at);
        return true;
    }
    // The mount at the folder, from now on read-only.
    static bool MakeReadOnly(const std::filesystem::path& at) {
        return ::mount("tmpfs", at.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    std::vector<std::filesystem::path> m_mounts;
};
