/*
 * Chooses the family for printing and makes the font from it. JapaneseMonospaceFamily walks
 * fontconfig's sorted matches, takes the first suitable one that covers Japanese and otherwise
 * falls back to the first suitable one, then to Qt's fixed font. PrinterFont sizes that family for
 * the device's resolution.
 */
#include "platform/qt/print/PrintFont.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>

#include "platform/qt/controls/NoCharacterFont.h"

namespace platform::qt {

namespace {

// The size plain text prints in.
constexpr double kPointSize = 10.0;

QString FamilyOf(FcPattern* font) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch || !family)
        return {};
    // The string belongs to the pattern, so it is copied before the font set is destroyed.
    return QString::fromUtf8(reinterpret_cast<const char*>(family));
}

bool WritesJapanese(FcPattern* font) {
    FcLangSet* langs = nullptr;
    return FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch && langs &&
           FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
}

} // namespace

QString JapaneseMonospaceFamily() {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("monospace:lang=ja"));
    if (!pattern)
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    // Both substitutions must come before the sort: they add the user's configuration and the
    // default values to the pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    // In fontconfig's order, so that the desktop's own preferences hold.
    QString first;
    QString japanese;
    for (int i = 0; sorted && i < sorted->nfont && japanese.isEmpty(); ++i) {
        const QString family = FamilyOf(sorted->fonts[i]);
        if (family.isEmpty() || family.contains(QStringLiteral("Fallback"), Qt::CaseInsensitive))
            continue;
        // Remembered in case no later font covers Japanese.
        if (first.isEmpty())
            first = family;
        if (WritesJapanese(sorted->fonts[i]))
            japanese = family;
    }
    if (sorted)
        FcFontSetDestroy(sorted);
    if (!japanese.isEmpty())
        return japanese;
    return first.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont).family() : first;
}

QFont PrinterFont(int dpi) {
    QFont font(JapaneseMonospaceFamily());
    // In pixels, so that the screen's resolution plays no part: 10 points at 1200 dpi are 166.7,
    // rounded to 167.
    font.setPixelSize(std::max(1, qRound(kPointSize * dpi / 72.0)));
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return WithNoCharacterMark(font);
}

} // namespace platform::qt
