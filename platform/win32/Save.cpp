// Saving a document's file on the Win32 API: a new file in the same folder, written exclusively
// and flushed, given the old one's access list and attributes, that takes its place with
// ReplaceFileW (a new file's with MoveFileExW); where a new file cannot be that or cannot take
// the name, the old file written in place with its old bytes kept until done. And files written
// in pieces (a replacement, a scratch file) for what the program draws.

#include "platform/file/TextFile.h"

#include <windows.h>

#include <aclapi.h>

#include <charconv>
#include <string>
#include <string_view>
#include <utility>

#include "platform/win32/FileSystem.h"
#include "platform/win32/TextFileInternal.h"
#include "platform/win32/Utf16.h"

namespace textfile {

namespace {

using internal::FailureOf;
using internal::IdentityOfInformation;
using internal::LastFailure;
using win32::Handle;

// ---- Temporary names: ".<name>.<process id>.<attempt>.tmp", hidden, beside the file

// Room for ".<process id>.<attempt>.tmp" after the name, in a name's 255 units.
constexpr std::size_t kLongestName = 255;
constexpr std::size_t kSuffixRoom = 1 + 10 + 1 + 3 + 4;
constexpr int kAttempts = 1000;
constexpr std::wstring_view kTemporaryEnd = L".tmp";

// What every temporary name of the file begins with: the same for every writer, so that one
// writer finds what another left.
std::wstring TemporaryPrefix(std::wstring_view name) {
    const std::size_t room = kLongestName - kSuffixRoom - 1;
    if (name.size() > room) {
        std::size_t cut = room;
        // Not between the halves of a surrogate pair.
        if (cut > 0 && name[cut] >= 0xDC00 && name[cut] <= 0xDFFF)
            --cut;
        name = name.substr(0, cut);
    }
    std::wstring prefix = L".";
    prefix.append(name);
    prefix += L'.';
    return prefix;
}

std::wstring TemporaryName(const std::wstring& prefix, int attempt) {
    return prefix + std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(attempt) +
           std::wstring(kTemporaryEnd);
}

// The writer's process id in a temporary name of the file, or 0 when the name is none.
DWORD WriterOf(std::wstring_view entry, const std::wstring& prefix) {
    if (!entry.starts_with(prefix) || !entry.ends_with(kTemporaryEnd))
        return 0;
    const std::string rest = win32::Utf8(
        entry.substr(prefix.size(), entry.size() - prefix.size() - kTemporaryEnd.size()));
    const char* const end = rest.data() + rest.size();
    DWORD pid = 0;
    int attempt = 0;
    const auto [dot, error] = std::from_chars(rest.data(), end, pid);
    if (error != std::errc() || pid == 0 || dot == end || *dot != '.')
        return 0;
    const auto [tail, bad] = std::from_chars(dot + 1, end, attempt);
    return bad == std::errc() && tail == end && tail != dot + 1 ? pid : 0;
}

bool IsRunning(DWORD pid) {
    const Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process)
        return GetLastError() != ERROR_INVALID_PARAMETER; // no such process
    DWORD status = 0;
    return !GetExitCodeProcess(process.Get(), &status) || status == STILL_ACTIVE;
}

// Removes what writers of this file that died mid-save left behind.
void RemoveLeftovers(const std::wstring& folder, const std::wstring& prefix) {
    WIN32_FIND_DATAW entry{};
    const HANDLE found = FindFirstFileExW((folder + prefix + L"*").c_str(), FindExInfoBasic, &entry,
                                          FindExSearchNameMatch, nullptr, 0);
    if (found == INVALID_HANDLE_VALUE)
        return;
    do {
        const DWORD writer = WriterOf(entry.cFileName, prefix);
        if (writer == 0 || writer == GetCurrentProcessId() || IsRunning(writer) ||
            (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            continue;
        DeleteFileW((folder + entry.cFileName).c_str());
    } while (FindNextFileW(found, &entry));
    FindClose(found);
}

// ---- The file at the path

// The file a save or a replacement is about: where it is, and the old one open exclusively.
struct Target {
    std::wstring path;   // the file's own, links followed
    std::wstring folder; // with its separator
    std::wstring name;
    Handle old; // none for a new file
    BY_HANDLE_FILE_INFORMATION info{};
};

// The file's own path, where the given one leads through links.
std::wstring FinalPath(HANDLE file, const std::wstring& given) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0)
            return given;
        const bool fitted = n < path.size();
        path.resize(n);
        if (fitted)
            return path;
    }
}

std::variant<Target, Failure> OpenTarget(const std::string& utf8) {
    auto system = internal::SystemPathOf(utf8);
    if (auto* failure = std::get_if<Failure>(&system))
        return *failure;
    Target target;
    target.path = std::move(std::get<std::wstring>(system));
    if (win32::IsDeviceName(target.path))
        return internal::InvalidFileFailure();
    const DWORD attributes = GetFileAttributesW(target.path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES && GetLastError() != ERROR_FILE_NOT_FOUND)
        return LastFailure();
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return internal::InvalidFileFailure();
        // Windows refuses to write it even to its owner; so does the save.
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return FailureOf(ERROR_ACCESS_DENIED);
        // Exclusive: nobody reads or writes it while it is saved.
        target.old.Reset(CreateFileW(target.path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
        if (!target.old && GetLastError() != ERROR_FILE_NOT_FOUND)
            return LastFailure();
    }
    if (target.old) {
        if (GetFileType(target.old.Get()) != FILE_TYPE_DISK)
            return internal::InvalidFileFailure();
        if (!GetFileInformationByHandle(target.old.Get(), &target.info))
            return LastFailure();
        target.path = FinalPath(target.old.Get(), target.path);
    }
    target.folder = win32::FolderOf(target.path);
    target.name = win32::NameOf(target.path);
    if (target.name.empty())
        return FailureOf(ERROR_INVALID_NAME);
    return target;
}

// ---- A new file in the folder

// The new file cannot be what the old one was, or cannot be made or take the name there;
// writing the old file in place can.
struct InPlaceNeeded {};

// A folder that takes no new file, or a name that cannot be replaced, for this user.
bool RefusedHere(DWORD code) {
    return code == ERROR_ACCESS_DENIED || code == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

struct NewFile {
    Handle file;
    std::wstring path;

    // Gone, by the handle while there is one.
    void Discard() {
        if (file) {
            FILE_DISPOSITION_INFO disposition{TRUE};
            if (SetFileInformationByHandle(file.Get(), FileDispositionInfo, &disposition,
                                           sizeof disposition)) {
                file.Reset();
                path.clear();
                return;
            }
            file.Reset();
        }
        if (!path.empty())
            DeleteFileW(path.c_str());
        path.clear();
    }
};

// A new hidden file beside the target, for this writer alone; for a file that exists, readable by
// the user alone until it has the old one's access list.
std::optional<DWORD> CreateNewFile(const Target& target, NewFile& out) {
    const std::wstring prefix = TemporaryPrefix(target.name);
    RemoveLeftovers(target.folder, prefix);
    const win32::SecurityDescriptor alone = target.old ? win32::UsersAloneSecurity() : nullptr;
    SECURITY_ATTRIBUTES security{sizeof security, alone.get(), FALSE};
    for (int attempt = 0;; ++attempt) {
        std::wstring path = target.folder + TemporaryName(prefix, attempt);
        out.file.Reset(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE | WRITE_DAC,
                                   0, alone ? &security : nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_HIDDEN, nullptr));
        if (out.file) {
            out.path = std::move(path);
            return std::nullopt;
        }
        const DWORD code = GetLastError();
        if ((code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) || attempt + 1 == kAttempts)
            return code;
    }
}

// The old file's access list and attributes on the new one: false when the access list cannot
// be given (a file system without one has none to give).
bool GiveWhatTheOldWas(const Target& target, HANDLE file) {
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD read = GetSecurityInfo(target.old.Get(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                       nullptr, nullptr, &list, nullptr, &descriptor);
    const win32::SecurityDescriptor freeing(descriptor);
    if (read != ERROR_SUCCESS && read != ERROR_NOT_SUPPORTED)
        return false;
    if (read == ERROR_SUCCESS && list) {
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        GetSecurityDescriptorControl(descriptor, &control, &revision);
        const SECURITY_INFORMATION what =
            DACL_SECURITY_INFORMATION |
            ((control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION
                                           : UNPROTECTED_DACL_SECURITY_INFORMATION);
        const DWORD set =
            SetSecurityInfo(file, SE_FILE_OBJECT, what, nullptr, nullptr, list, nullptr);
        if (set != ERROR_SUCCESS && set != ERROR_NOT_SUPPORTED)
            return false;
    }
    return true;
}

// The attributes a saved file has: the old one's that a program may set, and "to be archived",
// as any written file.
bool SetAttributes(HANDLE file, DWORD old) {
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_TEMPORARY;
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = (old & kKept) | FILE_ATTRIBUTE_ARCHIVE;
    return SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic);
}

// Puts the complete, closed new file in the target's place: ReplaceFileW over a file (which
// keeps on Windows what Wine leaves to us: its access list, attributes, creation time, streams),
// MoveFileExW for a new one. On failure the old file is as it was, except in ReplaceFileW's one
// case where the old one is gone and the new one could not take its name: then it is moved
// there, and stays under its temporary name, holding the text, should that fail too.
std::optional<DWORD> TakeThePlace(NewFile& file, const Target& target, bool replacing) {
    constexpr DWORD kMove = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    if (replacing
            ? ReplaceFileW(target.path.c_str(), file.path.c_str(), nullptr, 0, nullptr, nullptr)
            : MoveFileExW(file.path.c_str(), target.path.c_str(), kMove)) {
        file.path.clear();
        return std::nullopt;
    }
    const DWORD code = GetLastError();
    if (replacing && code == ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
        if (MoveFileExW(file.path.c_str(), target.path.c_str(), kMove))
            file.path.clear();
        return file.path.empty() ? std::nullopt : std::optional(code);
    }
    file.Discard();
    return code;
}

// The identity of the file now at the target's path, where it is the one put there; else (the
// file was moved on at once) the one it had.
Identity IdentityAfter(const Target& target, const Identity& written) {
    const auto now = IdentityOf(win32::Utf8(target.path));
    return now && now->IsSameFile(written) ? *now : written;
}

using NewFileResult = std::variant<Identity, Failure, InPlaceNeeded>;

NewFileResult WriteNewFile(Target& target, std::string_view bytes, const SaveOptions& options) {
    const bool replacing = bool(target.old);
    NewFile file;
    if (const auto code = CreateNewFile(target, file)) {
        if (replacing && RefusedHere(*code))
            return InPlaceNeeded{};
        return FailureOf(*code);
    }
    if (replacing && !GiveWhatTheOldWas(target, file.file.Get())) {
        file.Discard();
        return InPlaceNeeded{};
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!win32::WriteAll(file.file.Get(), bytes) ||
        !SetAttributes(file.file.Get(), replacing ? target.info.dwFileAttributes : 0) ||
        !FlushFileBuffers(file.file.Get()) || !GetFileInformationByHandle(file.file.Get(), &info)) {
        const Failure failure = LastFailure();
        file.Discard();
        return failure;
    }
    if (!file.file.Close()) {
        const Failure failure = LastFailure();
        file.Discard();
        return failure;
    }
    if (options.beforeReplace)
        options.beforeReplace();
    // The name can be replaced only once nobody holds the old file open, this save included.
    target.old.Reset();
    if (const auto code = TakeThePlace(file, target, replacing)) {
        if (replacing && RefusedHere(*code))
            return InPlaceNeeded{};
        Failure failure = FailureOf(*code);
        if (!file.path.empty())
            failure.where = win32::Utf8(file.path);
        return failure;
    }
    return IdentityAfter(target, IdentityOfInformation(info));
}

// ---- The old file written in place

bool Rewind(HANDLE file) {
    return SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_BEGIN);
}

// The file's bytes made exactly bytes, and flushed.
bool Overwrite(HANDLE file, std::string_view bytes) {
    return Rewind(file) && win32::WriteAll(file, bytes) && SetEndOfFile(file) &&
           FlushFileBuffers(file);
}

std::optional<Failure> ReadAll(HANDLE file, std::uint64_t size, std::string& out) try {
    out.resize(size);
    if (!Rewind(file))
        return LastFailure();
    std::size_t have = 0;
    while (have < out.size()) {
        DWORD n = 0;
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(out.size() - have, 1 << 20));
        if (!ReadFile(file, out.data() + have, piece, &n, nullptr))
            return LastFailure();
        if (n == 0)
            break;
        have += n;
    }
    out.resize(have);
    return std::nullopt;
} catch (const std::bad_alloc&) {
    return FailureOf(ERROR_NOT_ENOUGH_MEMORY);
}

SaveResult WriteInPlace(Target& target, std::string_view bytes, const SaveOptions& options) {
    if (!target.old) {
        // Given up for the new file's replace: still the file it was?
        const auto before = IdentityOfInformation(target.info);
        target.old.Reset(CreateFileW(target.path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
        if (!target.old || !GetFileInformationByHandle(target.old.Get(), &target.info))
            return LastFailure();
        if (options.expected && !IdentityOfInformation(target.info).IsSameFile(before))
            return Changed{};
    }
    const HANDLE file = target.old.Get();
    std::string oldBytes;
    if (auto failure = ReadAll(file, IdentityOfInformation(target.info).size, oldBytes))
        return *failure;
    std::string copy;
    if (options.keepCopy) {
        auto kept = options.keepCopy(oldBytes);
        if (auto* failure = std::get_if<Failure>(&kept))
            return *failure;
        copy = std::get<std::string>(std::move(kept));
    }
    const auto dropCopy = [&] {
        if (const auto wide = win32::Wide(copy); wide && !copy.empty())
            DeleteFileW(wide->c_str());
    };
    if (options.beforeReplace)
        options.beforeReplace();
    if (!Overwrite(file, bytes)) {
        Failure failure = LastFailure();
        if (Overwrite(file, oldBytes))
            dropCopy();
        else
            failure.keptCopy = copy;
        return failure;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    GetFileInformationByHandle(file, &info);
    if (!target.old.Close()) {
        // What the file holds now is not known: the copy stays.
        Failure failure = LastFailure();
        failure.keptCopy = copy;
        return failure;
    }
    dropCopy();
    return IdentityOfInformation(info);
}

} // namespace

SaveResult Save(const std::string& path, std::string_view bytes, const SaveOptions& options) {
    auto opened = OpenTarget(path);
    if (auto* failure = std::get_if<Failure>(&opened))
        return *failure;
    Target& target = std::get<Target>(opened);
    if (target.old && options.expected && IdentityOfInformation(target.info) != *options.expected)
        return Changed{};
    // A new file would leave the other links with the old text.
    if (!target.old || target.info.nNumberOfLinks <= 1) {
        NewFileResult written = WriteNewFile(target, bytes, options);
        if (auto* identity = std::get_if<Identity>(&written))
            return *identity;
        if (auto* failure = std::get_if<Failure>(&written))
            return *failure;
    }
    return WriteInPlace(target, bytes, options);
}

// ---- A file written in pieces

struct Replacement::State {
    Target target;
    NewFile file;
    std::optional<Failure> failure;

    ~State() { file.Discard(); }
    // The new file is given up at the first failure, and so is the room it took.
    std::optional<Failure> Fail(Failure f) {
        if (!failure)
            failure = std::move(f);
        file.Discard();
        return failure;
    }
};

Replacement::Replacement(std::unique_ptr<State> state) : m_state(std::move(state)) {}
Replacement::Replacement(Replacement&& other) noexcept = default;
Replacement& Replacement::operator=(Replacement&& other) noexcept = default;
Replacement::~Replacement() = default;

std::variant<Replacement, Failure> Replacement::Begin(const std::string& path) {
    auto opened = OpenTarget(path);
    if (auto* failure = std::get_if<Failure>(&opened))
        return *failure;
    auto state = std::make_unique<State>();
    state->target = std::move(std::get<Target>(opened));
    if (const auto code = CreateNewFile(state->target, state->file))
        return FailureOf(*code);
    return Replacement(std::move(state));
}

std::optional<Failure> Replacement::Write(std::string_view bytes) {
    State& s = *m_state;
    if (s.failure)
        return s.failure;
    if (!s.file.file)
        return s.Fail(FailureOf(ERROR_INVALID_HANDLE)); // committed already
    if (!win32::WriteAll(s.file.file.Get(), bytes))
        return s.Fail(LastFailure());
    return std::nullopt;
}

std::optional<Failure> Replacement::Commit() {
    State& s = *m_state;
    if (s.failure)
        return s.failure;
    if (!s.file.file)
        return s.Fail(FailureOf(ERROR_INVALID_HANDLE));
    const bool replacing = bool(s.target.old);
    // What the old file was, as far as the new one can be it: a copy the program wrote, not the
    // user's document, so what cannot be kept does not stop it.
    if (replacing)
        GiveWhatTheOldWas(s.target, s.file.file.Get());
    if (!SetAttributes(s.file.file.Get(), replacing ? s.target.info.dwFileAttributes : 0) ||
        !FlushFileBuffers(s.file.file.Get()) || !s.file.file.Close())
        return s.Fail(LastFailure());
    s.target.old.Reset();
    if (const auto code = TakeThePlace(s.file, s.target, replacing))
        return s.Fail(FailureOf(*code));
    return std::nullopt;
}

// ---- Scratch files

std::variant<ScratchFile, Failure> ScratchFile::Create(const std::string& folder) {
    auto system = internal::SystemPathOf(folder);
    if (auto* failure = std::get_if<Failure>(&system))
        return *failure;
    std::wstring& path = std::get<std::wstring>(system);
    if (!path.ends_with(L'\\'))
        path += L'\\';
    const win32::SecurityDescriptor alone = win32::UsersAloneSecurity();
    SECURITY_ATTRIBUTES security{sizeof security, alone.get(), FALSE};
    // Gone when closed, by the system, however the program ends.
    for (int attempt = 0;; ++attempt) {
        const std::wstring name = path + L".ranvel-scratch." +
                                  std::to_wstring(GetCurrentProcessId()) + L"." +
                                  std::to_wstring(attempt);
        Handle file(CreateFileW(
            name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, alone ? &security : nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (file)
            return ScratchFile(reinterpret_cast<std::intptr_t>(file.Release()));
        const DWORD code = GetLastError();
        if ((code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) || attempt + 1 == kAttempts)
            return FailureOf(code);
    }
}

ScratchFile::ScratchFile(ScratchFile&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

ScratchFile& ScratchFile::operator=(ScratchFile&& other) noexcept {
    if (this != &other) {
        if (m_fd != -1)
            CloseHandle(reinterpret_cast<HANDLE>(m_fd));
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

ScratchFile::~ScratchFile() {
    if (m_fd != -1)
        CloseHandle(reinterpret_cast<HANDLE>(m_fd));
}

std::optional<Failure> ScratchFile::Write(std::string_view bytes) {
    const auto file = reinterpret_cast<HANDLE>(m_fd);
    if (!SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_END) ||
        !win32::WriteAll(file, bytes))
        return LastFailure();
    return std::nullopt;
}

std::optional<Failure> ScratchFile::ReadBack(const std::function<bool(std::string_view)>& piece) {
    const auto file = reinterpret_cast<HANDLE>(m_fd);
    if (!Rewind(file))
        return LastFailure();
    std::string buffer(65536, '\0');
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr))
            return LastFailure();
        if (n == 0 || !piece(std::string_view(buffer.data(), n)))
            return std::nullopt;
    }
}

} // namespace textfile
