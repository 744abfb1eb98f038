/*
 * Thin wrappers over POSIX file calls that finish what a single call may leave half done:
 * interrupted opens, short reads and writes, chains of links, missing parent folders. The open,
 * read, write and link functions leave the reason for a failure in errno, so a caller has to look
 * at it before making another system call. Both writers run through one loop and differ in who
 * keeps the position, the descriptor or the lambda.
 */
#include "platform/file/Posix.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <new>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace posix {

void Fd::Reset(int fd) {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

bool Fd::Close() {
    // The descriptor is given up before the close, so a failed close is reported once and the same
    // number is not closed again by a later call.
    const int fd = std::exchange(m_fd, -1);
    return fd < 0 || ::close(fd) == 0;
}

int OpenRetrying(const char* path, int flags, mode_t mode) {
    return OpenAtRetrying(AT_FDCWD, path, flags, mode);
}

int OpenAtRetrying(int dir, const char* path, int flags, mode_t mode) {
    int fd;
    do
        fd = ::openat(dir, path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

namespace {

// Writes all of bytes through write, which writes some of what it is given and says how much:
// interrupted calls retried, short writes finished.
template <class Write> bool WriteWhole(std::string_view bytes, Write write) {
    while (!bytes.empty()) {
        const ssize_t n = write(bytes);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno; without this the caller would read a stale one, and
        // retrying could loop forever.
        if (n == 0)
            errno = ENOSPC;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

bool WriteAll(int fd, std::string_view bytes) {
    return WriteWhole(
        bytes, [fd](std::string_view rest) { return ::write(fd, rest.data(), rest.size()); });
}

bool WriteAllAt(int fd, std::string_view bytes, off_t offset) {
    return WriteWhole(bytes, [fd, &offset](std::string_view rest) {
        // The lambda moves its own offset on, so after 3 of 10 bytes at offset 100 the next call
        // writes 7 at 103.
        const ssize_t n = ::pwrite(fd, rest.data(), rest.size(), offset);
        if (n > 0)
            offset += n;
        return n;
    });
}

bool ReadAllAt(int fd, std::string& out) try {
    struct stat st {};
    // One byte more than the size, to see the end at once.
    out.resize(::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1
                                                       : 4096);
    std::size_t have = 0;
    for (;;) {
        // With no room left pread would be asked for 0 bytes and return 0, which would pass for
        // the end of the file.
        if (have == out.size())
            out.resize(out.size() * 2);
        const ssize_t n =
            ::pread(fd, out.data() + have, out.size() - have, static_cast<off_t>(have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            out.resize(have);
            return n == 0;
        }
        have += static_cast<std::size_t>(n);
    }
} catch (const std::bad_alloc&) {
    out.clear();
    errno = ENOMEM;
    return false;
}

std::optional<std::string> FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        // A path that does not exist is a valid answer, so a dangling link yields the name its
        // target would have.
        if (::lstat(path.c_str(), &st) != 0)
            return errno == ENOENT ? std::optional(path) : std::nullopt;
        if (!S_ISLNK(st.st_mode))
            return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0)
            return std::nullopt;
        // readlink cuts silently, so a completely filled buffer may hold only part of the target.
        if (n == 0 || static_cast<std::size_t>(n) == target.size()) {
            errno = n == 0 ? ENOENT : ENAMETOOLONG;
            return std::nullopt;
        }
        target.resize(static_cast<std::size_t>(n));
        if (target.front() == '/') {
            path = std::move(target);
        } else {
            // A relative target counts from the link's own folder: a/link pointing to b becomes
            // a/b.
            const auto slash = path.rfind('/');
            path = slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
        }
    }
    errno = ELOOP;
    return std::nullopt;
}

void SyncFolder(const std::string& folder) {
    if (Fd dir(OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY)); dir)
        ::fsync(dir.Get());
}

bool IsFolder(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakePrivateFolders(const std::filesystem::path& folder) {
    if (folder.empty() || IsFolder(folder))
        return true;
    // The parent of "/" is "/" itself, so the comparison ends the recursion there.
    if (folder.has_parent_path() && folder.parent_path() != folder &&
        !MakePrivateFolders(folder.parent_path()))
        return false;
    if (::mkdir(folder.c_str(), 0700) == 0)
        return true;
    // Something may have created the name since the check above; a folder there is as good as our
    // own.
    if (errno != EEXIST)
        return false;
    if (IsFolder(folder))
        return true;
    errno = ENOTDIR;
    return false;
}

std::optional<std::filesystem::path> HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home);
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found &&
        found->pw_dir && *found->pw_dir)
        return std::filesystem::path(found->pw_dir);
    return std::nullopt;
}

} // namespace posix
