/*
 * Tells whether the clipboard holds text, reads that text and replaces it, as UTF-16 on Qt's
 * clipboard. Every call fetches the clipboard anew through one helper, so without a GUI
 * application the queries find nothing and a write is dropped.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// Null before the application object exists or after it is gone.
QClipboard* Clipboard() {
    // A plain QCoreApplication fails the cast and gives null too, as it has no clipboard.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::clipboard()
               : nullptr;
}

} // namespace

BOOL IsClipboardFormatAvailable(UINT format) {
    if (format != CF_TEXT && format != CF_UNICODETEXT)
        return FALSE;
    const QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    // An empty text is nothing to paste.
    return data && data->hasText() && !data->text().isEmpty() ? TRUE : FALSE;
}

namespace platform {

// An empty text comes back as an empty string here, though IsClipboardFormatAvailable answers
// FALSE for it.
std::optional<std::u16string> GetClipboardText() {
    const QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasText())
        return std::nullopt;
    const QString text = data->text();
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

// QString copies the characters, so the view need only last for the call.
void SetClipboardText(std::u16string_view text) {
    if (QClipboard* clipboard = Clipboard())
        clipboard->setText(QString(reinterpret_cast<const QChar*>(text.data()),
                                   static_cast<qsizetype>(text.size())));
}

} // namespace platform
