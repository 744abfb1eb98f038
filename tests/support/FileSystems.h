#pragma once
// What a save must keep, seen from outside: a file's owner, group, mode, links and extended
// attributes (its POSIX ACLs among them); POSIX ACLs written as the kernel stores them; another
// user in a child process; a FUSE mount that refuses chmod and has no unnamed files.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace testing_support {

// What stat and getfattr -d -m - tell of a file, links followed.
struct FileLook {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    nlink_t links = 0;
    std::map<std::string, std::string> attributes;
    bool operator==(const FileLook&) const = default;
};

inline void PrintTo(const FileLook& look, std::ostream* os) {
    *os << "owner " << look.owner << ", group " << look.group << ", mode 0" << std::oct << look.mode
        << std::dec << ", links " << look.links;
    for (const auto& [name, value] : look.attributes)
        *os << ", " << name << " (" << value.size() << " bytes)";
}

inline FileLook LookAt(const std::filesystem::path& file) {
    FileLook look;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return look;
    look = {st.st_uid, st.st_gid, st.st_mode & 07777, st.st_nlink, {}};
    std::string names(65536, '\0');
    const ssize_t n = ::listxattr(file.c_str(), names.data(), names.size());
    for (std::size_t at = 0; n > 0 && at < static_cast<std::size_t>(n);) {
        const std::string name = names.c_str() + at;
        at += name.size() + 1;
        std::string value(65536, '\0');
        const ssize_t size = ::getxattr(file.c_str(), name.c_str(), value.data(), value.size());
        value.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
        look.attributes[name] = value;
    }
    return look;
}

inline ino_t InodeOf(const std::filesystem::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

// One entry of a POSIX ACL: its tag (ACL_USER_OBJ 1, ACL_USER 2, ACL_GROUP_OBJ 4, ACL_GROUP 8,
// ACL_MASK 0x10, ACL_OTHER 0x20), permissions (rwx as 4, 2, 1) and the user's or group's id.
struct AclEntry {
    std::uint16_t tag;
    std::uint16_t perm;
    std::uint32_t id = 0xFFFFFFFF;
};

// Sets the file's access ACL (or, for a folder, its default ACL), as setfacl does.
inline bool SetAcl(const std::filesystem::path& file, const std::vector<AclEntry>& entries,
                   bool isDefault = false) {
    std::string bytes;
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    };
    put(2, 4); // the version of the kernel's form
    for (const AclEntry& e : entries) {
        put(e.tag, 2);
        put(e.perm, 2);
        put(e.id, 4);
    }
    const char* name = isDefault ? "system.posix_acl_default" : "system.posix_acl_access";
    return ::setxattr(file.c_str(), name, bytes.data(), bytes.size(), 0) == 0;
}

// Whether files in the folder take user attributes and ACLs.
inline bool TakesAttributesAndAcls(const std::filesystem::path& folder) {
    const auto probe = folder / ".probe";
    std::filesystem::remove(probe);
    if (FILE* f = std::fopen(probe.c_str(), "w"))
        std::fclose(f);
    const bool ok = ::setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0 &&
                    SetAcl(probe, {{1, 6}, {2, 6, 4242}, {4, 4}, {0x10, 6}, {0x20, 4}});
    std::filesystem::remove(probe);
    return ok;
}

// Runs body in a child process and gives its exit status (-signal when a signal ended it).
template <class F> int InChild(F body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Makes the calling process (a child of root's) the user uid in group gid and the groups given.
inline bool BecomeUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups = {}) {
    return ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(gid) == 0 &&
           ::setuid(uid) == 0;
}

// bindfs of a folder onto another for the life of the object, with chmod refused: a FUSE file
// system, which has no unnamed files either. Needs root and bindfs; Failure() says why there is
// none.
class ChmodDenyingMount {
public:
    ChmodDenyingMount(const std::filesystem::path& source, const std::filesystem::path& at)
        : m_at(at) {
        std::filesystem::create_directories(source);
        std::filesystem::create_directories(at);
        if (::geteuid() != 0)
            m_failure = "mounting a FUSE file system needs root";
        else if (std::system("command -v bindfs >/dev/null 2>&1") != 0)
            m_failure = "bindfs is not installed";
        else if (std::system(
                     ("bindfs --chmod-deny '" + source.string() + "' '" + at.string() + "' 2>&1")
                         .c_str()) != 0)
            m_failure = "bindfs could not mount (no /dev/fuse?)";
    }
    ChmodDenyingMount(const ChmodDenyingMount&) = delete;
    ChmodDenyingMount& operator=(const ChmodDenyingMount&) = delete;
    ~ChmodDenyingMount() {
        if (m_failure.empty())
            ::umount2(m_at.c_str(), MNT_DETACH);
    }
    const std::string& Failure() const { return m_failure; }

private:
    std::filesystem::path m_at;
    std::string m_failure;
};

} // namespace testing_support
