#include "platform/profile/ProfileStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file/Posix.h"

namespace profile {

namespace {

namespace fs = std::filesystem;
using posix::Fd;

// At most `limit` bytes and one more, so that a file that grew past the limit since it was
// looked at is still seen to be too large; nullopt with errno set when reading fails.
std::optional<std::string> ReadAtMost(int fd, std::size_t limit) {
    std::string out;
    char buffer[16384];
    while (out.size() <= limit) {
        std::size_t wanted = std::min(sizeof buffer, limit + 1 - out.size());
        ssize_t n = ::read(fd, buffer, wanted);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

std::string Cause(std::string_view what, const fs::path& path, int error) {
    return std::string(what) + ' ' + path.string() + ": " + std::strerror(error);
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path out = file;
    out += suffix;
    return out;
}

} // namespace

ProfileStore::ProfileStore(std::filesystem::path file) : m_file(std::move(file)) {}

std::optional<std::filesystem::path> ProfileStore::DefaultFile(std::string_view program) {
    fs::path base;
    // A relative XDG_CONFIG_HOME would depend on the working folder; the convention ignores it.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else if (auto home = posix::HomeFolder()) {
        base = *home / ".config";
    } else {
        return std::nullopt;
    }
    return base / program / "user.hive";
}

void ProfileStore::Report(std::string_view where, std::string_view cause,
                          std::string_view consequence) {
    if (m_reported)
        return;
    m_reported = true;
    // The folder is the program's own: its name says who speaks.
    std::string line = m_file.parent_path().filename().string() + ": ";
    line.append(where).append(": ").append(cause).append("; ").append(consequence).append("\n");
    std::fputs(line.c_str(), stderr);
}

void ProfileStore::ReportUnsaved(std::string_view cause) {
    Report(m_file.string(), "settings are not saved: " + std::string(cause),
           "the ones in use stay until the program ends");
}

bool ProfileStore::Unsaved(std::string_view cause) {
    ReportUnsaved(cause);
    return false;
}

ProfileStore::ReadStatus ProfileStore::ReadText(std::string& text) {
    constexpr std::string_view kLeftAlone =
        "the profile is left as it is and settings are not saved";
    // Not blocking, so that opening a FIFO does not wait for a writer; what is not a regular
    // file is refused before anything is read from it.
    Fd fd(posix::OpenRetrying(m_file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY));
    // No file, or no folder for it: nothing is stored yet.
    if (!fd && (errno == ENOENT || errno == ENOTDIR))
        return ReadStatus::Missing;
    struct stat st {};
    if (fd && ::fstat(fd.Get(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            Report(m_file.string(), "not a regular file", kLeftAlone);
            return ReadStatus::Unreachable;
        }
        if (static_cast<std::uintmax_t>(st.st_size) > kMaxFileSize) {
            Report(m_file.string(),
                   "larger than " + std::to_string(kMaxFileSize >> 10) +
                       " KiB, which no profile is",
                   kLeftAlone);
            return ReadStatus::Unreachable;
        }
    }
    std::optional<std::string> read;
    if (fd && st.st_mode != 0)
        read = ReadAtMost(fd.Get(), kMaxFileSize);
    if (!read) {
        Report(m_file.string(), std::string("cannot read the profile: ") + std::strerror(errno),
               kLeftAlone);
        return ReadStatus::Unreachable;
    }
    if (read->size() > kMaxFileSize) {
        Report(m_file.string(), "grew past its bound while it was read", kLeftAlone);
        return ReadStatus::Unreachable;
    }
    text = std::move(*read);
    return ReadStatus::Ok;
}

std::shared_ptr<Hive> ProfileStore::HiveOf(std::string text) {
    if (m_kept && m_kept->text == text)
        return m_kept->hive;
    ParseResult parsed = Hive::Parse(text);
    if (!parsed.hive) {
        Report(m_file.string() + ':' + std::to_string(parsed.error.line),
               "the profile is damaged: " + parsed.error.reason,
               "the profile is left as it is and settings are not saved");
        // Kept too, so that the reads of a start parse a damaged file once as well.
        m_kept = Kept{std::move(text), nullptr};
        return nullptr;
    }
    m_kept = Kept{std::move(text), std::make_shared<Hive>(std::move(*parsed.hive))};
    return m_kept->hive;
}

std::shared_ptr<const Hive> ProfileStore::Read() {
    std::string text;
    switch (ReadText(text)) {
    case ReadStatus::Missing:
        return std::make_shared<const Hive>(Hive::NewUser());
    case ReadStatus::Unreachable:
        return nullptr;
    case ReadStatus::Ok:
        break;
    }
    return HiveOf(std::move(text));
}

bool ProfileStore::Update(const std::function<bool(Hive&)>& change) {
    if (!posix::MakePrivateFolders(m_file.parent_path()))
        return Unsaved(Cause("cannot make the folder", m_file.parent_path(), errno));
    // A link planted at the lock's name is not followed out of the folder.
    const fs::path lockFile = WithSuffix(m_file, ".lock");
    Fd lock(posix::OpenRetrying(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0600));
    if (!lock)
        return Unsaved(Cause("cannot open", lockFile, errno));
    int locked;
    do
        locked = ::flock(lock.Get(), LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0)
        return Unsaved(Cause("cannot lock", lockFile, errno));

    // The lock is held until `lock` closes, after the replace.
    Hive hive;
    std::string text;
    switch (ReadText(text)) {
    case ReadStatus::Missing:
        hive = Hive::NewUser();
        break;
    case ReadStatus::Unreachable:
        return false;
    case ReadStatus::Ok: {
        std::shared_ptr<Hive> kept = HiveOf(std::move(text));
        if (!kept)
            return false;
        // What is kept is about to change; unless a reader still holds it, it changes in place.
        m_kept.reset();
        hive = kept.use_count() == 1 ? std::move(*kept) : *kept;
        break;
    }
    }
    if (!change(hive))
        return true;
    std::string written = hive.Serialize();
    // A file the next read would refuse would lose every value in it.
    if (written.size() > kMaxFileSize)
        return Unsaved("the profile would grow past " + std::to_string(kMaxFileSize >> 10) +
                       " KiB");
    if (!Replace(written))
        return false;
    m_kept = Kept{std::move(written), std::make_shared<Hive>(std::move(hive))};
    return true;
}

bool ProfileStore::Replace(const std::string& text) {
    const auto followed = posix::FollowLinks(m_file.string());
    if (!followed)
        return Unsaved(Cause("cannot follow the link", m_file, errno));
    const fs::path target = *followed;
    // One fixed name is enough under the lock, and a writer that died leaves no litter behind
    // beyond the one file the next writer removes. Whatever stands at the name is removed, not
    // followed: the file is made anew, and refused if something takes the name meanwhile.
    const fs::path temporary = WithSuffix(target, ".new");
    // Should this fail, so does the create, and says why.
    ::unlink(temporary.c_str());
    Fd out(posix::OpenRetrying(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600));
    if (!out)
        return Unsaved(Cause("cannot create", temporary, errno));
    if (!posix::WriteAll(out.Get(), text) || ::fsync(out.Get()) != 0 || !out.Close()) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Unsaved(Cause("cannot write", temporary, error));
    }
    if (m_beforeReplace)
        m_beforeReplace();
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Unsaved(Cause("cannot rename the new file to", target, error));
    }
    // The rename is done and visible; a folder that cannot be synced (some file systems refuse)
    // only makes it less durable.
    posix::SyncFolder(target.has_parent_path() ? target.parent_path().string() : ".");
    return true;
}

} // namespace profile
