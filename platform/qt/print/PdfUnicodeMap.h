#pragma once
// The text read back from a printed PDF is the text that was printed. Qt's PDF writer maps each
// glyph of an embedded font back to the lowest code point the font draws with that glyph: in a
// CJK font that is often a Kangxi radical (U+2F00 for 一), a space of another width (U+2003 for
// the ideographic space) or a sign of another mapping (U+301C for ～), so that a copy or a search
// in the PDF finds other characters than the page shows. What is printed here is only ever what
// code page 932 decodes to; a code point outside that set that shares its glyph with one inside
// stands for that one. The writer's maps (uncompressed CMaps) are mended in place, byte for byte
// as long, as they pass on to the file.

#include <vector>

#include <QFont>

namespace platform::qt {

class PdfUnicodeMap {
public:
    // For the font the text is printed in.
    explicit PdfUnicodeMap(const QFont& font);
    // A piece of the PDF as the writer hands it over; a ToUnicode map in it is mended.
    void Mend(char* data, qsizetype size) const;
    // What the map of the font gives for the code point: itself, or the character it stands for.
    char16_t Meant(char16_t code) const { return m_meant[code] ? m_meant[code] : code; }

private:
    std::vector<char16_t> m_meant; // by code point; 0: as it is
};

} // namespace platform::qt
