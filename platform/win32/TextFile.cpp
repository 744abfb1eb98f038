// Reading a document's file on the Win32 API, the causes of the system's failures, file identity
// and names. Saving is in Save.cpp. The interface is platform/file/TextFile.h.

#include "platform/file/TextFile.h"

#include <utility>

#include <windows.h>

#include "platform/win32/FileSystem.h"
#include "platform/win32/TextFileInternal.h"
#include "platform/win32/Utf16.h"

namespace textfile {

namespace {

using internal::FailureOf;
using internal::LastFailure;
using win32::Handle;

// Codes that mingw-w64's headers do not name.
constexpr DWORD kVirusInfected = 225;     // ERROR_VIRUS_INFECTED
constexpr DWORD kElevationRequired = 740; // ERROR_ELEVATION_REQUIRED
constexpr DWORD kQuotaExceeded = 1295;    // ERROR_DISK_QUOTA_EXCEEDED

struct SystemCause {
    DWORD code;
    Cause cause;
};

// Every code that opening, reading, writing, flushing, replacing, moving or closing a file can
// give, by what the user can do about it.
constexpr SystemCause kCauses[] = {
    {ERROR_FILE_NOT_FOUND, Cause::NotFound},
    {ERROR_PATH_NOT_FOUND, Cause::BadPath},
    {ERROR_INVALID_DRIVE, Cause::BadPath},
    {ERROR_NOT_SAME_DEVICE, Cause::BadPath},
    {ERROR_BAD_NETPATH, Cause::BadPath},
    {ERROR_BAD_NET_NAME, Cause::BadPath},
    {ERROR_INVALID_PARAMETER, Cause::BadPath},
    {ERROR_BUFFER_OVERFLOW, Cause::BadPath},
    {ERROR_INVALID_NAME, Cause::BadPath},
    {ERROR_BAD_PATHNAME, Cause::BadPath},
    {ERROR_DIRECTORY, Cause::BadPath},
    {ERROR_FILENAME_EXCED_RANGE, Cause::BadPath},
    {ERROR_CANT_RESOLVE_FILENAME, Cause::BadPath},
    {ERROR_TOO_MANY_OPEN_FILES, Cause::TooManyOpenFiles},
    {ERROR_ACCESS_DENIED, Cause::AccessDenied},
    {ERROR_WRITE_PROTECT, Cause::AccessDenied},
    {ERROR_NETWORK_ACCESS_DENIED, Cause::AccessDenied},
    {ERROR_FILE_EXISTS, Cause::AccessDenied},
    {ERROR_ALREADY_EXISTS, Cause::AccessDenied},
    {ERROR_DIR_NOT_EMPTY, Cause::AccessDenied},
    {ERROR_DELETE_PENDING, Cause::AccessDenied},
    {ERROR_CANT_ACCESS_FILE, Cause::AccessDenied},
    {kElevationRequired, Cause::AccessDenied},
    {kVirusInfected, Cause::AccessDenied},
    {ERROR_UNABLE_TO_REMOVE_REPLACED, Cause::AccessDenied},
    {ERROR_UNABLE_TO_MOVE_REPLACEMENT, Cause::AccessDenied},
    {ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, Cause::AccessDenied},
    {ERROR_INVALID_HANDLE, Cause::InvalidFile},
    {ERROR_NOT_SUPPORTED, Cause::InvalidFile},
    {ERROR_BAD_FILE_TYPE, Cause::InvalidFile},
    {ERROR_CURRENT_DIRECTORY, Cause::RemoveCurrentDir},
    {ERROR_CANNOT_MAKE, Cause::DirectoryFull},
    {ERROR_SEEK, Cause::BadSeek},
    {ERROR_NEGATIVE_SEEK, Cause::BadSeek},
    {ERROR_SEEK_ON_DEVICE, Cause::BadSeek},
    {ERROR_NOT_READY, Cause::HardIO},
    {ERROR_BAD_UNIT, Cause::HardIO},
    {ERROR_CRC, Cause::HardIO},
    {ERROR_SECTOR_NOT_FOUND, Cause::HardIO},
    {ERROR_WRITE_FAULT, Cause::HardIO},
    {ERROR_READ_FAULT, Cause::HardIO},
    {ERROR_GEN_FAILURE, Cause::HardIO},
    {ERROR_WRONG_DISK, Cause::HardIO},
    {ERROR_UNEXP_NET_ERR, Cause::HardIO},
    {ERROR_NETNAME_DELETED, Cause::HardIO},
    {ERROR_IO_DEVICE, Cause::HardIO},
    {ERROR_DEVICE_NOT_CONNECTED, Cause::HardIO},
    {ERROR_SHARING_VIOLATION, Cause::SharingViolation},
    {ERROR_BUSY, Cause::SharingViolation},
    {ERROR_USER_MAPPED_FILE, Cause::SharingViolation},
    {ERROR_LOCK_VIOLATION, Cause::LockViolation},
    {ERROR_SHARING_BUFFER_EXCEEDED, Cause::LockViolation},
    {ERROR_DRIVE_LOCKED, Cause::LockViolation},
    {ERROR_DISK_FULL, Cause::DiskFull},
    {ERROR_HANDLE_DISK_FULL, Cause::DiskFull},
    {kQuotaExceeded, Cause::DiskFull},
    {ERROR_FILE_TOO_LARGE, Cause::DiskFull},
    {ERROR_HANDLE_EOF, Cause::EndOfFile},
};

// Open for nothing but its attributes, which no other program's sharing refuses.
Handle OpenForAttributes(const std::wstring& path) {
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a directory, so folders get an
    // identity too. Links are followed, so a symbolic link gives its target's identity.
    return Handle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

} // namespace

namespace internal {

// The code is kept beside its cause, so one that the table lacks still reaches the caller with its
// number, under Cause::Generic.
Failure FailureOf(DWORD code) {
    return {CauseOfSystemError(static_cast<int>(code)), static_cast<int>(code), {}, {}};
}

// Has to come straight after the call that failed: any system call in between may change the
// thread's last error.
Failure LastFailure() {
    return FailureOf(GetLastError());
}

Failure InvalidFileFailure() {
    return {Cause::InvalidFile, 0, {}, {}};
}

// The volume's serial number goes with the file index because an index is unique only within its
// volume.
Identity IdentityOfInformation(const BY_HANDLE_FILE_INFORMATION& info) {
    // FILETIME counts 100 ns since 1601.
    const std::uint64_t ticks = std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32 |
                                info.ftLastWriteTime.dwLowDateTime;
    // The seconds still count from 1601, not 1970, and the rest becomes nanoseconds: 10'000'005
    // ticks give 1 s and 500 ns. A size with high half 1 and low half 0 is 4294967296.
    return {info.dwVolumeSerialNumber,
            std::uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow,
            std::uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow,
            static_cast<std::int64_t>(ticks / 10'000'000),
            static_cast<std::int64_t>(ticks % 10'000'000 * 100)};
}

std::variant<std::wstring, Failure> SystemPathOf(const std::string& path) {
    if (path.empty())
        return FailureOf(ERROR_FILE_NOT_FOUND);
    // SystemPath's nullopt is explained by the last error, so that is read at once.
    std::optional<std::wstring> system = win32::SystemPath(path);
    if (!system)
        return LastFailure();
    return std::move(*system);
}

} // namespace internal

// A code without a row, 0 among them, gives Cause::Generic.
Cause CauseOfSystemError(int code) {
    for (const SystemCause& c : kCauses)
        if (static_cast<int>(c.code) == code)
            return c.cause;
    return Cause::Generic;
}

// Keeps no handle, so the answer tells only of the moment of the call. Any failure gives nullopt,
// with its cause dropped.
std::optional<Identity> IdentityOf(const std::string& path) {
    const auto system = internal::SystemPathOf(path);
    if (!std::holds_alternative<std::wstring>(system))
        return std::nullopt;
    const Handle file = OpenForAttributes(std::get<std::wstring>(system));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || !GetFileInformationByHandle(file.Get(), &info))
        return std::nullopt;
    return internal::IdentityOfInformation(info);
}

// ---- Reading

std::variant<Reader, Failure> Reader::Open(const std::string& path) {
    auto system = internal::SystemPathOf(path);
    if (auto* failure = std::get_if<Failure>(&system))
        return *failure;
    const std::wstring& name = std::get<std::wstring>(system);
    // Looked at before it is opened, so that no device is opened at all.
    if (win32::IsDeviceName(name))
        return internal::InvalidFileFailure();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    // CreateFileW without FILE_FLAG_BACKUP_SEMANTICS would refuse a directory with
    // ERROR_ACCESS_DENIED; caught here, it is Cause::InvalidFile instead.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return internal::InvalidFileFailure();
    // Others may read it too, but nobody writes it meanwhile.
    Handle file(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file)
        return LastFailure();
    BY_HANDLE_FILE_INFORMATION info{};
    // A name that passed the checks above may still lead to something other than a disk file, such
    // as a pipe, which has no size to rely on.
    if (GetFileType(file.Get()) != FILE_TYPE_DISK)
        return internal::InvalidFileFailure();
    if (!GetFileInformationByHandle(file.Get(), &info))
        return LastFailure();
    const Identity identity = internal::IdentityOfInformation(info);
    // Release passes the handle to the Reader, which has to close it from now on. The length is
    // the size at opening.
    return Reader(reinterpret_cast<std::intptr_t>(file.Release()), identity.size, identity);
}

// -1 marks a Reader without a handle. The source is left so, or both destructors would close the
// same handle.
Reader::Reader(Reader&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_length(other.m_length), m_identity(other.m_identity) {}

Reader& Reader::operator=(Reader&& other) noexcept {
    if (this != &other) {
        // The handle held so far is closed first, or it would leak; a failure of that is dropped.
        // Without the self-check, Close would end the very handle to be moved.
        Close();
        m_fd = std::exchange(other.m_fd, -1);
        m_length = other.m_length;
        m_identity = other.m_identity;
    }
    return *this;
}

Reader::~Reader() {
    Close();
}

// Goes on until out holds size bytes or the file ends, so a count below size means the end was
// reached. A failure does not tell how many bytes were read before it.
std::variant<std::size_t, Failure> Reader::Read(char* out, std::size_t size) {
    const auto handle = reinterpret_cast<HANDLE>(m_fd);
    std::size_t done = 0;
    while (done < size) {
        DWORD n = 0;
        // ReadFile takes a 32-bit count, so a large request goes in pieces of at most 1 MiB:
        // 2'500'000 bytes are read as 1'048'576, 1'048'576 and 402'848.
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size - done, 1 << 20));
        if (!ReadFile(handle, out + done, piece, &n, nullptr))
            return LastFailure();
        // On a synchronous handle, success with no bytes is the end of the file.
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

std::optional<Failure> Reader::Close() {
    if (m_fd == -1)
        return std::nullopt;
    // m_fd is -1 before the result is known, so a failed close is not tried again, and a second
    // Close returns nullopt.
    if (!CloseHandle(reinterpret_cast<HANDLE>(std::exchange(m_fd, -1))))
        return LastFailure();
    return std::nullopt;
}

// ---- Names

bool SameFile(const std::string& a, const std::string& b) {
    const auto ia = IdentityOf(a);
    const auto ib = IdentityOf(b);
    // With two identities the spelling no longer matters, so two different paths may be the same
    // file.
    if (ia && ib)
        return ia->IsSameFile(*ib);
    // Only one has an identity, so the two count as different however alike their names are.
    if (ia || ib)
        return false;
    const std::optional<std::wstring> wa = win32::Wide(a), wb = win32::Wide(b);
    if (!wa || !wb)
        return a == b;
    // Made full first, so that with C:\work as the working folder "memo.txt" equals
    // "C:\work\memo.txt". TRUE ignores case, and an ordinal comparison does not depend on the
    // user's locale.
    const auto fa = win32::FullPathOf(*wa), fb = win32::FullPathOf(*wb);
    return fa && fb &&
           CompareStringOrdinal(fa->c_str(), static_cast<int>(fa->size()), fb->c_str(),
                                static_cast<int>(fb->size()), TRUE) == CSTR_EQUAL;
}

// Nothing is written or created: the file is opened for writing with OPEN_EXISTING and closed
// again, so its contents stay. A path where no file exists yet gives false.
bool IsWritableFile(const std::string& path) {
    const auto system = internal::SystemPathOf(path);
    if (!std::holds_alternative<std::wstring>(system))
        return false;
    const std::wstring& name = std::get<std::wstring>(system);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (win32::IsDeviceName(name) || attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        return false;
    // The access list decides; a program that holds it open only makes this save wait.
    const Handle file(CreateFileW(name.c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    if (!file)
        return GetLastError() == ERROR_SHARING_VIOLATION;
    return GetFileType(file.Get()) == FILE_TYPE_DISK;
}

// The result points into path's characters and lives no longer than they do. A path ending in a
// separator gives an empty name.
std::string_view FileNameOf(std::string_view path) {
    // A byte search is enough: in UTF-8 each byte of a multi-byte character is 0x80 or above, so
    // none can look like a separator.
    const auto separator = path.find_last_of("\\/");
    if (separator != std::string_view::npos)
        return path.substr(separator + 1);
    // "C:memo.txt", relative to the drive's own working folder.
    if (path.size() >= 2 && path[1] == ':')
        return path.substr(2);
    return path;
}

// Has no failure to report: a path that is empty, is not valid UTF-8 or cannot be made full comes
// back as given.
std::string FullPath(std::string_view path) {
    const std::optional<std::wstring> wide = win32::Wide(path);
    if (!wide || wide->empty())
        return std::string(path);
    const std::optional<std::wstring> full = win32::FullPathOf(*wide);
    return full ? win32::Utf8(*full) : std::string(path);
}

} // namespace textfile
