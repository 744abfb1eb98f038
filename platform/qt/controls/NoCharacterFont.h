#pragma once
// The mark for a byte that is no character: U+0080, U+F8F0 to U+F8F3 (0x80, 0xA0, 0xFD to 0xFF)
// and U+F700 to U+F7FF (a lead byte without its trail, a byte of an undefined pair, a lone CR or
// LF, as the codec decodes them). Fonts give those code points an apple, a logo or a box,
// whichever font the machine happens to have first; here they take one glyph, a dotted box of
// half width, from a font of that one glyph that the program makes itself. Every font that shows
// or prints the text names it right after its own family, so that it wins for these code points
// and for nothing else, on screen and on paper alike.

#include <QByteArray>
#include <QFont>
#include <QString>

namespace platform::qt {

// The TrueType font of the mark.
QByteArray NoCharacterFontData();
// Its family, given to Qt as an application font the first time (a QGuiApplication must run).
QString NoCharacterFamily();
// font with the mark's family after its own families.
QFont WithNoCharacterMark(QFont font);

} // namespace platform::qt
