/*
 * Converts between code page 932 bytes and QString by way of UTF-16, passing explicit lengths
 * rather than relying on a terminating zero.
 */
#include <QString>

#include "platform/detail/NativeWindow.h"
#include "platform/text/Cp932.h"

namespace platform::detail {

QString ToQString(std::string_view bytes) {
    const std::u16string text = cp932::Decode(bytes);
    // QString copies the units here, so the result outlives text.
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

CString FromQString(const QString& text) {
    return CString(cp932::Encode(
        {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())}));
}

} // namespace platform::detail
