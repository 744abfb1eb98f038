// Saving a document's file: a new file that takes the old one's place, or, where a new file cannot
// be what the old one was, the old file written in place with its old bytes kept until done; and
// files written in pieces (a replacement, a scratch file) for what the program draws.

#include <cerrno>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file/Internal.h"
#include "platform/file/Posix.h"
#include "platform/file/TextFile.h"

namespace textfile {

namespace {

using internal::FromErrno;
using internal::IdentityOfStat;
using internal::LastError;
using posix::Fd;
using posix::OpenAtRetrying;

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// ---- Temporary names: ".<name>.<pid>.<attempt>.tmp", the name cut where the whole would not fit

// Room for ".<pid>.<attempt>.tmp" after the name: ten digits and three.
constexpr std::size_t kSuffixRoom = 1 + 10 + 1 + 3 + 4;
constexpr int kAttempts = 1000;
constexpr std::string_view kTemporaryEnd = ".tmp";

// What every temporary name of the file begins with: the same for every writer, so that one
// writer finds what another left.
std::string TemporaryPrefix(int dir, std::string_view name) {
    const long longest = ::fpathconf(dir, _PC_NAME_MAX);
    const std::size_t room =
        (longest > 0 ? static_cast<std::size_t>(longest) : 255) - kSuffixRoom - 1;
    if (name.size() > room) {
        std::size_t cut = room;
        // Not inside a UTF-8 sequence, where the name is UTF-8.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name = name.substr(0, cut);
    }
    // Appended, not concatenated: GCC 12 at -O3 warns (-Wrestrict) on the concatenation.
    std::string prefix = ".";
    prefix.append(name);
    prefix += '.';
    return prefix;
}

std::string TemporaryName(const std::string& prefix, int attempt) {
    return prefix + std::to_string(::getpid()) + "." + std::to_string(attempt) +
           std::string(kTemporaryEnd);
}

// The writer's process id in a temporary name of the file, or 0 when the name is none.
pid_t WriterOf(std::string_view entry, const std::string& prefix) {
    if (!entry.starts_with(prefix) || !entry.ends_with(kTemporaryEnd))
        return 0;
    entry = entry.substr(prefix.size(), entry.size() - prefix.size() - kTemporaryEnd.size());
    pid_t pid = 0;
    int attempt = 0;
    const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), pid);
    if (error != std::errc() || pid <= 0 || end == entry.data() + entry.size() || *end != '.')
        return 0;
    const char* last = entry.data() + entry.size();
    const auto [tail, bad] = std::from_chars(end + 1, last, attempt);
    return bad == std::errc() && tail == last && tail != end + 1 ? pid : 0;
}

// Removes what writers of this file that died mid-save left behind: temporary files of this
// user's (any, for root, whose writer gave them the file's owner) whose process is gone.
void RemoveLeftovers(int dir, const std::string& prefix) {
    const int listing = OpenAtRetrying(dir, ".", O_RDONLY | O_DIRECTORY);
    if (listing < 0)
        return;
    DIR* entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const pid_t writer = WriterOf(entry->d_name, prefix);
        if (writer == 0 || writer == ::getpid() || ::kill(writer, 0) == 0 || errno != ESRCH)
            continue;
        struct stat st {};
        if (::fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            (st.st_uid == ::geteuid() || ::geteuid() == 0))
            ::unlinkat(dir, entry->d_name, 0);
    }
    ::closedir(entries);
}

// ---- A new file in the folder

// The new file cannot be what the old one was, or cannot be made or put in its place there;
// writing the old file in place can.
struct InPlaceNeeded {};

using NewFileResult = std::variant<Identity, Failure, InPlaceNeeded>;

// A folder that takes no new file or no rename over the old one, for this user.
bool RefusedHere(int err) {
    return err == EACCES || err == EPERM;
}

struct NewFile {
    Fd fd;
    std::string name; // empty while the file has none
};

// A new file in the folder: unnamed where the file system has unnamed files (unless named is
// asked for), else under a temporary name.
std::optional<Failure> CreateNewFile(int dir, const std::string& prefix, mode_t mode, bool named,
                                     NewFile& out) {
    if (!named) {
        // An unnamed file vanishes by itself if the writer dies before it is linked in.
        out.fd.Reset(OpenAtRetrying(dir, ".", O_TMPFILE | O_WRONLY, mode));
        if (out.fd)
            return std::nullopt;
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return LastError();
    }
    for (int attempt = 0;; ++attempt) {
        std::string name = TemporaryName(prefix, attempt);
        out.fd.Reset(
            OpenAtRetrying(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode));
        if (out.fd) {
            out.name = std::move(name);
            return std::nullopt;
        }
        if (errno != EEXIST || attempt + 1 == kAttempts)
            return LastError();
    }
}

// Gives the complete, unnamed file a temporary name; false when it cannot have one here (no /proc
// and no right to link a descriptor).
bool LinkNewFile(NewFile& file, int dir, const std::string& prefix) {
    const std::string self = "/proc/self/fd/" + std::to_string(file.fd.Get());
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string name = TemporaryName(prefix, attempt);
        if (::linkat(AT_FDCWD, self.c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW) != 0 &&
            (errno == EEXIST ||
             ::linkat(file.fd.Get(), "", dir, name.c_str(), AT_EMPTY_PATH) != 0)) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        file.name = std::move(name);
        return true;
    }
    return false;
}

NewFileResult WriteNewFile(int dir, const std::string& name, const struct stat* old, int oldFd,
                           std::string_view bytes, const SaveOptions& options) {
    const std::string prefix = TemporaryPrefix(dir, name);
    RemoveLeftovers(dir, prefix);
    // The old file's text is the user's alone until the new file has its mode.
    const mode_t mode = old ? 0600 : 0666;
    for (const bool named : {false, true}) {
        NewFile file;
        const auto discard = [&] {
            if (!file.name.empty())
                ::unlinkat(dir, file.name.c_str(), 0);
        };
        if (auto failure = CreateNewFile(dir, prefix, mode, named, file)) {
            if (old && RefusedHere(failure->osError))
                return InPlaceNeeded{};
            return *failure;
        }
        if (old && internal::MatchMetadata(oldFd, *old, file.fd.Get())) {
            discard();
            return InPlaceNeeded{};
        }
        if (!posix::WriteAll(file.fd.Get(), bytes) || ::fsync(file.fd.Get()) != 0) {
            const Failure failure = LastError();
            discard();
            return failure;
        }
        if (file.name.empty() && !LinkNewFile(file, dir, prefix))
            continue; // written again under a name of its own
        struct stat st {};
        ::fstat(file.fd.Get(), &st);
        // Some file systems report a failed write only when the file is closed.
        if (!file.fd.Close()) {
            const Failure failure = LastError();
            discard();
            return failure;
        }
        if (options.beforeReplace)
            options.beforeReplace();
        if (::renameat(dir, file.name.c_str(), dir, name.c_str()) != 0) {
            const int err = errno;
            discard();
            if (old && RefusedHere(err))
                return InPlaceNeeded{};
            return FromErrno(err);
        }
        return IdentityOfStat(st);
    }
    return FromErrno(EIO);
}

// ---- The old file written in place

// The file's bytes made exactly bytes, and synced.
bool Overwrite(int fd, std::string_view bytes) {
    return posix::WriteAllAt(fd, bytes, 0) &&
           ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

SaveResult WriteInPlace(const std::string& target, const struct stat& old, std::string_view bytes,
                        const SaveOptions& options) {
    Fd fd(posix::OpenRetrying(target.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    struct stat st {};
    if (!fd || ::fstat(fd.Get(), &st) != 0)
        return LastError();
    if (options.expected && (st.st_dev != old.st_dev || st.st_ino != old.st_ino))
        return Changed{};
    std::string oldBytes;
    if (!posix::ReadAllAt(fd.Get(), oldBytes))
        return LastError();
    std::string copy;
    if (options.keepCopy) {
        auto kept = options.keepCopy(oldBytes);
        if (auto* failure = std::get_if<Failure>(&kept))
            return *failure;
        copy = std::get<std::string>(std::move(kept));
    }
    const auto dropCopy = [&] {
        if (!copy.empty())
            ::unlink(copy.c_str());
    };
    if (options.beforeReplace)
        options.beforeReplace();
    if (!Overwrite(fd.Get(), bytes)) {
        Failure failure = LastError();
        if (Overwrite(fd.Get(), oldBytes))
            dropCopy();
        else
            failure.keptCopy = copy;
        return failure;
    }
    ::fstat(fd.Get(), &st);
    if (!fd.Close()) {
        // What the file holds now is not known: the copy stays.
        Failure failure = LastError();
        failure.keptCopy = copy;
        return failure;
    }
    dropCopy();
    return IdentityOfStat(st);
}

} // namespace

SaveResult Save(const std::string& path, std::string_view bytes, const SaveOptions& options) {
    if (path.empty())
        return FromErrno(ENOENT);
    const std::optional<std::string> target = posix::FollowLinks(path);
    if (!target)
        return LastError();
    const std::string name(FileNameOf(*target));
    if (name.empty() || name == "." || name == "..")
        return FromErrno(EISDIR);
    // The temporary file's names are relative to the folder, so that they fit wherever the file's
    // own path does.
    Fd dir(OpenAtRetrying(AT_FDCWD, FolderOf(*target).c_str(), O_PATH | O_DIRECTORY));
    if (!dir)
        return LastError();

    struct stat old {};
    const bool exists = ::stat(target->c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return LastError();
    Fd lock;
    if (exists) {
        // A file we may not write is not replaced behind its permissions, and only a regular
        // file is replaced at all.
        if (!S_ISREG(old.st_mode))
            return Failure{Cause::InvalidFile, 0, {}, {}};
        if (::access(target->c_str(), W_OK) != 0)
            return LastError();
        // Exclusive against another copy of the program reading or writing it.
        lock.Reset(posix::OpenRetrying(target->c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY));
        if (!lock || ::fstat(lock.Get(), &old) != 0)
            return LastError();
        if (::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0 && errno != ENOLCK && errno != EINVAL)
            return LastError();
        if (options.expected && IdentityOfStat(old) != *options.expected)
            return Changed{};
    }

    // A new file would leave the other links with the old text, and only root may give it
    // another user's name.
    const bool inPlace =
        exists && (old.st_nlink > 1 || (::geteuid() != 0 && old.st_uid != ::geteuid()));
    if (!inPlace) {
        NewFileResult written =
            WriteNewFile(dir.Get(), name, exists ? &old : nullptr, lock.Get(), bytes, options);
        if (auto* identity = std::get_if<Identity>(&written)) {
            // The new file is in place; a folder that cannot be synced only makes it less durable.
            posix::SyncFolder(FolderOf(*target));
            return *identity;
        }
        if (auto* failure = std::get_if<Failure>(&written))
            return *failure;
    }
    return WriteInPlace(*target, old, bytes, options);
}

// ---- A file written in pieces

struct Replacement::State {
    std::string folder;
    std::string name;
    Fd dir;
    bool exists = false;
    struct stat old {};
    Fd oldFd; // the old file, locked until the new one is in place
    NewFile file;
    std::optional<Failure> failure;

    ~State() {
        if (!file.name.empty())
            ::unlinkat(dir.Get(), file.name.c_str(), 0);
    }
    std::optional<Failure> Fail(Failure f) {
        if (!failure)
            failure = std::move(f);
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
    const std::optional<std::string> target = posix::FollowLinks(path);
    if (!target)
        return LastError();
    auto state = std::make_unique<State>();
    state->name = std::string(FileNameOf(*target));
    if (state->name.empty() || state->name == "." || state->name == "..")
        return FromErrno(EISDIR);
    state->folder = FolderOf(*target);
    state->dir.Reset(OpenAtRetrying(AT_FDCWD, state->folder.c_str(), O_PATH | O_DIRECTORY));
    if (!state->dir)
        return LastError();
    state->exists = ::stat(target->c_str(), &state->old) == 0;
    if (!state->exists && errno != ENOENT)
        return LastError();
    if (state->exists) {
        if (!S_ISREG(state->old.st_mode))
            return Failure{Cause::InvalidFile, 0, {}, {}};
        if (::access(target->c_str(), W_OK) != 0)
            return LastError();
        state->oldFd.Reset(posix::OpenRetrying(target->c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY));
        if (!state->oldFd || ::fstat(state->oldFd.Get(), &state->old) != 0)
            return LastError();
        if (::flock(state->oldFd.Get(), LOCK_EX | LOCK_NB) != 0 && errno != ENOLCK &&
            errno != EINVAL)
            return LastError();
    }
    const std::string prefix = TemporaryPrefix(state->dir.Get(), state->name);
    RemoveLeftovers(state->dir.Get(), prefix);
    // Named from the start: the pieces cannot be written again should linking fail.
    const bool named = ::access("/proc/self/fd", F_OK) != 0;
    if (auto failure = CreateNewFile(state->dir.Get(), prefix, state->exists ? 0600 : 0666, named,
                                     state->file))
        return *failure;
    return Replacement(std::move(state));
}

std::optional<Failure> Replacement::Write(std::string_view bytes) {
    State& s = *m_state;
    if (s.failure)
        return s.failure;
    if (!s.file.fd)
        return s.Fail(FromErrno(EBADF)); // committed already
    if (!posix::WriteAll(s.file.fd.Get(), bytes))
        return s.Fail(LastError());
    return std::nullopt;
}

std::optional<Failure> Replacement::Commit() {
    State& s = *m_state;
    if (s.failure)
        return s.failure;
    if (!s.file.fd)
        return s.Fail(FromErrno(EBADF));
    // What the old file was, as far as the new one can be it: a copy the program wrote, not the
    // user's document, so what cannot be kept does not stop it.
    if (s.exists)
        internal::MatchMetadata(s.oldFd.Get(), s.old, s.file.fd.Get());
    if (::fsync(s.file.fd.Get()) != 0)
        return s.Fail(LastError());
    const std::string prefix = TemporaryPrefix(s.dir.Get(), s.name);
    if (s.file.name.empty() && !LinkNewFile(s.file, s.dir.Get(), prefix))
        return s.Fail(LastError());
    if (!s.file.fd.Close())
        return s.Fail(LastError());
    if (::renameat(s.dir.Get(), s.file.name.c_str(), s.dir.Get(), s.name.c_str()) != 0)
        return s.Fail(LastError());
    s.file.name.clear();
    posix::SyncFolder(s.folder);
    return std::nullopt;
}

// ---- Scratch files

std::variant<ScratchFile, Failure> ScratchFile::Create(const std::string& folder) {
    Fd fd(posix::OpenRetrying(folder.c_str(), O_TMPFILE | O_RDWR, 0600));
    if (!fd && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return LastError();
    // Where the file system has no unnamed files: a name of our own, gone at once.
    for (int attempt = 0; !fd; ++attempt) {
        const std::string name = folder + "/.ranvel-scratch." + std::to_string(::getpid()) + "." +
                                 std::to_string(attempt);
        fd.Reset(posix::OpenRetrying(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600));
        if (fd)
            ::unlink(name.c_str());
        else if (errno != EEXIST || attempt + 1 == kAttempts)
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
    if (!posix::WriteAll(m_fd, bytes))
        return LastError();
    return std::nullopt;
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

} // namespace textfile
