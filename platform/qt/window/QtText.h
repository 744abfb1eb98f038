#pragma once
// Texts and colours at the Qt boundary: code page 932 bytes to and from Qt text (lossless, see
// Cp932.h), COLORREF to and from QColor. Nothing else converts.

#include <string>
#include <string_view>

#include <QColor>
#include <QString>

#include "platform/text/CString.h"
#include "platform/text/WinTypes.h"

namespace platform::qt {

QString ToQString(std::string_view bytes);
CString FromQString(const QString& text);
// The same UTF-16 text.
QString FromUtf16(std::u16string_view text);
std::u16string ToUtf16(const QString& text);

// A path in the system's own bytes, and back; never through code page 932.
QString FromPath(std::string_view path);
std::string ToPath(const QString& path);
// A code page 932 text whose "%1" stands for a file's name or path in the system's bytes.
QString ToQStringWithPath(std::string_view bytes, std::string_view path);

QColor ToQColor(COLORREF c);
COLORREF FromQColor(const QColor& c);

} // namespace platform::qt
