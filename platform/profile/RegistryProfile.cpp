/*
 * Keeps an application's settings in the per-user registry, turning code page 932 bytes into
 * UTF-16 on the way in and back on the way out. The profile calls build their section's key afresh
 * through SectionKey, which starts from RootKey, and then ask that key for the value; between
 * calls the object holds names and the root, no open key. Both reads take their data through
 * MultibyteData, so texts and numbers are judged by the same bytes. Failures are not thrown here:
 * an unreachable key ends as the caller's default or as false.
 */
#include "platform/profile/RegistryProfile.h"

#include <optional>
#include <utility>

#include "platform/text/Cp932.h"
#include "platform/win32/Registry.h"

namespace registry = win32::registry;

namespace {

constexpr std::u16string_view kSoftware = u"software";

// An empty root stands for HKEY_CURRENT_USER itself. The std::move is needed because a local named
// inside a conditional expression is not moved on its own but copied.
registry::Key RootKey(std::u16string_view root) {
    registry::Key user = registry::Key::CurrentUser();
    return root.empty() ? std::move(user) : user.Open(root);
}

bool IsStringType(std::uint32_t type) {
    return type == registry::kString || type == registry::kExpandString ||
           type == registry::kMultiString;
}

// A value's data as the multibyte functions give it: a text converted to code page 932 (an odd
// last byte is no unit), anything else as it is.
std::string MultibyteData(const registry::Data& data) {
    if (!IsStringType(data.type))
        return data.bytes;
    std::u16string text(data.bytes.size() / 2, u'\0');
    // Units lie low byte first: the bytes 42 30 give 0x3042. The casts to unsigned char keep a
    // byte of 0x80 or more from sign-extending over the other half.
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(data.bytes[2 * i]) |
                                        static_cast<unsigned char>(data.bytes[2 * i + 1]) << 8);
    return cp932::EncodeAnsi(text);
}

// The reverse of the loop in MultibyteData: 0x3042 becomes the bytes 42 30. No terminator is
// added; the caller puts it into the text.
std::string Utf16Data(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(2 * text.size());
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

} // namespace

RegistryProfile::RegistryProfile(std::string_view appName) : m_appName(appName) {}

RegistryProfile::RegistryProfile(std::string_view appName, std::u16string root)
    : m_appName(appName), m_root(std::move(root)) {}

namespace {

// The section's key below software\<registry key>\<app name>, with the three levels created
// where missing; empty when "software" or a level cannot be reached, or before the key and the
// name are set.
registry::Key SectionKey(std::u16string_view root, std::string_view registryKey,
                         std::string_view appName, std::string_view section) {
    // An empty section is refused too, before any level is created.
    if (registryKey.empty() || appName.empty() || section.empty())
        return {};
    registry::Key key = RootKey(root).Open(kSoftware);
    // The loop does not stop at a level that fails, so it relies on Create giving an empty key
    // when called on one. Levels made before the failure stay.
    for (const std::string_view level : {registryKey, appName, section})
        key = key.Create(cp932::DecodeAnsi(level));
    return key;
}

} // namespace

// The type is not checked: a value of up to four bytes counts, lowest byte first. The text "12"
// with its terminator is 31 32 00 and reads as 0x3231, that is 12849; "abcd" with its terminator
// has five bytes and gives nDefault.
std::int32_t RegistryProfile::GetProfileInt(std::string_view section, std::string_view entry,
                                            std::int32_t nDefault) {
    const auto data =
        SectionKey(m_root, m_registryKey, m_appName, section).Query(cp932::DecodeAnsi(entry));
    if (!data)
        return nDefault;
    const std::string bytes = MultibyteData(*data);
    if (bytes.size() > 4)
        return nDefault;
    // A value without data leaves this at 0, so it reads as 0 and not as nDefault.
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

CString RegistryProfile::GetProfileString(std::string_view section, std::string_view entry,
                                          std::string_view defaultText) {
    const auto data =
        SectionKey(m_root, m_registryKey, m_appName, section).Query(cp932::DecodeAnsi(entry));
    if (!data)
        return CString(defaultText);
    std::string text = MultibyteData(*data);
    // Cutting at the first zero drops the terminator, and leaves just the first string of a
    // multi-string value. A number is cut the same way: 65 is stored as 41 00 00 00 and reads as
    // "A".
    if (const auto zero = text.find('\0'); zero != std::string::npos)
        text.resize(zero);
    return CString(std::move(text));
}

bool RegistryProfile::WriteProfileInt(std::string_view section, std::string_view entry,
                                      std::int32_t value) {
    // Unsigned, so that the shifts take the plain bit pattern: -2 is stored as FE FF FF FF, which
    // GetProfileInt puts together again.
    const auto bits = static_cast<std::uint32_t>(value);
    std::string data;
    for (int i = 0; i < 4; ++i)
        data += static_cast<char>(bits >> (8 * i) & 0xFF);
    return SectionKey(m_root, m_registryKey, m_appName, section)
        .Set(cp932::DecodeAnsi(entry), registry::kDword, data);
}

bool RegistryProfile::WriteProfileString(std::string_view section, std::string_view entry,
                                         std::string_view text) {
    std::u16string wide = cp932::DecodeAnsi(text);
    // The terminator is part of the stored data: "ab" takes six bytes, not four.
    wide += u'\0';
    return SectionKey(m_root, m_registryKey, m_appName, section)
        .Set(cp932::DecodeAnsi(entry), registry::kString, Utf16Data(wide));
}

bool RegistryProfile::DeleteProfileValue(std::string_view section, std::string_view entry) {
    return SectionKey(m_root, m_registryKey, m_appName, section)
        .DeleteValue(cp932::DecodeAnsi(entry));
}

bool RegistryProfile::WriteProfileStrings(std::string_view section,
                                          std::span<const Entry> entries) {
    bool all = true;
    // The write stands left of &&, so it runs even after an earlier entry has failed. False
    // therefore does not mean that nothing was written.
    for (const Entry& entry : entries)
        all = (entry.text ? WriteProfileString(section, entry.name, *entry.text)
                          : DeleteProfileValue(section, entry.name)) &&
              all;
    return all;
}

// Opens the levels instead of going through SectionKey, which would create what is to be removed.
// A registry key that is not there counts as success.
bool RegistryProfile::Unregister() {
    if (m_registryKey.empty() || m_appName.empty())
        return false;
    const registry::Key software = RootKey(m_root).Open(kSoftware);
    if (!software)
        return false;
    const std::u16string registryKey = cp932::DecodeAnsi(m_registryKey);
    const std::u16string appName = cp932::DecodeAnsi(m_appName);
    bool emptied = false;
    if (const registry::Key key = software.Open(registryKey)) {
        // An application key that can still be opened after DeleteTree counts as a failure,
        // whatever DeleteTree said.
        if (!key.DeleteTree(appName) || key.Open(appName))
            return false;
        // Other applications may keep their settings below the same registry key, so it goes only
        // when nothing is left in it.
        emptied = key.IsEmpty();
    }
    // The key is closed before it goes.
    if (emptied)
        software.DeleteKey(registryKey);
    return true;
}
