#pragma once
// The printer's default font: the desktop's Japanese monospace as fontconfig gives it, at the
// size plain text prints in.

#include <QFont>
#include <QString>

namespace platform::qt {

// fontconfig's first choice for "monospace:lang=ja" that writes Japanese and is no fallback
// font ("Droid Sans Fallback" writes kanji in their Chinese forms and takes ASCII from another
// font): IPAGothic, or "Noto Sans Mono CJK JP", whose plain forms are the Japanese ones. Where no
// font writes Japanese, fontconfig's monospace.
QString JapaneseMonospaceFamily();

// That family at 10 points for a device of dpi dots per inch, with the mark for bytes that are
// no character, unhinted so that its widths scale as they are, on paper and in the preview.
QFont PrinterFont(int dpi);

} // namespace platform::qt
