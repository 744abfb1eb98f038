// The registry's UTF-16 functions behind Key. Keys are opened with read and write access
// (KEY_READ | KEY_WRITE), as the profile functions open them.

#include "platform/win32/Registry.h"

#include <utility>

#include <windows.h>

namespace win32::registry {

namespace {

// Terminated reinterprets char16_t text as wchar_t, which needs units of the same size.
static_assert(sizeof(wchar_t) == sizeof(char16_t));
constexpr REGSAM kAccess = KEY_READ | KEY_WRITE;

// The system's functions take zero-terminated names.
std::wstring Terminated(std::u16string_view text) {
    return std::wstring(reinterpret_cast<const wchar_t*>(text.data()), text.size());
}

HKEY Handle(void* handle) {
    return static_cast<HKEY>(handle);
}

// For a deletion, a value or key that was missing is as good as a removed one.
bool Gone(LSTATUS status) {
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

} // namespace

// The source's handle becomes null, so its destructor closes nothing and the key is closed only
// once.
Key::Key(Key&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_owned(other.m_owned) {}

Key& Key::operator=(Key&& other) noexcept {
    if (this != &other) {
        // Takes over this object's former handle and closes it at the end of the block, after the
        // new one is in place.
        Key old(std::move(*this));
        m_handle = std::exchange(other.m_handle, nullptr);
        m_owned = other.m_owned;
    }
    return *this;
}

Key::~Key() {
    if (m_handle && m_owned)
        RegCloseKey(Handle(m_handle));
}

Key Key::CurrentUser() {
    // A predefined handle, not one opened here, so the destructor must leave it alone.
    return Key(HKEY_CURRENT_USER, false);
}

Key Key::Open(std::u16string_view path) const {
    HKEY opened = nullptr;
    // An empty key yields another empty key, so a chain of calls needs only one test at its end.
    if (!m_handle || RegOpenKeyExW(Handle(m_handle), Terminated(path).c_str(), 0, kAccess,
                                   &opened) != ERROR_SUCCESS)
        return {};
    return Key(opened, true);
}

Key Key::Create(std::u16string_view path) const {
    HKEY created = nullptr;
    if (!m_handle || RegCreateKeyExW(Handle(m_handle), Terminated(path).c_str(), 0, nullptr,
                                     REG_OPTION_NON_VOLATILE, kAccess, nullptr, &created,
                                     nullptr) != ERROR_SUCCESS)
        return {};
    return Key(created, true);
}

std::optional<Data> Key::Query(std::u16string_view name) const {
    if (!m_handle)
        return std::nullopt;
    const std::wstring terminated = Terminated(name);
    Data data;
    DWORD size = 0;
    // Lets the loop start with a size of 0. For a 10-byte value the first call reports
    // ERROR_MORE_DATA and sets size to 10, and the second reads it; an empty value succeeds at
    // once.
    LSTATUS status = ERROR_MORE_DATA;
    // The value may grow between asking its size and reading it.
    while (status == ERROR_MORE_DATA) {
        data.bytes.resize(size);
        DWORD type = 0;
        status = RegQueryValueExW(Handle(m_handle), terminated.c_str(), nullptr, &type,
                                  reinterpret_cast<BYTE*>(data.bytes.data()), &size);
        data.type = type;
    }
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    // The value may also have shrunk since its size was asked; size now holds the bytes really
    // read.
    data.bytes.resize(size);
    return data;
}

// The bytes are stored as given, so a string's terminating zero must already be among them.
bool Key::Set(std::u16string_view name, std::uint32_t type, std::string_view bytes) const {
    return m_handle && RegSetValueExW(Handle(m_handle), Terminated(name).c_str(), 0, type,
                                      reinterpret_cast<const BYTE*>(bytes.data()),
                                      static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
}

bool Key::DeleteValue(std::u16string_view name) const {
    return m_handle && Gone(RegDeleteValueW(Handle(m_handle), Terminated(name).c_str()));
}

bool Key::IsEmpty() const {
    DWORD subkeys = 0;
    DWORD values = 0;
    // False also comes from a key that is not open or could not be queried, so it does not prove
    // that the key holds something.
    return m_handle &&
           RegQueryInfoKeyW(Handle(m_handle), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                            &values, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
           subkeys == 0 && values == 0;
}

bool Key::DeleteTree(std::u16string_view path) const {
    // An empty path would empty this key itself.
    return m_handle && !path.empty() &&
           Gone(RegDeleteTreeW(Handle(m_handle), Terminated(path).c_str()));
}

bool Key::DeleteKey(std::u16string_view path) const {
    // Unlike in DeleteTree, a key that is missing counts as a failure here.
    return m_handle && RegDeleteKeyW(Handle(m_handle), Terminated(path).c_str()) == ERROR_SUCCESS;
}

} // namespace win32::registry
