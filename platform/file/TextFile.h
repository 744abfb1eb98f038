#pragma once
// A document's file: its bytes read whole, and replaced whole, on the system's own paths (never
// converted). No Qt.
//
// Reading takes regular files only, links followed. The file is opened without blocking and
// looked at before any byte is read, so that a folder, a FIFO, a device or a socket is refused
// at once and never hangs the caller. Others may go on reading it meanwhile (a shared lock).
//
// Writing replaces the file atomically: the bytes go to a new, unnamed file in the same folder
// (a named temporary one where the file system has no unnamed files), every step's result is
// checked (a short write, ENOSPC, EDQUOT, EFBIG, EIO at fsync), and only a complete, synced file
// is renamed over the old one. A failed write leaves an existing file exactly as it was and
// leaves no new or temporary file behind. The new file keeps the old one's permission bits (and
// owner, where the caller may set it); a path that is a symbolic link is written through to the
// file it names, and the link stays.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace textfile {

// Why a file could not be read or written, in the order of the document's file-error strings.
enum class Cause {
    Generic = 1,
    NotFound,
    BadPath,
    TooManyOpenFiles,
    AccessDenied,
    InvalidFile,
    RemoveCurrentDir,
    DirectoryFull,
    BadSeek,
    HardIO,
    SharingViolation,
    LockViolation,
    DiskFull,
    EndOfFile,
};

// The cause of a failure that the system reported with errno.
Cause CauseOfErrno(int err);

struct Failure {
    Cause cause = Cause::Generic;
    int osError = 0; // the errno behind it; 0 when the cause is no system error
};

// A regular file open for reading.
class Reader {
public:
    static std::variant<Reader, Failure> Open(const std::string& path);
    Reader(Reader&& other) noexcept;
    Reader& operator=(Reader&& other) noexcept;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader();

    // The length the file had when it was opened, in bytes.
    std::uint64_t Length() const { return m_length; }
    // Reads up to size bytes; fewer only at the end of the file.
    std::variant<std::size_t, Failure> Read(char* out, std::size_t size);
    // Closes the file; a failure of the close itself is reported.
    std::optional<Failure> Close();

private:
    explicit Reader(int fd, std::uint64_t length) : m_fd(fd), m_length(length) {}
    int m_fd = -1;
    std::uint64_t m_length = 0;
};

// Replaces the file at path with bytes; nullopt on success. beforeReplace, when given, runs
// after the new file is complete and synced and before it takes the old one's place (for tests
// that end a writer at the worst moment).
std::optional<Failure> Replace(const std::string& path, std::string_view bytes,
                               const std::function<void()>& beforeReplace = {});

// Replace for bytes that come in pieces, as a writer makes them: the same new file in the same
// folder, which takes the old one's place only at Commit. A write that fails fails every later
// write and the commit with it. Destroyed before a successful Commit, it leaves the old file
// exactly as it was and no new or temporary file behind.
class Replacement {
public:
    static std::variant<Replacement, Failure> Begin(const std::string& path);
    Replacement(Replacement&& other) noexcept;
    Replacement& operator=(Replacement&& other) noexcept;
    ~Replacement();

    std::optional<Failure> Write(std::string_view bytes);
    // Syncs the new file and renames it over the old one; nullopt on success. beforeReplace as
    // for Replace.
    std::optional<Failure> Commit(const std::function<void()>& beforeReplace = {});

private:
    struct State;
    explicit Replacement(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

// A file with no name in a folder, for bytes written once and read back: nobody else can open
// it, and it is gone once closed, however the program ends.
class ScratchFile {
public:
    static std::variant<ScratchFile, Failure> Create(const std::string& folder);
    ScratchFile(ScratchFile&& other) noexcept;
    ScratchFile& operator=(ScratchFile&& other) noexcept;
    ~ScratchFile();

    std::optional<Failure> Write(std::string_view bytes);
    // Everything written, from the start, in pieces; a false from piece stops the reading.
    std::optional<Failure> ReadBack(const std::function<bool(std::string_view)>& piece);

private:
    explicit ScratchFile(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

// Whether two paths name the same file: the same device and inode, links followed; for a path
// that names no file (any more), the same absolute, normalised path.
bool SameFile(const std::string& a, const std::string& b);

// Whether the file exists (links followed) and this user may write it.
bool IsWritableFile(const std::string& path);

// The name without its folder, as the file system has it.
std::string_view FileNameOf(std::string_view path);

} // namespace textfile
