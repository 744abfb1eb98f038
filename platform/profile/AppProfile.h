#pragma once
// The application object's profile operations: values under
// HKCU\software\<registry key>\<application name>\<section>, read and written by the rules the
// application relies on.
//
// Every call walks the whole path again. "software" is only opened: without it nothing can be
// reached (reads give the default, writes fail). The levels below it are created where missing,
// by reads too, so a first read leaves the empty keys behind; a read with nothing missing writes
// nothing. Before SetRegistryKey the operations give defaults and write nothing.
//
// The file is read once, at the first read: later reads give what it held then, with this run's
// own writes (each of which reads the file afresh under its lock, so that two running copies
// keep each other's values). The keys a read creates are kept in memory and written with the
// next write, or by Flush at the end of the run: a start does not write the file at all.

#ifdef _WIN32
// On Windows the profile is the per-user registry itself, with the same operations and rules.
#include "platform/profile/RegistryProfile.h"

class AppProfile : public RegistryProfile {
public:
    // The program's folder names no file here: the registry is the store.
    explicit AppProfile(std::string_view appName = {}, std::string_view = {})
        : RegistryProfile(appName) {}
};
#else
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile/ProfileStore.h"
#include "platform/text/CString.h"

class AppProfile {
public:
    // The hive at the default place of the program's folder, looked up when SetRegistryKey is
    // called: the environment is read then, not when the application object is built.
    explicit AppProfile(std::string_view appName = {}, std::string_view programFolder = {});
    AppProfile(std::string_view appName, std::filesystem::path hiveFile);

    void SetAppName(std::string_view name) { m_appName = name; }
    void SetRegistryKey(std::string_view key);

    // 4 bytes whatever the type; more than 4 give the default, fewer the low bytes.
    std::int32_t GetProfileInt(std::string_view section, std::string_view entry,
                               std::int32_t nDefault);
    // Any type; the bytes up to the first zero, or all of them. An empty text stays empty.
    CString GetProfileString(std::string_view section, std::string_view entry,
                             std::string_view defaultText);
    // REG_DWORD, 4 bytes little-endian.
    bool WriteProfileInt(std::string_view section, std::string_view entry, std::int32_t value);
    // REG_SZ: the text and one zero byte.
    bool WriteProfileString(std::string_view section, std::string_view entry,
                            std::string_view text);
    bool DeleteProfileValue(std::string_view section, std::string_view entry);
    // A value's name, and its text (REG_SZ) or none to delete it.
    struct Entry {
        std::string name;
        std::optional<std::string> text;
    };
    // Writes and deletes the entries in one change of the store: another copy of the program
    // sees all of them or none.
    bool WriteProfileStrings(std::string_view section, std::span<const Entry> entries);

    // Deletes the application's key with everything below it, then the registry key when
    // nothing is left in it. True when the store could be reached and no application key is left.
    bool Unregister();

    // Writes the keys that reads created and no write has written yet; false when that failed.
    bool Flush();

    // nullptr before SetRegistryKey when the hive is at its default place, or without a home.
    profile::ProfileStore* Store() { return m_store ? &*m_store : nullptr; }

private:
    bool Pointed() const;
    // The hive as this run knows it; nullptr when the store cannot be reached.
    const profile::Hive* Known();
    // Creates the levels of the sections reads found missing; true when one was missing here.
    bool CreateMissing(profile::Hive& hive) const;
    // After a write that left the file holding `hive`.
    void Written(profile::Hive hive);
    const profile::Key* FindSection(const profile::Hive& hive, std::string_view section) const;
    // The section's key, made with its levels where missing (`created` says so).
    profile::Key* SectionKey(profile::Hive& hive, std::string_view section, bool& created) const;
    std::optional<profile::Value> ReadValue(std::string_view section, std::string_view entry);
    bool WriteValue(std::string_view section, std::string_view entry, std::uint32_t type,
                    std::string_view data);
    // Applies change to the section's key, made with its levels where missing, under the
    // store's lock; true when the key was reached and the store kept the result.
    bool ChangeSection(std::string_view section, const std::function<bool(profile::Key&)>& change);

    std::string m_appName;
    std::string m_programFolder;
    std::string m_registryKey;
    bool m_fixedFile = false;
    std::optional<profile::ProfileStore> m_store;
    std::optional<std::shared_ptr<const profile::Hive>> m_known;
    // Sections whose keys reads found missing, to be created by the next write.
    std::vector<std::string> m_missing;
};
#endif
