#pragma once
// The per-user registry in memory: a tree of keys holding typed values, and its readable text form.
//
// Names are code page 932 bytes. Two names are the same when they differ only in the case of the
// ASCII letters; double-byte characters compare exactly, their trail bytes included, so that
// "ア" (83 41) and "ヂ" (83 61) stay apart. Value data are raw bytes, kept byte for byte.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace profile {

inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;

bool NamesEqual(std::string_view a, std::string_view b);

// Splits "a\b\c" at the backslashes that are characters of their own (0x5C is also a trail byte,
// as in "表" 95 5C). nullopt when a name in it is empty; the empty path has no names.
std::optional<std::vector<std::string_view>> SplitKeyPath(std::string_view path);

struct Value {
    std::string name;
    std::uint32_t type = 0;
    std::string data;
    friend bool operator==(const Value&, const Value&) = default;
};

class Key {
public:
    Key() = default;
    explicit Key(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }
    std::span<const Key> Subkeys() const { return m_subkeys; }
    std::span<const Value> Values() const { return m_values; }
    bool IsEmpty() const { return m_subkeys.empty() && m_values.empty(); }

    // A key's name is one name of a path: not empty, no backslash of its own. Creating a subkey
    // gives a reference into this key's own list, which the next subkey created here invalidates.
    static bool IsValidName(std::string_view name);
    Key* FindSubkey(std::string_view name);
    const Key* FindSubkey(std::string_view name) const;
    // nullptr when the name is not valid.
    Key* CreateSubkey(std::string_view name);
    // Removes the subkey with everything below it; false when there is none.
    bool DeleteSubkey(std::string_view name);

    // Walks a path of subkeys (see SplitKeyPath); nullptr when a key on the way is missing or
    // the path is not valid.
    Key* Open(std::string_view path);
    const Key* Open(std::string_view path) const;
    // Creates the keys of the path that are missing; nullptr when the path is not valid.
    Key* Create(std::string_view path);

    const Value* FindValue(std::string_view name) const;
    // Replaces a value of the same name (which keeps its place and its first spelling) or adds it.
    void SetValue(std::string_view name, std::uint32_t type, std::string_view data);
    bool DeleteValue(std::string_view name);

    friend bool operator==(const Key&, const Key&) = default;

private:
    std::string m_name;
    std::vector<Key> m_subkeys;
    std::vector<Value> m_values;
};

struct ParseError {
    std::size_t line = 0; // 1-based
    std::string reason;
};

struct ParseResult;

class Hive {
public:
    Hive() = default;
    // What a new user's hive holds: the key "software" and nothing else.
    static Hive NewUser();

    Key& Root() { return m_root; }
    const Key& Root() const { return m_root; }

    // The text form, UTF-8, one line per key header or value; Parse is its exact inverse and
    // takes nothing it does not understand.
    std::string Serialize() const;
    static ParseResult Parse(std::string_view text);

    friend bool operator==(const Hive&, const Hive&) = default;

private:
    Key m_root;
};

struct ParseResult {
    std::optional<Hive> hive;
    ParseError error; // why, when there is no hive
};

} // namespace profile
