/*
 * Keeps an application's settings in a hive, below software, the registry key, the application
 * name and a section. Reads answer from the snapshot in m_known, while changes run as a callback
 * inside the store's Update and replace that snapshot through Written once the store reports
 * success. Sections that a read could not find wait in m_missing until a change or Flush creates
 * them. SetRegistryKey has to come first: Pointed turns the operations away until the path and the
 * store are set.
 */
#include "platform/profile/AppProfile.h"

#include <algorithm>
#include <array>

using profile::Hive;
using profile::Key;
using profile::Value;

namespace {

constexpr std::string_view kSoftware = "software";

// An empty path passes, because it splits into no names; an empty section therefore stands for the
// application's own key.
bool IsValidPath(std::string_view path) {
    return profile::SplitKeyPath(path).has_value();
}

// Deletes the last key of a path below `base`, with everything below it.
bool DeleteKeyAt(Key& base, std::string_view path) {
    auto names = profile::SplitKeyPath(path);
    if (!names || names->empty())
        return false;
    // The last name is a view into path, so the pointer difference is its offset: in "Maker\App"
    // it is 6, and the 5 characters before the backslash name the parent.
    std::string_view last = names->back();
    Key* parent = &base;
    if (names->size() > 1)
        parent = base.Open(path.substr(0, static_cast<std::size_t>(last.data() - path.data()) - 1));
    return parent && parent->DeleteSubkey(last);
}

} // namespace

AppProfile::AppProfile(std::string_view appName, std::string_view programFolder)
    : m_appName(appName), m_programFolder(programFolder) {}

AppProfile::AppProfile(std::string_view appName, std::filesystem::path hiveFile)
    : m_appName(appName), m_fixedFile(true), m_store(std::in_place, std::move(hiveFile)) {}

void AppProfile::SetRegistryKey(std::string_view key) {
    m_registryKey = key;
    m_known.reset();
    // These sections were found missing under the former key; if kept, they would be created under
    // the new one.
    m_missing.clear();
    if (m_fixedFile)
        return;
    if (auto file = m_programFolder.empty() ? std::nullopt
                                            : profile::ProfileStore::DefaultFile(m_programFolder))
        m_store.emplace(std::move(*file));
    else
        m_store.reset();
}

// The operations ask this before they dereference m_store, which stays empty when no default file
// could be named.
bool AppProfile::Pointed() const {
    return m_store && !m_registryKey.empty() && !m_appName.empty() && IsValidPath(m_registryKey) &&
           IsValidPath(m_appName);
}

const Key* AppProfile::FindSection(const Hive& hive, std::string_view section) const {
    const Key* key = hive.Root().FindSubkey(kSoftware);
    for (std::string_view path :
         std::array{std::string_view(m_registryKey), std::string_view(m_appName), section}) {
        if (!key)
            return nullptr;
        key = key->Open(path);
    }
    return key;
}

// The flag created is set here but not cleared, so one flag can gather the answers of several
// calls, as in CreateMissing.
Key* AppProfile::SectionKey(Hive& hive, std::string_view section, bool& created) const {
    Key* key = hive.Root().FindSubkey(kSoftware);
    for (std::string_view path :
         std::array{std::string_view(m_registryKey), std::string_view(m_appName), section}) {
        if (!key)
            return nullptr;
        Key* next = key->Open(path);
        if (!next) {
            next = key->Create(path);
            created = created || next != nullptr;
        }
        key = next;
    }
    return key;
}

const Hive* AppProfile::Known() {
    // The optional tells whether the store was asked, the pointer inside whether it gave a hive. A
    // failed read is thus remembered too, and not tried again until Written or SetRegistryKey
    // replaces it.
    if (!m_known)
        m_known = m_store->Read();
    return m_known->get();
}

// Leaves m_missing as it is: only Written clears it after a change, so the sections are tried
// again if the store fails to save.
bool AppProfile::CreateMissing(Hive& hive) const {
    bool created = false;
    for (const std::string& section : m_missing)
        SectionKey(hive, section, created);
    return created;
}

void AppProfile::Written(Hive hive) {
    m_missing.clear();
    m_known = std::make_shared<const Hive>(std::move(hive));
}

std::optional<Value> AppProfile::ReadValue(std::string_view section, std::string_view entry) {
    if (!Pointed() || !IsValidPath(section))
        return std::nullopt;
    const Hive* hive = Known();
    // Without "software" the section is not noted as missing, since SectionKey could not create it
    // later either.
    if (!hive || !hive->Root().FindSubkey(kSoftware))
        return std::nullopt;
    const Key* key = FindSection(*hive, section);
    if (!key) {
        // Some level is missing: it is created with the next write.
        if (std::none_of(m_missing.begin(), m_missing.end(),
                         [&](const std::string& s) { return profile::NamesEqual(s, section); }))
            m_missing.emplace_back(section);
        return std::nullopt;
    }
    const Value* value = key->FindValue(entry);
    // The value is copied out because the snapshot that holds it can be replaced by the next
    // write.
    return value ? std::optional<Value>(*value) : std::nullopt;
}

bool AppProfile::ChangeSection(std::string_view section,
                               const std::function<bool(profile::Key&)>& change) {
    if (!Pointed() || !IsValidPath(section))
        return false;
    bool reached = false;
    std::optional<Hive> result;
    bool written = m_store->Update([&](Hive& hive) {
        bool created = CreateMissing(hive);
        Key* key = SectionKey(hive, section, created);
        if (!key)
            return false;
        reached = true;
        // The change stands on the left so that it runs even when created is already true; the
        // other way round, the short circuit would skip it.
        const bool changed = change(*key) || created;
        // Copied even when nothing changed, so that the snapshot also takes up what other running
        // copies have written.
        result = hive;
        return changed;
    });
    if (written && !reached)
        m_store->ReportUnsaved("the profile holds no key \"software\", which the program never "
                               "makes");
    if (written && reached)
        Written(std::move(*result));
    return written && reached;
}

bool AppProfile::Flush() {
    // With nothing waiting there is nothing to lose, so this counts as success and the file is
    // left alone.
    if (m_missing.empty() || !Pointed())
        return true;
    std::optional<Hive> result;
    const bool written = m_store->Update([&](Hive& hive) {
        const bool created = CreateMissing(hive);
        result = hive;
        return created;
    });
    if (written)
        Written(std::move(*result));
    return written;
}

bool AppProfile::WriteValue(std::string_view section, std::string_view entry, std::uint32_t type,
                            std::string_view data) {
    return ChangeSection(section, [&](Key& key) {
        const Value* old = key.FindValue(entry);
        // An equal value of the same type reports no change, unless ChangeSection had to create
        // keys on the way.
        if (old && old->type == type && old->data == data)
            return false;
        key.SetValue(entry, type, data);
        return true;
    });
}

std::int32_t AppProfile::GetProfileInt(std::string_view section, std::string_view entry,
                                       std::int32_t nDefault) {
    auto value = ReadValue(section, entry);
    if (!value || value->data.size() > 4)
        return nDefault;
    // Bytes are joined lowest first, whatever the type: the text "12" with its zero byte gives
    // 0x3231, or 12849. Empty data gives 0, not the default.
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < value->data.size(); ++i)
        bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(value->data[i])) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

CString AppProfile::GetProfileString(std::string_view section, std::string_view entry,
                                     std::string_view defaultText) {
    auto value = ReadValue(section, entry);
    if (!value)
        return CString(defaultText);
    std::string text = std::move(value->data);
    // Data without a zero byte is returned whole.
    if (auto zero = text.find('\0'); zero != std::string::npos)
        text.resize(zero);
    return CString(std::move(text));
}

bool AppProfile::WriteProfileInt(std::string_view section, std::string_view entry,
                                 std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    std::string data;
    // For example, 300 is stored as the bytes 2C 01 00 00, and -2 as FE FF FF FF.
    for (int i = 0; i < 4; ++i)
        data += static_cast<char>(bits >> (8 * i) & 0xFF);
    return WriteValue(section, entry, profile::REG_DWORD, data);
}

bool AppProfile::WriteProfileString(std::string_view section, std::string_view entry,
                                    std::string_view text) {
    std::string data(text);
    data += '\0';
    return WriteValue(section, entry, profile::REG_SZ, data);
}

bool AppProfile::WriteProfileStrings(std::string_view section, std::span<const Entry> entries) {
    return ChangeSection(section, [&](Key& key) {
        bool changed = false;
        for (const Entry& entry : entries) {
            if (!entry.text) {
                // The deletion comes first in the expression so that an earlier change cannot
                // short-circuit it.
                changed = key.DeleteValue(entry.name) || changed;
                continue;
            }
            std::string data = *entry.text;
            data += '\0';
            const Value* old = key.FindValue(entry.name);
            if (old && old->type == profile::REG_SZ && old->data == data)
                continue;
            key.SetValue(entry.name, profile::REG_SZ, data);
            changed = true;
        }
        return changed;
    });
}

bool AppProfile::DeleteProfileValue(std::string_view section, std::string_view entry) {
    // The result tells whether the section was reached and the store kept it, not whether the
    // value existed.
    return ChangeSection(section, [&](Key& key) { return key.DeleteValue(entry); });
}

bool AppProfile::Unregister() {
    if (!Pointed())
        return false;
    // What reads found missing is not to be made now.
    m_missing.clear();
    bool reached = false;
    std::optional<Hive> result;
    bool written = m_store->Update([&](Hive& hive) {
        Key* software = hive.Root().FindSubkey(kSoftware);
        if (!software)
            return false;
        reached = true;
        Key* registryKey = software->Open(m_registryKey);
        bool changed = registryKey && DeleteKeyAt(*registryKey, m_appName);
        // Only the last level of the registry key goes: for "Maker\Suite" that is Suite, and Maker
        // stays even if it is now empty. A registry key that was empty beforehand is removed as
        // well.
        if (registryKey && registryKey->IsEmpty())
            changed = DeleteKeyAt(*software, m_registryKey) || changed;
        result = hive;
        return changed;
    });
    if (written && reached)
        Written(std::move(*result));
    return written && reached;
}
