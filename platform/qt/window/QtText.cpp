/*
 * Converts text, paths and colours between the layer's types and Qt's. Window text passes through
 * UTF-16 on its way to and from code page 932, while paths use Qt's file name encoding, and
 * ToQStringWithPath joins the two kinds in one string.
 */
#include "platform/qt/window/QtText.h"

#include <QFile>

#include "platform/text/Cp932.h"

namespace platform::qt {

QString FromUtf16(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

std::u16string ToUtf16(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString ToQString(std::string_view bytes) {
    return FromUtf16(cp932::Decode(bytes));
}

QString FromPath(std::string_view path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string ToPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString ToQStringWithPath(std::string_view bytes, std::string_view path) {
    // Only the first "%1" is replaced. The byte search cannot match inside a double-byte
    // character, whose second byte is 0x40 or higher. With "Open %1?" the match is at 5, and "Open
    // " and "?" are decoded apart from the path.
    const auto at = bytes.find("%1");
    if (at == std::string_view::npos)
        return ToQString(bytes);
    return ToQString(bytes.substr(0, at)) + FromPath(path) + ToQString(bytes.substr(at + 2));
}

CString FromQString(const QString& text) {
    return CString(cp932::Encode(ToUtf16(text)));
}

QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The alpha of the colour is lost, as a COLORREF has no place for it here.
COLORREF FromQColor(const QColor& c) {
    return RGB(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
               static_cast<std::uint8_t>(c.blue()));
}

} // namespace platform::qt
