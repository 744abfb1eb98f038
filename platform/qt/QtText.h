#pragma once
// Texts and colours at the Qt boundary: code page 932 bytes to and from Qt text (lossless, see
// Cp932.h), COLORREF to and from QColor. Nothing else converts.

#include <string_view>

#include <QColor>
#include <QString>

#include "platform/text/CString.h"
#include "platform/text/WinTypes.h"

namespace platform::native {

QString ToQString(std::string_view bytes);
CString FromQString(const QString& text);

QColor ToQColor(COLORREF c);
COLORREF FromQColor(const QColor& c);

} // namespace platform::native
