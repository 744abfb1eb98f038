#include "platform/file/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file/Posix.h"

namespace textfile {

namespace {

using posix::Fd;
using posix::FollowLinks;
using posix::OpenRetrying;

struct ErrnoCause {
    int err;
    Cause cause;
};

// Every errno that opening, reading, writing, syncing, renaming or closing a file can give.
constexpr ErrnoCause kCauses[] = {
    {ENOENT, Cause::NotFound},
    {ENOTDIR, Cause::BadPath},
    {ENAMETOOLONG, Cause::BadPath},
    {ELOOP, Cause::BadPath},
    {EINVAL, Cause::BadPath},
    {EXDEV, Cause::BadPath},
    {EACCES, Cause::AccessDenied},
    {EPERM, Cause::AccessDenied},
    {EROFS, Cause::AccessDenied},
    {ENOTEMPTY, Cause::AccessDenied},
    {EEXIST, Cause::AccessDenied},
    {EISDIR, Cause::InvalidFile},
    {ENXIO, Cause::InvalidFile},
    {ENODEV, Cause::InvalidFile},
    {EBADF, Cause::InvalidFile},
    {EOPNOTSUPP, Cause::InvalidFile},
    {EMFILE, Cause::TooManyOpenFiles},
    {ENFILE, Cause::TooManyOpenFiles},
    {EMLINK, Cause::DirectoryFull},
    {ESPIPE, Cause::BadSeek},
    {EOVERFLOW, Cause::BadSeek},
    {EIO, Cause::HardIO},
    {EBUSY, Cause::SharingViolation},
    {ETXTBSY, Cause::SharingViolation},
    {EWOULDBLOCK, Cause::SharingViolation},
    {ENOLCK, Cause::LockViolation},
    {EDEADLK, Cause::LockViolation},
    {ENOSPC, Cause::DiskFull},
    {EDQUOT, Cause::DiskFull},
    {EFBIG, Cause::DiskFull},
};

Failure FromErrno(int err) {
    return {CauseOfErrno(err), err};
}

Failure LastError() {
    return FromErrno(errno);
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::optional<Failure> WriteAll(int fd, std::string_view bytes) {
    if (!posix::WriteAll(fd, bytes))
        return LastError();
    return std::nullopt;
}

// A name in folder for the new file, unlikely to be taken.
std::string TemporaryName(const std::string& folder, std::string_view fileName, int attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld.%d.tmp", static_cast<long>(::getpid()), attempt);
    return folder + "/." + std::string(fileName) + suffix;
}

// The new file in the folder: unnamed until it is complete, then under a name of its own, which
// the caller renames into place.
struct NewFile {
    Fd fd;
    std::string name; // empty while the file has none
};

// Gives the complete, unnamed file a temporary name in folder.
std::optional<Failure> LinkNewFile(NewFile& file, const std::string& folder,
                                   std::string_view fileName) {
    if (!file.name.empty())
        return std::nullopt;
    const std::string self = "/proc/self/fd/" + std::to_string(file.fd.Get());
    for (int attempt = 0;; ++attempt) {
        std::string name = TemporaryName(folder, fileName, attempt);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            file.name = std::move(name);
            return std::nullopt;
        }
        if (errno != EEXIST || attempt > 100)
            return LastError();
    }
}

// Opens a new file in folder, for the file named fileName there.
std::optional<Failure> CreateNewFile(NewFile& out, const std::string& folder,
                                     std::string_view fileName) {
    // An unnamed file vanishes by itself if the writer dies before it is linked in.
    out.fd.Reset(OpenRetrying(folder.c_str(), O_TMPFILE | O_WRONLY, 0666));
    if (!out.fd && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return LastError();
    for (int attempt = 0; !out.fd; ++attempt) {
        out.name = TemporaryName(folder, fileName, attempt);
        out.fd.Reset(
            OpenRetrying(out.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666));
        if (!out.fd && (errno != EEXIST || attempt > 100)) {
            out.name.clear();
            return LastError();
        }
    }
    return std::nullopt;
}

// Gives the written file the old file's owner and mode when there was one, and syncs it.
std::optional<Failure> FinishNewFile(NewFile& out, const struct stat* old) {
    if (old) {
        // Only root may give a file away; a group the user belongs to is kept where it can be.
        if (::fchown(out.fd.Get(), old->st_uid, old->st_gid) != 0)
            (void)!::fchown(out.fd.Get(), static_cast<uid_t>(-1), old->st_gid);
        if (::fchmod(out.fd.Get(), old->st_mode & 07777) != 0)
            return LastError();
    }
    if (::fsync(out.fd.Get()) != 0)
        return LastError();
    return std::nullopt;
}

} // namespace

Cause CauseOfErrno(int err) {
    for (const ErrnoCause& c : kCauses)
        if (c.err == err)
            return c.cause;
    return Cause::Generic;
}

// ---- Reading

std::variant<Reader, Failure> Reader::Open(const std::string& path) {
    if (path.empty())
        return FromErrno(ENOENT);
    // Looked at before it is opened, so that no device is opened at all.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return LastError();
    if (!S_ISREG(st.st_mode))
        return Failure{Cause::InvalidFile, 0};
    Fd fd(OpenRetrying(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY));
    if (!fd)
        return LastError();
    // The file opened may have taken the name's place meanwhile.
    if (::fstat(fd.Get(), &st) != 0)
        return LastError();
    if (!S_ISREG(st.st_mode))
        return Failure{Cause::InvalidFile, 0};
    // Others may read it too, but a copy of the program that is saving it waits for us.
    if (::flock(fd.Get(), LOCK_SH | LOCK_NB) != 0 && errno != ENOLCK && errno != EINVAL)
        return LastError();
    return Reader(fd.Release(), static_cast<std::uint64_t>(st.st_size));
}

Reader::Reader(Reader&& other) noexcept : m_fd(other.m_fd), m_length(other.m_length) {
    other.m_fd = -1;
}

Reader& Reader::operator=(Reader&& other) noexcept {
    if (this != &other) {
        Close();
        m_fd = other.m_fd;
        m_length = other.m_length;
        other.m_fd = -1;
    }
    return *this;
}

Reader::~Reader() {
    Close();
}

std::variant<std::size_t, Failure> Reader::Read(char* out, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(m_fd, out + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return LastError();
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::optional<Failure> Reader::Close() {
    if (m_fd < 0)
        return std::nullopt;
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0)
        return LastError();
    return std::nullopt;
}

// ---- Writing

struct Replacement::State {
    std::string target;
    std::string folder;
    bool exists = false;
    struct stat old {};
    Fd lock; // held until the new file is in place
    NewFile file;
    std::optional<Failure> failure;

    ~State() {
        if (!file.name.empty())
            ::unlink(file.name.c_str());
    }
    std::optional<Failure> Fail(Failure f) {
        if (!failure)
            failure = f;
        return failure;
    }
};

Replacement::Replacement(std::unique_ptr<State> state) : m_state(std::move(state)) {}
Replacement::Replacement(Replacement&& other) noexcept = default;
Replacement& Replacement::operator=(Replacement&& other) noexcept = default;
Replacement::~Replacement() = default;

std::variant<Replacement, Failure> Replacement::Begin(const std::string& path) {
    if (path.empty())
        return FromErrno(ENOENT);
    auto state = std::make_unique<State>();
    const std::optional<std::string> target = FollowLinks(path);
    if (!target)
        return LastError();
    state->target = *target;
    state->folder = FolderOf(state->target);

    state->exists = ::stat(state->target.c_str(), &state->old) == 0;
    if (!state->exists && errno != ENOENT)
        return LastError();
    if (state->exists) {
        // A file we may not write is not replaced behind its permissions, and only a regular
        // file is replaced at all.
        if (!S_ISREG(state->old.st_mode))
            return Failure{Cause::InvalidFile, 0};
        if (::access(state->target.c_str(), W_OK) != 0)
            return LastError();
        // Exclusive against another copy of the program reading or writing it.
        state->lock.Reset(OpenRetrying(state->target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY));
        if (state->lock && ::flock(state->lock.Get(), LOCK_EX | LOCK_NB) != 0 && errno != ENOLCK &&
            errno != EINVAL)
            return LastError();
    }
    if (auto failure = CreateNewFile(state->file, state->folder, FileNameOf(state->target)))
        return *failure;
    return Replacement(std::move(state));
}

std::optional<Failure> Replacement::Write(std::string_view bytes) {
    if (m_state->failure)
        return m_state->failure;
    if (auto failure = WriteAll(m_state->file.fd.Get(), bytes))
        return m_state->Fail(*failure);
    return std::nullopt;
}

std::optional<Failure> Replacement::Commit(const std::function<void()>& beforeReplace) {
    State& s = *m_state;
    if (s.failure)
        return s.failure;
    if (!s.file.fd)
        return s.Fail(FromErrno(EBADF)); // committed already
    if (auto failure = FinishNewFile(s.file, s.exists ? &s.old : nullptr))
        return s.Fail(*failure);
    if (beforeReplace)
        beforeReplace();
    if (auto failure = LinkNewFile(s.file, s.folder, FileNameOf(s.target)))
        return s.Fail(*failure);
    if (::rename(s.file.name.c_str(), s.target.c_str()) != 0)
        return s.Fail(LastError());
    s.file.name.clear();
    s.file.fd.Close();
    // The new file is in place; a folder that cannot be synced only makes it less durable.
    posix::SyncFolder(s.folder);
    return std::nullopt;
}

std::optional<Failure> Replace(const std::string& path, std::string_view bytes,
                               const std::function<void()>& beforeReplace) {
    auto begun = Replacement::Begin(path);
    if (auto* failure = std::get_if<Failure>(&begun))
        return *failure;
    auto& replacement = std::get<Replacement>(begun);
    if (auto failure = replacement.Write(bytes))
        return failure;
    return replacement.Commit(beforeReplace);
}

// ---- Scratch files

std::variant<ScratchFile, Failure> ScratchFile::Create(const std::string& folder) {
    Fd fd(OpenRetrying(folder.c_str(), O_TMPFILE | O_RDWR, 0600));
    if (!fd && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return LastError();
    // Where the file system has no unnamed files: a name of our own, gone at once.
    for (int attempt = 0; !fd; ++attempt) {
        const std::string name = TemporaryName(folder, "ranvel-scratch", attempt);
        fd.Reset(OpenRetrying(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600));
        if (fd)
            ::unlink(name.c_str());
        else if (errno != EEXIST || attempt > 100)
            return LastError();
    }
    return ScratchFile(fd.Release());
}

ScratchFile::ScratchFile(ScratchFile&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

ScratchFile& ScratchFile::operator=(ScratchFile&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

ScratchFile::~ScratchFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<Failure> ScratchFile::Write(std::string_view bytes) {
    return WriteAll(m_fd, bytes);
}

std::optional<Failure> ScratchFile::ReadBack(const std::function<bool(std::string_view)>& piece) {
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(m_fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return LastError();
        if (n == 0 || !piece(std::string_view(buffer, static_cast<std::size_t>(n))))
            return std::nullopt;
        at += n;
    }
}

// ---- Names

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    const bool hasA = ::stat(a.c_str(), &sa) == 0;
    const bool hasB = ::stat(b.c_str(), &sb) == 0;
    if (hasA && hasB)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (hasA != hasB)
        return false;
    std::error_code ec;
    const auto fa = std::filesystem::absolute(a, ec).lexically_normal();
    const auto fb = std::filesystem::absolute(b, ec).lexically_normal();
    return !ec && fa == fb;
}

bool IsWritableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), W_OK) == 0;
}

std::string_view FileNameOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace textfile
