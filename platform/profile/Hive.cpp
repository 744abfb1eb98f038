#include "platform/profile/Hive.h"

#include <algorithm>

#include "platform/text/Cp932.h"

namespace profile {

namespace {

constexpr unsigned char Byte(char c) {
    return static_cast<unsigned char>(c);
}

constexpr unsigned char FoldAscii(unsigned char b) {
    return b >= 'a' && b <= 'z' ? static_cast<unsigned char>(b - 'a' + 'A') : b;
}

} // namespace

bool NamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = Byte(a[i]), y = Byte(b[i]);
        if (cp932::IsLeadByte(x) && i + 1 < a.size()) {
            // A lead byte takes the next byte with it, in both names or in neither.
            if (x != y || a[i + 1] != b[i + 1])
                return false;
            ++i;
            continue;
        }
        if (FoldAscii(x) != FoldAscii(y))
            return false;
    }
    return true;
}

std::optional<std::vector<std::string_view>> SplitKeyPath(std::string_view path) {
    std::vector<std::string_view> names;
    if (path.empty())
        return names;
    std::size_t start = 0, i = 0;
    while (true) {
        if (i == path.size() || path[i] == '\\') {
            if (i == start)
                return std::nullopt;
            names.push_back(path.substr(start, i - start));
            if (i == path.size())
                return names;
            start = ++i;
            continue;
        }
        i += cp932::IsLeadByte(Byte(path[i])) && i + 1 < path.size() ? 2 : 1;
    }
}

bool Key::IsValidName(std::string_view name) {
    auto names = SplitKeyPath(name);
    return names && names->size() == 1;
}

Key* Key::FindSubkey(std::string_view name) {
    auto it = std::find_if(m_subkeys.begin(), m_subkeys.end(),
                           [name](const Key& k) { return NamesEqual(k.m_name, name); });
    return it == m_subkeys.end() ? nullptr : &*it;
}

const Key* Key::FindSubkey(std::string_view name) const {
    return const_cast<Key*>(this)->FindSubkey(name);
}

Key* Key::CreateSubkey(std::string_view name) {
    if (Key* found = FindSubkey(name))
        return found;
    if (!IsValidName(name))
        return nullptr;
    return &m_subkeys.emplace_back(std::string(name));
}

bool Key::DeleteSubkey(std::string_view name) {
    return std::erase_if(m_subkeys, [name](const Key& k) { return NamesEqual(k.m_name, name); }) >
           0;
}

Key* Key::Open(std::string_view path) {
    auto names = SplitKeyPath(path);
    if (!names)
        return nullptr;
    Key* key = this;
    for (std::string_view name : *names) {
        key = key->FindSubkey(name);
        if (!key)
            return nullptr;
    }
    return key;
}

const Key* Key::Open(std::string_view path) const {
    return const_cast<Key*>(this)->Open(path);
}

Key* Key::Create(std::string_view path) {
    auto names = SplitKeyPath(path);
    if (!names)
        return nullptr;
    Key* key = this;
    for (std::string_view name : *names)
        key = key->CreateSubkey(name);
    return key;
}

const Value* Key::FindValue(std::string_view name) const {
    auto it = std::find_if(m_values.begin(), m_values.end(),
                           [name](const Value& v) { return NamesEqual(v.name, name); });
    return it == m_values.end() ? nullptr : &*it;
}

void Key::SetValue(std::string_view name, std::uint32_t type, std::string_view data) {
    auto it = std::find_if(m_values.begin(), m_values.end(),
                           [name](const Value& v) { return NamesEqual(v.name, name); });
    if (it == m_values.end()) {
        m_values.push_back({std::string(name), type, std::string(data)});
        return;
    }
    it->type = type;
    it->data.assign(data);
}

bool Key::DeleteValue(std::string_view name) {
    return std::erase_if(m_values, [name](const Value& v) { return NamesEqual(v.name, name); }) > 0;
}

Hive Hive::NewUser() {
    Hive hive;
    hive.m_root.CreateSubkey("software");
    return hive;
}

} // namespace profile
