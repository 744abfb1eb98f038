// A new file made to be what the old one was before it takes the old one's place: owner and
// group, every extended attribute (the POSIX ACLs are system.posix_acl_*, the security label is
// security.*, the user's own are user.*), then the mode.

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/file/Internal.h"

namespace textfile::internal {

namespace {

bool NoAttributesHere(int err) {
    return err == ENOTSUP || err == EOPNOTSUPP;
}

// The names of the file's extended attributes, or the errno that listing them gave.
std::optional<int> ListAttributes(int fd, std::vector<std::string>& names) {
    names.clear();
    std::string list;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return NoAttributesHere(errno) ? std::nullopt : std::optional(errno);
        if (size == 0)
            return std::nullopt;
        list.resize(static_cast<std::size_t>(size));
        const ssize_t n = ::flistxattr(fd, list.data(), list.size());
        if (n < 0 && errno == ERANGE)
            continue; // grew meanwhile
        if (n < 0)
            return errno;
        list.resize(static_cast<std::size_t>(n));
        break;
    }
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = list.find('\0', at);
        names.emplace_back(list, at, end - at);
        at = end == std::string::npos ? list.size() : end + 1;
    }
    return std::nullopt;
}

// The attribute's value; nullopt with errno set when it cannot be read (ENODATA: it is not there).
std::optional<std::string> GetAttribute(int fd, const std::string& name) {
    std::string value;
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0)
            return std::nullopt;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t n = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (n < 0 && errno == ERANGE)
            continue;
        if (n < 0)
            return std::nullopt;
        value.resize(static_cast<std::size_t>(n));
        return value;
    }
}

std::optional<int> MatchAttributes(int oldFd, int newFd) {
    std::vector<std::string> oldNames;
    std::vector<std::string> newNames;
    if (auto err = ListAttributes(oldFd, oldNames))
        return err;
    if (auto err = ListAttributes(newFd, newNames))
        return err;
    for (const std::string& name : oldNames) {
        const auto value = GetAttribute(oldFd, name);
        if (!value) {
            if (errno == ENODATA) // removed meanwhile
                continue;
            return errno;
        }
        // A new file may have some already (the folder's default ACL, the security label).
        if (GetAttribute(newFd, name) == value)
            continue;
        if (::fsetxattr(newFd, name.c_str(), value->data(), value->size(), 0) != 0)
            return errno;
    }
    // What the new file got from its folder and the old one did not have.
    for (const std::string& name : newNames) {
        bool kept = false;
        for (const std::string& old : oldNames)
            kept = kept || old == name;
        if (!kept && ::fremovexattr(newFd, name.c_str()) != 0 && errno != ENODATA)
            return errno;
    }
    return std::nullopt;
}

} // namespace

std::optional<int> MatchMetadata(int oldFd, const struct stat& old, int newFd) {
    struct stat now {};
    if (::fstat(newFd, &now) != 0)
        return errno;
    // Only root may give a file away, and only to a group its owner is in otherwise.
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(newFd, old.st_uid, old.st_gid) != 0)
        return errno;
    if (oldFd >= 0)
        if (auto err = MatchAttributes(oldFd, newFd))
            return err;
    // After the ACL, which sets the group bits from its mask.
    const mode_t mode = old.st_mode & 07777;
    if (::fstat(newFd, &now) != 0)
        return errno;
    if ((now.st_mode & 07777) != mode && ::fchmod(newFd, mode) != 0) {
        // Some file systems refuse every chmod, also one to the mode the file has.
        const int err = errno;
        if (::fstat(newFd, &now) != 0 || (now.st_mode & 07777) != mode)
            return err;
    }
    return std::nullopt;
}

} // namespace textfile::internal
