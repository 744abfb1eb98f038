// A TrueType font of one glyph, built from constant tables: the least that FreeType, fontconfig
// and Qt's PDF writer need (head, hhea, maxp, OS/2, hmtx, cmap, loca, glyf, name, post).

#include "platform/qt/controls/NoCharacterFont.h"

#include <QFontDatabase>
#include <QStringList>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::qt {

namespace {

constexpr std::string_view kFamily = "ranvel no character";
constexpr std::string_view kPostScriptName = "ranvel-no-character";

constexpr int kUnitsPerEm = 1000;
constexpr int kAdvance = 500; // half width
constexpr int kAscent = 800;
constexpr int kDescent = 200;

// The code points that take the mark, as cmap segments.
struct Range {
    std::uint16_t first;
    std::uint16_t last;
};
constexpr Range kRanges[] = {{0x0080, 0x0080}, {0xF700, 0xF7FF}, {0xF8F0, 0xF8F3}};

// The dotted box: dashes along a box from (60, -40) to (440, 720), each a filled rectangle.
struct Rect {
    std::int16_t x0, y0, x1, y1;
};
constexpr Rect kDashes[] = {
    {60, 680, 210, 720}, {290, 680, 440, 720}, // top
    {60, -40, 210, 0},   {290, -40, 440, 0},   // bottom
    {60, -40, 100, 90},  {60, 170, 100, 300},  {60, 380, 100, 510},  {60, 590, 100, 720},
    {400, -40, 440, 90}, {400, 170, 440, 300}, {400, 380, 440, 510}, {400, 590, 440, 720},
};
constexpr std::int16_t kXMin = 60, kYMin = -40, kXMax = 440, kYMax = 720;

// Big-endian bytes of a table.
class Table {
public:
    Table& U16(unsigned v) {
        m_bytes.push_back(static_cast<char>(v >> 8 & 0xFF));
        m_bytes.push_back(static_cast<char>(v & 0xFF));
        return *this;
    }
    Table& S16(int v) { return U16(static_cast<unsigned>(v) & 0xFFFF); }
    Table& U32(std::uint32_t v) { return U16(v >> 16).U16(v & 0xFFFF); }
    Table& Bytes(std::string_view s) {
        m_bytes.append(s.data(), static_cast<qsizetype>(s.size()));
        return *this;
    }
    Table& Zeros(int n) {
        m_bytes.append(n, '\0');
        return *this;
    }
    const QByteArray& Data() const { return m_bytes; }
    qsizetype Size() const { return m_bytes.size(); }

private:
    QByteArray m_bytes;
};

Table Head() {
    Table t;
    t.U32(0x00010000).U32(0x00010000).U32(0 /* checkSumAdjustment, set last */).U32(0x5F0F3CF5);
    t.U16(0x0003).U16(kUnitsPerEm).Zeros(16); // flags; created, modified
    t.S16(kXMin).S16(kYMin).S16(kXMax).S16(kYMax);
    t.U16(0).U16(8).S16(2).S16(0).S16(0); // style, lowest ppem, direction, short loca, format
    return t;
}

Table Hhea() {
    Table t;
    t.U32(0x00010000).S16(kAscent).S16(-kDescent).S16(0).U16(kAdvance);
    t.S16(kXMin).S16(kAdvance - kXMax).S16(kXMax); // min lsb, min rsb, max extent
    t.S16(1).S16(0).S16(0).Zeros(8).S16(0).U16(2); // caret; reserved; format; hmetrics
    return t;
}

Table Maxp() {
    Table t;
    const unsigned points = 4 * std::size(kDashes);
    t.U32(0x00010000).U16(2).U16(points).U16(std::size(kDashes)).U16(0).U16(0);
    t.U16(2).Zeros(2 * 8); // zones; twilight points ... component depth
    return t;
}

Table Os2() {
    Table t;
    t.U16(4).S16(kAdvance).U16(400).U16(5).U16(0); // version, width, weight, width class, fsType
    t.S16(300).S16(300).S16(0).S16(75).S16(300).S16(300).S16(0).S16(350); // sub- and superscript
    t.S16(50).S16(250).S16(0).Zeros(10);                                  // strikeout; panose
    t.Zeros(16).Bytes("RNVL").U16(0x0040);                                // ranges; vendor; regular
    t.U16(kRanges[0].first).U16(kRanges[std::size(kRanges) - 1].last);
    t.S16(kAscent).S16(-kDescent).S16(0).U16(kAscent).U16(kDescent);
    t.U32(1).U32(0).S16(500).S16(700).U16(0).U16(0x20).U16(0); // code pages; heights; chars
    return t;
}

Table Hmtx() {
    Table t;
    t.U16(kAdvance).S16(0).U16(kAdvance).S16(kXMin);
    return t;
}

// Format 4, every code of every range to glyph 1 through the glyph array (a delta would give each
// code a glyph of its own), and the closing 0xFFFF segment.
Table Cmap() {
    constexpr unsigned segments = std::size(kRanges) + 1;
    unsigned codes = 0;
    for (const Range& r : kRanges)
        codes += r.last - r.first + 1u;
    Table t;
    t.U16(0).U16(1).U16(3).U16(1).U32(12); // one subtable: Windows, Unicode BMP
    unsigned searchRange = 2;
    unsigned selector = 0;
    while (searchRange * 2 <= 2 * segments) {
        searchRange *= 2;
        ++selector;
    }
    t.U16(4).U16(16 + 8 * segments + 2 * codes).U16(0);
    t.U16(2 * segments).U16(searchRange).U16(selector).U16(2 * segments - searchRange);
    for (const Range& r : kRanges)
        t.U16(r.last);
    t.U16(0xFFFF).U16(0);
    for (const Range& r : kRanges)
        t.U16(r.first);
    t.U16(0xFFFF);
    for (unsigned i = 0; i < segments - 1; ++i)
        t.U16(0); // deltas
    t.U16(1);
    // Each range's offset reaches, from its own place, its first entry in the glyph array.
    unsigned before = 0;
    for (unsigned i = 0; i < segments - 1; ++i) {
        t.U16(2 * (segments - i) + 2 * before);
        before += kRanges[i].last - kRanges[i].first + 1u;
    }
    t.U16(0);
    for (unsigned i = 0; i < codes; ++i)
        t.U16(1);
    return t;
}

// Glyph 0 is empty; glyph 1 is the dashes, each a clockwise contour of four points.
Table Glyf() {
    Table t;
    t.S16(std::size(kDashes)).S16(kXMin).S16(kYMin).S16(kXMax).S16(kYMax);
    for (unsigned i = 0; i < std::size(kDashes); ++i)
        t.U16(4 * i + 3);
    t.U16(0); // no instructions
    for (unsigned i = 0; i < 4 * std::size(kDashes); ++i)
        t.Bytes(std::string_view("\x01", 1)); // on the curve, two-byte deltas
    std::vector<std::array<int, 2>> points;
    for (const Rect& r : kDashes) {
        points.push_back({r.x0, r.y0});
        points.push_back({r.x0, r.y1});
        points.push_back({r.x1, r.y1});
        points.push_back({r.x1, r.y0});
    }
    for (int axis = 0; axis < 2; ++axis) {
        int at = 0;
        for (const auto& p : points) {
            t.S16(p[axis] - at);
            at = p[axis];
        }
    }
    while (t.Size() % 4 != 0)
        t.Zeros(1);
    return t;
}

Table Loca(qsizetype glyfSize) {
    Table t;
    t.U16(0).U16(0).U16(static_cast<unsigned>(glyfSize / 2));
    return t;
}

Table Name() {
    const std::string_view names[] = {kFamily, "Regular",     kPostScriptName,
                                      kFamily, "Version 1.0", kPostScriptName};
    constexpr unsigned ids[] = {1, 2, 3, 4, 5, 6};
    constexpr unsigned count = std::size(ids);
    Table t;
    t.U16(0).U16(count).U16(6 + 12 * count);
    unsigned offset = 0;
    for (unsigned i = 0; i < count; ++i) {
        const auto length = static_cast<unsigned>(2 * names[i].size());
        t.U16(3).U16(1).U16(0x0409).U16(ids[i]).U16(length).U16(offset);
        offset += length;
    }
    for (const std::string_view name : names)
        for (const char c : name)
            t.U16(static_cast<unsigned char>(c)); // ASCII as UTF-16
    return t;
}

Table Post() {
    Table t;
    t.U32(0x00030000).U32(0).S16(-100).S16(50).U32(1).Zeros(16);
    return t;
}

std::uint32_t CheckSum(const QByteArray& bytes) {
    std::uint32_t sum = 0;
    for (qsizetype i = 0; i < bytes.size(); i += 4) {
        std::uint32_t word = 0;
        for (int k = 0; k < 4; ++k)
            word =
                word << 8 | (i + k < bytes.size() ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

} // namespace

QByteArray NoCharacterFontData() {
    const Table glyf = Glyf();
    struct Entry {
        const char* tag;
        Table table;
    };
    // In the order of their tags, as the directory wants them.
    const Entry entries[] = {
        {"OS/2", Os2()},
        {"cmap", Cmap()},
        {"glyf", glyf},
        {"head", Head()},
        {"hhea", Hhea()},
        {"hmtx", Hmtx()},
        {"loca", Loca(glyf.Size())},
        {"maxp", Maxp()},
        {"name", Name()},
        {"post", Post()},
    };
    constexpr unsigned count = std::size(entries);
    Table font;
    font.U32(0x00010000).U16(count).U16(16 * 8).U16(3).U16(16 * count - 16 * 8);
    qsizetype offset = 12 + 16 * count;
    qsizetype headAt = 0;
    for (const Entry& e : entries) {
        font.Bytes(e.tag).U32(CheckSum(e.table.Data()));
        font.U32(static_cast<std::uint32_t>(offset))
            .U32(static_cast<std::uint32_t>(e.table.Size()));
        if (std::string_view(e.tag) == "head")
            headAt = offset;
        offset += (e.table.Size() + 3) / 4 * 4;
    }
    QByteArray data = font.Data();
    for (const Entry& e : entries) {
        data += e.table.Data();
        while (data.size() % 4 != 0)
            data += '\0';
    }
    const std::uint32_t adjustment = 0xB1B0AFBA - CheckSum(data);
    for (int k = 0; k < 4; ++k)
        data[headAt + 8 + k] = static_cast<char>(adjustment >> (24 - 8 * k) & 0xFF);
    return data;
}

QString NoCharacterFamily() {
    // Once for the process: Qt's font database lives as long as the application.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFontFromData(NoCharacterFontData());
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString::fromLatin1(kFamily.data(), kFamily.size())
                                  : families.front();
    }();
    return family;
}

QFont WithNoCharacterMark(QFont font) {
    QStringList families = font.families();
    if (families.isEmpty())
        families.push_back(font.family());
    const QString mark = NoCharacterFamily();
    if (!families.contains(mark))
        families.push_back(mark);
    font.setFamilies(families);
    return font;
}

} // namespace platform::qt
