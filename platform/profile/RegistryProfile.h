#pragma once
// The application object's profile operations on Windows, in the per-user registry itself:
// values under HKEY_CURRENT_USER\software\<registry key>\<application name>\<section>, with the
// same operations and rules as AppProfile, its counterpart over a hive file.
//
// Every call walks the whole path again. "software" is only opened: without it nothing can be
// reached (reads give the default, writes fail). The levels below it are created where missing,
// by reads too, and every key is closed after use. Before SetRegistryKey the operations give
// defaults and write nothing.
//
// Names and texts are code page 932 bytes, whatever code page the system runs with: the values
// are written and read through the registry's UTF-16 functions, converted as the multibyte
// functions convert on a Japanese system (cp932::DecodeAnsi, cp932::EncodeAnsi). So a text value
// reads as its bytes in code page 932, and counts by them where an integer is read from it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/text/CString.h"

class RegistryProfile {
public:
    explicit RegistryProfile(std::string_view appName = {});
    // HKEY_CURRENT_USER\<root> in place of HKEY_CURRENT_USER itself, for tests; the key must
    // exist.
    RegistryProfile(std::string_view appName, std::u16string root);

    // The operations of AppProfile, with its rules: see there.
    void SetAppName(std::string_view name) { m_appName = name; }
    void SetRegistryKey(std::string_view key) { m_registryKey = key; }
    std::int32_t GetProfileInt(std::string_view section, std::string_view entry,
                               std::int32_t nDefault);
    CString GetProfileString(std::string_view section, std::string_view entry,
                             std::string_view defaultText);
    bool WriteProfileInt(std::string_view section, std::string_view entry, std::int32_t value);
    bool WriteProfileString(std::string_view section, std::string_view entry,
                            std::string_view text);
    // True when the value is gone, also when there was none.
    bool DeleteProfileValue(std::string_view section, std::string_view entry);
    // A value's name, and its text (REG_SZ) or none to delete it; each written as it comes (the
    // registry has no change of several values at once). True when every one was.
    struct Entry {
        std::string name;
        std::optional<std::string> text;
    };
    bool WriteProfileStrings(std::string_view section, std::span<const Entry> entries);
    bool Unregister();
    // Every write is in the registry at once: nothing is left to write at the end of a run.
    bool Flush() { return true; }

private:
    std::string m_appName;
    std::string m_registryKey;
    std::u16string m_root;
};
