#include "platform/profile/ProfileStore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace profile {

namespace {

namespace fs = std::filesystem;

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    // Closing is where some file systems report a failed write.
    bool Close() {
        int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

int OpenRetrying(const fs::path& path, int flags, mode_t mode = 0) {
    int fd;
    do
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// nullopt with errno set when reading fails.
std::optional<std::string> ReadAll(int fd) {
    std::string out;
    char buffer[16384];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return out;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

bool IsFolder(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folders a program's own configuration lives in are the user's alone.
bool MakeFolders(const fs::path& folder) {
    if (folder.empty() || IsFolder(folder))
        return true;
    if (folder.has_parent_path() && folder.parent_path() != folder &&
        !MakeFolders(folder.parent_path()))
        return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || (errno == EEXIST && IsFolder(folder));
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path out = file;
    out += suffix;
    return out;
}

} // namespace

std::optional<std::filesystem::path> HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home);
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found &&
        found->pw_dir && *found->pw_dir)
        return fs::path(found->pw_dir);
    return std::nullopt;
}

ProfileStore::ProfileStore(std::filesystem::path file) : m_file(std::move(file)) {}

std::optional<std::filesystem::path> ProfileStore::DefaultFile() {
    fs::path base;
    // A relative XDG_CONFIG_HOME would depend on the working folder; the convention ignores it.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else if (auto home = HomeFolder()) {
        base = *home / ".config";
    } else {
        return std::nullopt;
    }
    return base / "ranvel" / "user.hive";
}

void ProfileStore::Report(const std::string& line) {
    if (m_reported)
        return;
    m_reported = true;
    std::fprintf(stderr, "ranvel: %s; the profile is left as it is and settings are not saved\n",
                 line.c_str());
}

ProfileStore::ReadStatus ProfileStore::ReadHive(Hive& out) {
    Fd fd(OpenRetrying(m_file, O_RDONLY));
    // No file, or no folder for it: nothing is stored yet.
    if (!fd && (errno == ENOENT || errno == ENOTDIR)) {
        out = Hive::NewUser();
        return ReadStatus::Missing;
    }
    std::optional<std::string> text;
    if (fd)
        text = ReadAll(fd.Get());
    if (!text) {
        Report(m_file.string() + ": cannot read the profile: " + std::strerror(errno));
        return ReadStatus::Unreachable;
    }
    ParseResult parsed = Hive::Parse(*text);
    if (!parsed.hive) {
        Report(m_file.string() + ':' + std::to_string(parsed.error.line) +
               ": the profile is damaged: " + parsed.error.reason);
        return ReadStatus::Unreachable;
    }
    out = std::move(*parsed.hive);
    return ReadStatus::Ok;
}

std::optional<Hive> ProfileStore::Read() {
    Hive hive;
    if (ReadHive(hive) == ReadStatus::Unreachable)
        return std::nullopt;
    return hive;
}

bool ProfileStore::Update(const std::function<bool(Hive&)>& change) {
    if (!MakeFolders(m_file.parent_path()))
        return false;
    Fd lock(OpenRetrying(WithSuffix(m_file, ".lock"), O_RDWR | O_CREAT, 0600));
    if (!lock)
        return false;
    int locked;
    do
        locked = ::flock(lock.Get(), LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0)
        return false;

    Hive hive;
    if (ReadHive(hive) == ReadStatus::Unreachable)
        return false;
    // The lock is held until `lock` closes, after the replace.
    if (!change(hive))
        return true;
    return Replace(hive.Serialize());
}

bool ProfileStore::Replace(const std::string& text) {
    // One fixed name is enough under the lock, and a writer that died leaves no litter behind
    // beyond the one file the next writer truncates.
    fs::path temporary = WithSuffix(m_file, ".new");
    Fd out(OpenRetrying(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0600));
    if (!out)
        return false;
    if (!WriteAll(out.Get(), text) || ::fsync(out.Get()) != 0 || !out.Close()) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (m_beforeReplace)
        m_beforeReplace();
    if (::rename(temporary.c_str(), m_file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename is done and visible; a folder that cannot be synced (some file systems refuse)
    // only makes it less durable.
    fs::path folder = m_file.parent_path().empty() ? fs::path(".") : m_file.parent_path();
    if (Fd dir(OpenRetrying(folder, O_RDONLY | O_DIRECTORY)); dir)
        ::fsync(dir.Get());
    return true;
}

} // namespace profile
