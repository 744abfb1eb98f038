/*
 * Builds, for one font, a table from code points that code page 932 lacks to the ones it has with
 * the same glyph, and rewrites a PDF's ToUnicode maps by it. The constructor does the costly part
 * once: it decodes the code page's characters, asks the font for the glyph of each code point and
 * joins the two through the glyph number. Mend then scans a piece of output and replaces hex
 * digits where they stand.
 */
#include "platform/qt/print/PdfUnicodeMap.h"

#include <QFontDatabase>
#include <QRawFont>

#include <algorithm>
#include <bitset>
#include <memory>
#include <string_view>

#include "platform/text/Cp932.h"
#include "platform/text/Hex.h"

namespace platform::qt {

namespace {

constexpr std::string_view kCMapMark = "/CMapName /Adobe-Identity-UCS def";

// Every code point that code page 932 decodes to, as single characters.
std::unique_ptr<std::bitset<0x10000>> DecodedCodes() {
    auto codes = std::make_unique<std::bitset<0x10000>>();
    const auto add = [&](std::string_view bytes) {
        for (const char16_t c : cp932::Decode(bytes))
            codes->set(c);
    };
    // A lead byte is tried alone and then with the trail bytes 0x40 to 0xFC; other bytes stand for
    // themselves.
    for (int b = 1; b < 0x100; ++b) {
        const char one = static_cast<char>(b);
        add(std::string_view(&one, 1));
        if (!cp932::IsLeadByte(static_cast<unsigned char>(b)))
            continue;
        for (int t = 0x40; t <= 0xFC; ++t) {
            const char two[2] = {one, static_cast<char>(t)};
            add(std::string_view(two, 2));
        }
    }
    return codes;
}

// The four hex digits at p ("<xxxx>" without its brackets); -1 where there are none.
int Hex4(const char* p, const char* end) {
    // Five characters are needed: four digits and the closing bracket.
    if (end - p < 5 || p[4] != '>')
        return -1;
    int v = 0;
    for (int i = 0; i < 4; ++i) {
        const int d = text::HexDigit(p[i]);
        if (d < 0)
            return -1;
        v = v << 4 | d;
    }
    return v;
}

void PutHex4(char* p, int v) {
    constexpr char digits[] = "0123456789abcdef";
    for (int i = 3; i >= 0; --i, v >>= 4)
        p[i] = digits[v & 0xF];
}

} // namespace

PdfUnicodeMap::PdfUnicodeMap(const QFont& font) : m_meant(0x10000, 0) {
    const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::Japanese);
    // On this and the later early return the table stays all zero, so Meant gives back each code
    // point as it came.
    if (!raw.isValid())
        return;
    const auto decoded = DecodedCodes();
    // The glyph of every code point below the surrogates and above them.
    std::vector<QChar> chars;
    chars.reserve(0x10000);
    // Surrogates are no characters alone; a null in their place keeps index and code point equal.
    for (int c = 0; c < 0x10000; ++c)
        chars.push_back((c >= 0xD800 && c < 0xE000) ? QChar(0) : QChar(c));
    std::vector<quint32> glyphs(chars.size(), 0);
    int count = static_cast<int>(glyphs.size());
    if (!raw.glyphIndexesForChars(chars.data(), static_cast<int>(chars.size()), glyphs.data(),
                                  &count) ||
        count != static_cast<int>(chars.size()))
        return;
    std::vector<char16_t> charOfGlyph;
    for (int c = 0; c < 0x10000; ++c) {
        if (!decoded->test(c) || glyphs[c] == 0)
            continue;
        if (glyphs[c] >= charOfGlyph.size())
            charOfGlyph.resize(glyphs[c] + 1, 0);
        // Codes come in rising order, so the lowest one the code page has wins a shared glyph.
        if (!charOfGlyph[glyphs[c]])
            charOfGlyph[glyphs[c]] = static_cast<char16_t>(c);
    }
    // If U+2F00 and U+4E00 share glyph 500, charOfGlyph[500] is 0x4E00, as the code page has that
    // one, and m_meant[0x2F00] becomes 0x4E00.
    for (int c = 0; c < 0x10000; ++c)
        if (!decoded->test(c) && glyphs[c] != 0 && glyphs[c] < charOfGlyph.size())
            m_meant[c] = charOfGlyph[glyphs[c]];
}

void PdfUnicodeMap::Mend(char* data, qsizetype size) const {
    const std::string_view piece(data, static_cast<std::size_t>(size));
    if (piece.find(kCMapMark) == std::string_view::npos)
        return;
    // Lines "<cid> <cid> <code>" and "<cid> <cid> [<code> <code> ...]" between beginbfrange and
    // endbfrange; a range "<first> <last> <code>" counts up from its code and stays as it is.
    char* const end = data + size;
    for (char* line = data; line < end;) {
        char* next = std::find(line, end, '\n');
        const int first = line[0] == '<' ? Hex4(line + 1, next) : -1;
        // In "<01f4> <01f4> <2f00>" the second number opens at 7 and the code at 14, hence the
        // length test before either is read.
        const int last =
            first >= 0 && next - line > 14 && line[7] == '<' ? Hex4(line + 8, next) : -1;
        if (last >= 0 && next - line > 14 && line[13] == ' ') {
            char* codes = line + 14;
            if (*codes == '[') {
                for (char* p = codes; p < next; ++p)
                    if (*p == '<')
                        if (const int code = Hex4(p + 1, next); code >= 0)
                            PutHex4(p + 1, Meant(static_cast<char16_t>(code)));
            } else if (*codes == '<' && first == last) {
                // Four digits replace four: "<2f00>" becomes "<4e00>", and the offsets the PDF
                // records stay right.
                if (const int code = Hex4(codes + 1, next); code >= 0)
                    PutHex4(codes + 1, Meant(static_cast<char16_t>(code)));
            }
        }
        line = next == end ? end : next + 1;
    }
}

} // namespace platform::qt
