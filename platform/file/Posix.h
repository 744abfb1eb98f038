#pragma once
// The few system calls that files of our own (documents, the profile, recovered texts) are made
// with, done the careful way once: interrupted calls retried, short writes finished, every
// descriptor closed on every path and never inherited by a child.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <sys/types.h>

namespace posix {

// Closes on every path out.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Reset(); }
    int Get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    void Reset(int fd = -1);
    int Release() { return std::exchange(m_fd, -1); }
    // Closes now and says whether the close succeeded: some file systems report a failed write
    // only there.
    bool Close();

private:
    int m_fd;
};

// open(2) with O_CLOEXEC, retried while a signal interrupts it; -1 with errno set.
int OpenRetrying(const char* path, int flags, mode_t mode = 0);
// The same, for a path relative to the folder dir (or AT_FDCWD).
int OpenAtRetrying(int dir, const char* path, int flags, mode_t mode = 0);

// Writes all of bytes; false with errno set (ENOSPC where the system wrote nothing).
bool WriteAll(int fd, std::string_view bytes);
// The same at offset, the file's position untouched.
bool WriteAllAt(int fd, std::string_view bytes, off_t offset);
// Reads the file from offset 0 to its end into out; false with errno set (ENOMEM where it does not
// fit in memory).
bool ReadAllAt(int fd, std::string& out);

// The file a path names once its symbolic links are followed (at most as many as the system
// follows in one lookup), which need not exist; nullopt with errno set when a link cannot be
// read or the links loop.
std::optional<std::string> FollowLinks(std::string path);

// Makes a rename in folder durable. A folder that cannot be synced (some file systems refuse)
// only makes it less so, and is not reported.
void SyncFolder(const std::string& folder);

bool IsFolder(const std::filesystem::path& path);

// Makes folder and the folders above it that are missing, each the user's alone (0700); false
// with errno set, ENOTDIR where something other than a folder stands at one of the names.
bool MakePrivateFolders(const std::filesystem::path& folder);

// The user's home folder: $HOME, else the one the user database names; nullopt when neither does.
std::optional<std::filesystem::path> HomeFolder();

} // namespace posix
