#pragma once
// The per-user registry in memory: a tree of keys holding typed values, and its readable text form.
//
// Names are code page 932 bytes. Two names are the same when they differ only in the case of the
// ASCII letters; double-byte characters compare exactly, their trail bytes included, so that
// "ア" (83 41) and "ヂ" (83 61) stay apart. Value data are raw bytes, kept byte for byte.

#include <cstddef>
#include <cstdint>
#include <memory>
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

// The platform registry's own bounds. They keep every walk over a tree (destroying, copying,
// comparing, writing) to a bounded depth, whatever a file holds.
inline constexpr std::size_t kMaxDepth = 512;         // levels of keys below the root
inline constexpr std::size_t kMaxKeyNameLength = 255; // characters; a double-byte one counts one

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

// Positions in a list of named entries (a key's subkeys or its values) by name. A short list is
// searched in order; a long one gets a hash table, so that a key with a hundred thousand entries
// is no slower to fill or search than a small one. The hash is keyed afresh in every run, so no
// file can be made of names that all fall together.
class NameIndex {
public:
    NameIndex();
    NameIndex(const NameIndex& other);
    NameIndex& operator=(const NameIndex& other);
    NameIndex(NameIndex&&) noexcept;
    NameIndex& operator=(NameIndex&&) noexcept;
    ~NameIndex();

    // Where a name stands in the list; `hash` is for Added when it is not there.
    struct Lookup {
        std::optional<std::size_t> at;
        std::optional<std::uint64_t> hash;
    };
    // `entries` is the list the index is of, as it stands.
    template <typename Entry>
    Lookup Find(std::span<const Entry> entries, std::string_view name) const;
    // After an entry was added at the end of the list, with the Lookup that did not find it.
    template <typename Entry> void Added(std::span<const Entry> entries, const Lookup& lookup);
    // After the entry at `at` was removed.
    template <typename Entry> void Removed(std::span<const Entry> entries, std::size_t at);

private:
    struct Table;
    std::unique_ptr<Table> m_table;
};

class Key {
    // Subkeys are made by their key alone: the constructor for them takes this, which only a key
    // can make.
    class Placement {
        friend class Key;
        Placement() = default;
    };

public:
    Key() = default;
    Key(Placement, std::string_view name, std::size_t depth)
        : m_name(name), m_depth(static_cast<std::uint16_t>(depth)) {}

    const std::string& Name() const { return m_name; }
    std::span<const Key> Subkeys() const { return m_subkeys; }
    std::span<const Value> Values() const { return m_values; }
    bool IsEmpty() const { return m_subkeys.empty() && m_values.empty(); }
    // Levels below the root: 0 for a hive's root, 1 for its subkeys.
    std::size_t Depth() const { return m_depth; }

    // A key's name is one name of a path: not empty, no backslash of its own, at most
    // kMaxKeyNameLength characters. Creating a subkey gives a reference into this key's own
    // list, which the next subkey created here invalidates.
    static bool IsValidName(std::string_view name);
    Key* FindSubkey(std::string_view name);
    const Key* FindSubkey(std::string_view name) const;
    // nullptr when the name is not valid or the subkey would lie deeper than kMaxDepth.
    Key* CreateSubkey(std::string_view name);
    // Removes the subkey with everything below it; false when there is none.
    bool DeleteSubkey(std::string_view name);

    // Walks a path of subkeys (see SplitKeyPath); nullptr when a key on the way is missing or
    // the path is not valid.
    Key* Open(std::string_view path);
    const Key* Open(std::string_view path) const;
    // Creates the keys of the path that are missing; nullptr when the path is not valid or
    // reaches deeper than kMaxDepth.
    Key* Create(std::string_view path);

    const Value* FindValue(std::string_view name) const;
    // Replaces a value of the same name (which keeps its place and its first spelling) or adds it.
    void SetValue(std::string_view name, std::uint32_t type, std::string_view data);
    // Adds the value unless there is one of the same name, which it then gives, unchanged.
    Value* AddValue(std::string_view name, std::uint32_t type, std::string_view data);
    bool DeleteValue(std::string_view name);

    // Names, values and subkeys, in their order; where a key lies is not compared.
    friend bool operator==(const Key& a, const Key& b);

private:
    friend class Hive;
    // A hive of a hundred thousand keys lives in these: no more than they need.
    std::string m_name;
    std::vector<Key> m_subkeys;
    std::vector<Value> m_values;
    NameIndex m_subkeyIndex;
    NameIndex m_valueIndex;
    std::uint16_t m_depth = 0;
    // The text this key was parsed from named it in a header: a second header is an error.
    bool m_headed = false;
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
