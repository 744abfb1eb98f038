// Reading a document's file, the causes of failures, file identity and names. Saving is in
// Save.cpp.

#include "platform/file/TextFile.h"

#include <cerrno>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file/Internal.h"
#include "platform/file/Posix.h"

namespace textfile {

namespace {

using internal::FromErrno;
using internal::LastError;
using posix::Fd;
using posix::OpenRetrying;

// Turns errno values into the causes a caller can show, and reads a regular file through one
// descriptor held under a shared lock. Reader::Open checks and locks the file, then either hands
// the descriptor to the Reader or, when the reported size can't be relied on, also reads the
// contents into memory. Read serves from whichever applies, and Close or the destructor ends the
// lock with the descriptor. The helpers in internal build the Failure and Identity values that
// saving uses too.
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

// The kernel's own files (proc, sys) have no blocks and say 0 or a page, whatever they hold.
bool SizeIsTold(const struct stat& st) {
    // An ordinary empty file fails this test too; it is then read at once and found to hold
    // nothing.
    return st.st_size != 0 && st.st_blocks != 0;
}

// Reads fd to its end, at most limit + 1 bytes.
std::optional<Failure> ReadToEnd(int fd, std::uint64_t limit, std::string& out) {
    char buffer[16384];
    // With a limit of 16777216, a file of exactly that size still gets one more read, which
    // returns 0 and shows that it fitted.
    while (out.size() <= limit) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return LastError();
        if (n == 0)
            return std::nullopt;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    // The last read may overshoot by most of a buffer; cutting to limit + 1 leaves a length that
    // means "more than the limit".
    out.resize(limit + 1);
    return std::nullopt;
}

} // namespace

namespace internal {

Failure FromErrno(int err) {
    return {CauseOfSystemError(err), err, {}, {}};
}

// Call it before anything else that may set errno, such as the unlinkat of a cleanup.
Failure LastError() {
    return FromErrno(errno);
}

// Seconds and nanoseconds are both kept, so two writes within one second can still differ when a
// save compares this with its expected identity.
Identity IdentityOfStat(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
            static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

} // namespace internal

// A code that is not in the table, 0 included, gives Generic.
Cause CauseOfSystemError(int err) {
    for (const ErrnoCause& c : kCauses)
        if (c.err == err)
            return c.cause;
    return Cause::Generic;
}

std::optional<Identity> IdentityOf(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return internal::IdentityOfStat(st);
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
        return Failure{Cause::InvalidFile, 0, {}, {}};
    // Should a FIFO have taken the name since the stat, O_NONBLOCK keeps the open from hanging.
    // Until Release, Fd closes the descriptor on each early return, which drops the lock as well.
    Fd fd(OpenRetrying(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY));
    if (!fd)
        return LastError();
    // The file opened may have taken the name's place meanwhile.
    if (::fstat(fd.Get(), &st) != 0)
        return LastError();
    if (!S_ISREG(st.st_mode))
        return Failure{Cause::InvalidFile, 0, {}, {}};
    // Others may read it too, but a copy of the program that is saving it waits for us.
    if (::flock(fd.Get(), LOCK_SH | LOCK_NB) != 0 && errno != ENOLCK && errno != EINVAL)
        return LastError();
    const Identity identity = internal::IdentityOfStat(st);
    // A sparse file may have no blocks yet a real size; above 16777216 bytes it is read through
    // the descriptor, since reading it whole would cut it short.
    if (SizeIsTold(st) || static_cast<std::uint64_t>(st.st_size) > kLongestUnsized)
        return Reader(fd.Release(), static_cast<std::uint64_t>(st.st_size), identity);
    std::string whole;
    if (auto failure = ReadToEnd(fd.Get(), kLongestUnsized, whole))
        return *failure;
    // Length is what was read, while the identity keeps the size stat reported, so that it still
    // matches a later IdentityOf.
    Reader reader(fd.Release(), whole.size(), identity);
    reader.m_read = std::move(whole);
    return reader;
}

// The source is left with -1, so its destructor closes nothing.
Reader::Reader(Reader&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_length(other.m_length), m_identity(other.m_identity),
      m_read(std::move(other.m_read)), m_readAt(other.m_readAt) {}

Reader& Reader::operator=(Reader&& other) noexcept {
    if (this != &other) {
        // Releases the descriptor held so far, which would otherwise leak; a failure of that close
        // is dropped.
        Close();
        m_fd = std::exchange(other.m_fd, -1);
        m_length = other.m_length;
        m_identity = other.m_identity;
        m_read = std::move(other.m_read);
        m_readAt = other.m_readAt;
    }
    return *this;
}

Reader::~Reader() {
    Close();
}

std::variant<std::size_t, Failure> Reader::Read(char* out, std::size_t size) {
    // An empty m_read means the descriptor is the source. A file read at once and found empty also
    // lands there, and gets 0 at its end.
    if (!m_read.empty()) {
        const std::size_t n = std::min(size, m_read.size() - m_readAt);
        m_read.copy(out, n, m_readAt);
        m_readAt += n;
        return n;
    }
    std::size_t done = 0;
    // One read may return less than asked, so only a 0 counts as the end. An error after some
    // bytes returns the Failure alone, without their count.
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
    // Cleared before closing, so that a second Close or the destructor can't close a number the
    // system has since given to another file. A failed close is not retried for the same reason.
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0)
        return LastError();
    return std::nullopt;
}

// ---- Names

bool SameFile(const std::string& a, const std::string& b) {
    const auto ia = IdentityOf(a);
    const auto ib = IdentityOf(b);
    if (ia && ib)
        return ia->IsSameFile(*ib);
    // If just one of them exists they differ. If neither does, "x" and "./x" still match, as both
    // expand to the same full path.
    return !ia && !ib && FullPath(a) == FullPath(b);
}

bool IsWritableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), W_OK) == 0;
}

// "/a/b.txt" gives "b.txt" and "/a/" gives an empty name, which Save refuses. The result points
// into path's characters and must not outlive them.
std::string_view FileNameOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string FullPath(std::string_view path) {
    std::string full;
    if (!path.starts_with('/')) {
        std::error_code ec;
        full = std::filesystem::current_path(ec).string();
    }
    std::size_t at = 0;
    // From /home/u, "a//./b" adds "a", skips the empty part and the ".", then adds "b":
    // "/home/u/a/b". The last part has no slash after it, so end becomes path.size() and the next
    // at ends the loop.
    while (at <= path.size()) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        const std::string_view part = path.substr(at, end - at);
        if (!part.empty() && part != ".") {
            // A working folder of "/" already ends in the separator and must not get a second one.
            if (full.empty() || full.back() != '/')
                full += '/';
            full += part;
        }
        at = end + 1;
    }
    // A path of only slashes adds no part, and stands for the root.
    return full.empty() ? "/" : full;
}

} // namespace textfile
