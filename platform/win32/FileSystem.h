#pragma once
// The system's file calls as the file module and the recovery files make them, done the careful
// way once: handles closed on every path, paths of any length, security that keeps a file the
// user's alone. Only for sources of this folder: it brings <windows.h>.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <windows.h>

namespace win32 {

// Closes on every path out.
class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : m_handle(handle) {}
    Handle(Handle&& other) noexcept : m_handle(other.Release()) {}
    Handle& operator=(Handle&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    ~Handle() { Reset(); }
    HANDLE Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != INVALID_HANDLE_VALUE && m_handle; }
    void Reset(HANDLE handle = INVALID_HANDLE_VALUE);
    HANDLE Release() { return std::exchange(m_handle, INVALID_HANDLE_VALUE); }
    // Closes now and says whether the close succeeded.
    bool Close();

private:
    HANDLE m_handle;
};

// The full path as the system makes it (GetFullPathNameW, which takes "." and ".." by their
// text, as Windows does); nullopt with the last error set.
std::optional<std::wstring> FullPathOf(const std::wstring& path);

// The path as the wide functions take it: made full (GetFullPathNameW, which takes "." and ".."
// as Windows does, by their text), and given the "\\?\" form when it is longer than the old
// limit of MAX_PATH, which most functions still keep without it. nullopt, with the last error
// ERROR_INVALID_NAME, for a path that is no UTF-8.
std::optional<std::wstring> SystemPath(std::string_view utf8);

// A device by its name alone ("\\.\NUL", "\\.\COM1", "\\.\PhysicalDrive0"), as GetFullPathNameW
// gives names such as NUL and CON in any folder.
bool IsDeviceName(std::wstring_view full);

// The folder of a full path, with its separator; the name after it.
std::wstring FolderOf(const std::wstring& full);
std::wstring NameOf(const std::wstring& full);

// Writes all of bytes at the handle's position; false with the last error set.
bool WriteAll(HANDLE file, std::string_view bytes);

// A security descriptor that lets the user alone open what it is given to (and what a folder
// holds, made after it); null, with the last error set, when the user's identity is not known.
struct LocalFreeDeleter {
    void operator()(void* p) const { LocalFree(p); }
};
using SecurityDescriptor = std::unique_ptr<void, LocalFreeDeleter>;
SecurityDescriptor UsersAloneSecurity();

// Whether the file or folder is the user's own: its owner is the user or the owner the user's
// programs give what they make (the administrators, for an elevated program).
bool IsUsersOwn(HANDLE file);

} // namespace win32
