#pragma once
// A document's file: its bytes read whole, and saved whole, on the system's own paths (never
// converted). No Qt.
//
// Reading takes regular files only, links followed. The file is opened without blocking and
// looked at before any byte is read, so that a folder, a FIFO, a device or a socket is refused
// at once and never hangs the caller. Others may go on reading it meanwhile (a shared lock).
//
// Saving keeps what the file was: its owner, group, mode, extended attributes (the POSIX ACLs,
// user attributes, the security label), its links and the folder's entry. Usually the bytes go to
// a new file in the same folder (unnamed until complete; a named temporary one, 0600, where the
// file system has no unnamed files), which is given all of that and replaces the old one only
// once it is complete and synced: every step's result is checked (a short write, ENOSPC, EDQUOT,
// EFBIG, EIO at fsync), a failure leaves the old file exactly as it was and no new or temporary
// file behind, and the temporary files of writers that died are removed at the next save. Where a
// new file cannot be all that (a file with more than one link, another user's file, a folder that
// takes no new file, an owner, attribute or mode that cannot be set), the file is written in
// place: its old bytes are first kept in a private copy, and written back should the write fail.
// A path that is a symbolic link is written through to the file it names, and the link stays.
//
// On Windows (platform/win32/TextFile.cpp and Save.cpp) the same, as Windows has it: paths are
// UTF-8 here and UTF-16 to the system, with any character; a file being read may be read by
// others but not written, and the new file is written exclusively, flushed, and takes the old
// one's place with ReplaceFileW (a new file with MoveFileExW), after it has been given the old
// one's attributes and access list. A file with more than one link, or one whose folder takes no
// new file or whose name cannot be replaced, is written in place. Plain types only: the Windows
// sources include this beside <windows.h> (see ARCHITECTURE.md, Windows names).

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

// The cause of a failure that the system reported with its own code: errno, or on Windows the
// code GetLastError gives.
Cause CauseOfSystemError(int code);

struct Failure {
    Cause cause = Cause::Generic;
    int osError = 0; // the system's code behind it (see above); 0 when the cause is none of its
    // The file the failure concerns when it is not the one being saved (the copy of its old
    // bytes); empty otherwise.
    std::string where;
    // A save in place that could not write the old bytes back leaves them in this copy.
    std::string keptCopy;
};

// What a file was when it was read or saved: the same file (device and inode; on Windows the
// volume's serial number and the file's index) with the same size and modification time. A save
// compares it with what it finds, so that a change another program made meanwhile is never
// overwritten unasked.
struct Identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const Identity&) const = default;
    bool IsSameFile(const Identity& other) const {
        return device == other.device && inode == other.inode;
    }
};

// The identity of the file a path names now, links followed; nullopt when it names none.
std::optional<Identity> IdentityOf(const std::string& path);

// A regular file open for reading.
class Reader {
public:
    // A file whose size the system does not tell (the kernel's own files say 0 or a page) is read
    // to its end at once, up to kLongestUnsized bytes; its Length is what it held, or
    // kLongestUnsized + 1 when it held more.
    static constexpr std::uint64_t kLongestUnsized = 16 << 20;

    static std::variant<Reader, Failure> Open(const std::string& path);
    Reader(Reader&& other) noexcept;
    Reader& operator=(Reader&& other) noexcept;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader();

    // The length the file had when it was opened, in bytes.
    std::uint64_t Length() const { return m_length; }
    // The file as it was when it was opened.
    const Identity& FileIdentity() const { return m_identity; }
    // Reads up to size bytes; fewer only at the end of the file.
    std::variant<std::size_t, Failure> Read(char* out, std::size_t size);
    // Closes the file; a failure of the close itself is reported.
    std::optional<Failure> Close();

private:
    Reader(std::intptr_t fd, std::uint64_t length, const Identity& identity)
        : m_fd(fd), m_length(length), m_identity(identity) {}
    std::intptr_t m_fd = -1; // a descriptor, or on Windows a HANDLE
    std::uint64_t m_length = 0;
    Identity m_identity;
    std::string m_read; // the whole file, for one whose size was not told
    std::size_t m_readAt = 0;
};

// The file at the path is not the one the caller last read or saved: another program changed,
// replaced or moved it. Nothing was written.
struct Changed {};

struct SaveOptions {
    // What the caller last read or saved at the path. A file there that is no longer that is left
    // alone (Changed); null replaces whatever file is there. A path that names no file any more
    // is saved as a new file either way.
    const Identity* expected = nullptr;
    // Keeps the old bytes of a file about to be written in place in a private file of the
    // caller's and gives its path, which the save removes once it succeeded or wrote the old
    // bytes back. Without it the old bytes are kept in memory only.
    std::function<std::variant<std::string, Failure>(std::string_view oldBytes)> keepCopy;
    // Runs at the worst moment for a writer to die: just before the complete, synced new file
    // takes the old one's place (it has a temporary name then), or, in place, once the old bytes
    // are kept and before they are overwritten. For tests.
    std::function<void()> beforeReplace;
};

// The identity of the file as saved, Changed, or why it could not be saved (the file is as it
// was).
using SaveResult = std::variant<Identity, Changed, Failure>;
SaveResult Save(const std::string& path, std::string_view bytes, const SaveOptions& options = {});

// A new file for bytes that come in pieces, as a writer makes them (a PDF being drawn), in the
// path's folder: it takes the place of the file there only at Commit, with that file's owner,
// group, attributes and mode where it can have them. A write that fails fails every later write
// and the commit with it. Destroyed before a successful Commit, it leaves the old file exactly as
// it was and no new or temporary file behind.
class Replacement {
public:
    static std::variant<Replacement, Failure> Begin(const std::string& path);
    Replacement(Replacement&& other) noexcept;
    Replacement& operator=(Replacement&& other) noexcept;
    ~Replacement();

    std::optional<Failure> Write(std::string_view bytes);
    // Syncs the new file and renames it over the old one; nullopt on success.
    std::optional<Failure> Commit();

private:
    struct State;
    explicit Replacement(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

// A file with no name in a folder, for bytes written once and read back: nobody else can open
// it, and it is gone once closed, however the program ends. (On Windows it has a hidden name
// while it is open.)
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
    explicit ScratchFile(std::intptr_t fd) : m_fd(fd) {}
    std::intptr_t m_fd = -1; // a descriptor, or on Windows a HANDLE
};

// Whether two paths name the same file: the same device and inode, links followed; for a path
// that names no file (any more), the same full path (on Windows compared without regard to
// case).
bool SameFile(const std::string& a, const std::string& b);

// Whether the file exists (links followed) and this user may write it.
bool IsWritableFile(const std::string& path);

// The name without its folder, as the file system has it (after the last "\\" or "/", or a
// drive's ":", on Windows).
std::string_view FileNameOf(std::string_view path);

// The path made absolute from the working folder, with "." and repeated "/" left out. ".." stays:
// after a symbolic link to a folder it leads elsewhere than the text before it says. On Windows
// the full path as the system makes it (GetFullPathNameW), which takes ".." by its text as every
// Windows program does.
std::string FullPath(std::string_view path);

} // namespace textfile
