/*
 * Holds a tree of named keys and values in memory and finds entries by name, ignoring case as code
 * page 932 allows. Each key keeps its subkeys and values in insertion order, with a NameIndex
 * beside each list that searches a short list directly and builds a hash table for a longer one.
 * An index stores positions, so a change to a list must be followed at once by Added or Removed.
 * Paths are split by SplitKeyPath and then walked one name at a time.
 */
#include "platform/profile/Hive.h"

#include <cstring>
#include <random>

#include "platform/text/Cp932.h"

namespace profile {

static_assert(kMaxDepth <= UINT16_MAX);

namespace {

// Lists up to this long are searched in order: an index would cost more than it saves.
constexpr std::size_t kIndexedFrom = 16;

// Where char is signed, bytes from 0x80 up would be negative and spoil comparisons and shifts.
constexpr unsigned char Byte(char c) {
    return static_cast<unsigned char>(c);
}

constexpr unsigned char FoldAscii(unsigned char b) {
    return b >= 'a' && b <= 'z' ? static_cast<unsigned char>(b - 'a' + 'A') : b;
}

// A prime for which 2^61 leaves the remainder 1, so the bits above the 61st can simply be added to
// those below.
constexpr std::uint64_t kMersenne61 = (std::uint64_t{1} << 61) - 1;

// The result may slightly exceed the modulus, but equal inputs give equal results, which is what a
// hash needs. For example, 2^60 times 4 is 2^62: its low 61 bits are 0 and the rest is 2, so the
// result is 2.
std::uint64_t MultiplyMod61(std::uint64_t a, std::uint64_t b) {
    unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    std::uint64_t folded = static_cast<std::uint64_t>(product & kMersenne61) +
                           static_cast<std::uint64_t>(product >> 61);
    return (folded & kMersenne61) + (folded >> 61);
}

std::uint64_t RandomPoint() {
    std::uint64_t bits = 0x9E3779B97F4A7C15u;
    try {
        std::random_device device;
        bits = std::uint64_t{device()} << 32 | device();
    } catch (...) {
        // Without a source of randomness the hash is still a good one, only a known one.
    }
    // The point lies from 2 to the modulus less 2. At 0 the earlier pieces would vanish from the
    // hash, and at 1 their order would not matter.
    return 2 + bits % (kMersenne61 - 3);
}

// A polynomial over the name's bytes as NamesEqual sees them (ASCII letters in one case), taken
// 7 bytes a coefficient, at a point chosen at random once a run: two different names of n bytes
// fall together with a chance of about n / 2^58, whatever they hold.
std::uint64_t HashName(std::string_view name) {
    // One point serves the whole run, so hashes kept in different tables agree; they mean nothing
    // in another run.
    static const std::uint64_t point = RandomPoint();
    std::uint64_t hash = 0, piece = 0;
    int filled = 0;
    auto put = [&](unsigned char b) {
        // Seven bytes take 56 bits and so stay below the modulus. The name "ab" is folded to "AB"
        // and gives the piece 0x4241.
        piece |= std::uint64_t{b} << (8 * filled);
        if (++filled == 7) {
            hash = MultiplyMod61(hash, point) + piece;
            piece = 0;
            filled = 0;
        }
    };
    for (std::size_t i = 0; i < name.size(); ++i) {
        unsigned char b = Byte(name[i]);
        // A second byte can look like a letter and must not be folded: 83 61 and 83 41 are
        // different characters.
        if (cp932::IsLeadByte(b) && i + 1 < name.size()) {
            put(b);
            put(Byte(name[++i]));
        } else {
            put(FoldAscii(b));
        }
    }
    hash = MultiplyMod61(hash, point) + piece;
    // The length has a coefficient of its own, which tells apart names that differ only in zero
    // bytes at the end, whose pieces can be equal.
    return MultiplyMod61(hash, point) + name.size();
}

std::string_view NameOf(const Key& key) {
    return key.Name();
}
std::string_view NameOf(const Value& value) {
    return value.name;
}

} // namespace

bool NamesEqual(std::string_view a, std::string_view b) {
    return cp932::EqualsIgnoringCase(a, b);
}

// The names are views into path, whose text must outlive them. An empty path gives an empty list;
// a leading, trailing or doubled backslash gives nullopt, as it would mean an empty name.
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
        // Two-byte characters are stepped over whole, because their second byte can be 0x5C, the
        // code of the backslash, as in 83 5C.
        i += cp932::IsLeadByte(Byte(path[i])) && i + 1 < path.size() ? 2 : 1;
    }
}

// ---- NameIndex ----

// Open addressing with linear probing, at most half full. A slot holds an entry's position plus
// one (0 is free) and its name's hash, which settles most probes without comparing names and
// spares hashing the names again when the table grows or an entry goes.
struct NameIndex::Table {
    struct Slot {
        std::size_t position = 0;
        std::uint64_t hash = 0;
    };
    std::vector<Slot> slots;

    // Works as a remainder because Resize makes the size a power of two.
    std::size_t Mask() const { return slots.size() - 1; }

    template <typename Entry>
    std::optional<std::size_t> Find(std::span<const Entry> entries, std::string_view name,
                                    std::uint64_t hash) const {
        // The search ends at a free slot, which exists because at most half of them are taken.
        for (std::size_t i = hash & Mask(); slots[i].position != 0; i = (i + 1) & Mask()) {
            const std::size_t at = slots[i].position - 1;
            if (slots[i].hash == hash && NamesEqual(NameOf(entries[at]), name))
                return at;
        }
        return std::nullopt;
    }

    // Does not look for an equal name; the caller has made sure of that and of the room.
    void Insert(std::size_t at, std::uint64_t hash) {
        std::size_t i = hash & Mask();
        while (slots[i].position != 0)
            i = (i + 1) & Mask();
        slots[i] = {at + 1, hash};
    }

    // Room for `count` entries, with those of `kept` in it.
    void Resize(std::size_t count, const std::vector<Slot>& kept) {
        // For 32 entries 64 slots are enough; 33 need 66 and so get 128.
        std::size_t size = 64;
        while (size < 2 * count)
            size *= 2;
        slots.assign(size, {});
        for (const Slot& slot : kept) {
            if (slot.position != 0)
                Insert(slot.position - 1, slot.hash);
        }
    }
};

NameIndex::NameIndex() = default;

// Positions rather than pointers are stored, so a copied table also fits the copied list.
NameIndex::NameIndex(const NameIndex& other)
    : m_table(other.m_table ? std::make_unique<Table>(*other.m_table) : nullptr) {}

NameIndex& NameIndex::operator=(const NameIndex& other) {
    if (this != &other)
        m_table = other.m_table ? std::make_unique<Table>(*other.m_table) : nullptr;
    return *this;
}

NameIndex::NameIndex(NameIndex&&) noexcept = default;
NameIndex& NameIndex::operator=(NameIndex&&) noexcept = default;
// Defined here, where Table is complete, as the destructor of its unique_ptr requires.
NameIndex::~NameIndex() = default;

template <typename Entry>
NameIndex::Lookup NameIndex::Find(std::span<const Entry> entries, std::string_view name) const {
    if (m_table) {
        const std::uint64_t hash = HashName(name);
        // The hash goes back with the answer, so that Added need not compute it again for a new
        // name.
        return {m_table->Find(entries, name, hash), hash};
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (NamesEqual(NameOf(entries[i]), name))
            return {i, std::nullopt};
    }
    return {};
}

template <typename Entry>
void NameIndex::Added(std::span<const Entry> entries, const Lookup& lookup) {
    // The new entry must already be at the end of the list, and lookup must come from a Find for
    // its name.
    const std::size_t at = entries.size() - 1;
    if (m_table) {
        if (2 * entries.size() > m_table->slots.size()) {
            std::vector<Table::Slot> kept = std::move(m_table->slots);
            m_table->Resize(entries.size(), kept);
        }
        m_table->Insert(at, lookup.hash ? *lookup.hash : HashName(NameOf(entries[at])));
    } else if (entries.size() > kIndexedFrom) {
        m_table = std::make_unique<Table>();
        m_table->Resize(entries.size(), {});
        for (std::size_t i = 0; i < entries.size(); ++i)
            m_table->Insert(i, HashName(NameOf(entries[i])));
    }
}

template <typename Entry> void NameIndex::Removed(std::span<const Entry> entries, std::size_t at) {
    if (!m_table)
        return;
    // Back at 16 entries the list is searched in order again; the 17th builds a new table.
    if (entries.size() <= kIndexedFrom) {
        m_table.reset();
        return;
    }
    // The entries after it moved up by one.
    std::vector<Table::Slot> kept = std::move(m_table->slots);
    // With at = 4, the slot holding 5 is freed and one holding 6 becomes 5.
    for (Table::Slot& slot : kept) {
        if (slot.position == at + 1)
            slot.position = 0;
        else if (slot.position > at + 1)
            --slot.position;
    }
    // Entries are placed anew because a slot merely emptied would end probes early and hide the
    // names beyond it.
    m_table->Resize(entries.size(), kept);
}

// ---- Key ----

bool Key::IsValidName(std::string_view name) {
    if (name.empty())
        return false;
    // The limit counts characters, so a two-byte character counts once.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size(); ++characters) {
        if (name[i] == '\\')
            return false;
        i += cp932::IsLeadByte(Byte(name[i])) && i + 1 < name.size() ? 2 : 1;
    }
    return characters <= kMaxKeyNameLength;
}

// The pointer leads into the list itself; adding or deleting a subkey of the same parent can leave
// it dangling.
Key* Key::FindSubkey(std::string_view name) {
    auto at = m_subkeyIndex.Find(Subkeys(), name).at;
    return at ? &m_subkeys[*at] : nullptr;
}

const Key* Key::FindSubkey(std::string_view name) const {
    return const_cast<Key*>(this)->FindSubkey(name);
}

Key* Key::CreateSubkey(std::string_view name) {
    // An existing key is returned before the depth and the name are checked, as those limits
    // concern new keys only.
    const auto lookup = m_subkeyIndex.Find(Subkeys(), name);
    if (lookup.at)
        return &m_subkeys[*lookup.at];
    if (m_depth >= kMaxDepth || !IsValidName(name))
        return nullptr;
    m_subkeys.emplace_back(Placement{}, name, m_depth + 1u);
    m_subkeyIndex.Added(Subkeys(), lookup);
    return &m_subkeys.back();
}

bool Key::DeleteSubkey(std::string_view name) {
    auto at = m_subkeyIndex.Find(Subkeys(), name).at;
    if (!at)
        return false;
    m_subkeys.erase(m_subkeys.begin() + static_cast<std::ptrdiff_t>(*at));
    m_subkeyIndex.Removed(Subkeys(), *at);
    return true;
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
    // Checked before anything is created, so that a path refused leaves no keys behind.
    if (!names || m_depth + names->size() > kMaxDepth)
        return nullptr;
    for (std::string_view name : *names) {
        if (!IsValidName(name))
            return nullptr;
    }
    Key* key = this;
    // No test for null is needed here: the checks above cover both reasons CreateSubkey has to
    // refuse.
    for (std::string_view name : *names)
        key = key->CreateSubkey(name);
    return key;
}

const Value* Key::FindValue(std::string_view name) const {
    auto at = m_valueIndex.Find(Values(), name).at;
    return at ? &m_values[*at] : nullptr;
}

void Key::SetValue(std::string_view name, std::uint32_t type, std::string_view data) {
    // AddValue gives null when it has stored the new value itself, so only an existing one is
    // overwritten here.
    if (Value* value = AddValue(name, type, data)) {
        value->type = type;
        value->data.assign(data);
    }
}

// Leaves a value that already exists untouched and returns it; the caller decides what to do with
// it.
Value* Key::AddValue(std::string_view name, std::uint32_t type, std::string_view data) {
    const auto lookup = m_valueIndex.Find(Values(), name);
    if (lookup.at)
        return &m_values[*lookup.at];
    m_values.push_back({std::string(name), type, std::string(data)});
    m_valueIndex.Added(Values(), lookup);
    return nullptr;
}

bool Key::DeleteValue(std::string_view name) {
    auto at = m_valueIndex.Find(Values(), name).at;
    if (!at)
        return false;
    m_values.erase(m_values.begin() + static_cast<std::ptrdiff_t>(*at));
    m_valueIndex.Removed(Values(), *at);
    return true;
}

// The order of values and subkeys counts, and the comparison goes down through the whole tree.
bool operator==(const Key& a, const Key& b) {
    // Where a key lies, and what the parser marked on it, are left out.
    return a.m_name == b.m_name && a.m_values == b.m_values && a.m_subkeys == b.m_subkeys;
}

Hive Hive::NewUser() {
    Hive hive;
    // AppProfile opens this key but does not create it, so a hive without it could take no
    // settings.
    hive.m_root.CreateSubkey("software");
    return hive;
}

} // namespace profile
