#pragma once
// The per-user registry through the system's UTF-16 functions, in plain types: no header of the
// system shows here, so the layer's code can use it (see ARCHITECTURE.md, Windows names).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace win32::registry {

// Value types as the registry numbers them.
inline constexpr std::uint32_t kString = 1;       // REG_SZ
inline constexpr std::uint32_t kExpandString = 2; // REG_EXPAND_SZ
inline constexpr std::uint32_t kBinary = 3;       // REG_BINARY
inline constexpr std::uint32_t kDword = 4;        // REG_DWORD
inline constexpr std::uint32_t kMultiString = 7;  // REG_MULTI_SZ

struct Data {
    std::uint32_t type = 0;
    std::string bytes; // as stored: UTF-16LE for the string types
};

// An open key, with read and write access; closed when the object goes. A key that could not be
// opened is empty, and so is every key reached from it.
class Key {
public:
    Key() = default;
    Key(Key&& other) noexcept;
    Key& operator=(Key&& other) noexcept;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key();

    // HKEY_CURRENT_USER.
    static Key CurrentUser();

    explicit operator bool() const { return m_handle != nullptr; }

    // A path of subkeys separated by backslashes: opened only, or created where missing
    // (non-volatile, without a class).
    Key Open(std::u16string_view path) const;
    Key Create(std::u16string_view path) const;

    // nullopt when the value is missing or cannot be read.
    std::optional<Data> Query(std::u16string_view name) const;
    bool Set(std::u16string_view name, std::uint32_t type, std::string_view bytes) const;
    // True when the value is gone, also when there was none.
    bool DeleteValue(std::u16string_view name) const;

    // True when the key holds neither subkeys nor values.
    bool IsEmpty() const;
    // The subkey at the path with everything below it; true when it is gone, also when there was
    // none.
    bool DeleteTree(std::u16string_view path) const;
    // The last key of the path, which must hold no subkeys.
    bool DeleteKey(std::u16string_view path) const;

private:
    Key(void* handle, bool owned) : m_handle(handle), m_owned(owned) {}
    void* m_handle = nullptr; // an HKEY
    bool m_owned = false;
};

} // namespace win32::registry
