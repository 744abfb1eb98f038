/*
 * Passes text between the application and the desktop's clipboard, and tells whether there is
 * anything to paste.
 */
#include "platform/Clipboard.h"

#include "platform/native/Desktop.h"

BOOL IsClipboardFormatAvailable(UINT format) {
    if (format != CF_TEXT && format != CF_UNICODETEXT)
        return FALSE;
    // An empty text is nothing to paste.
    const std::optional<std::u16string> text = platform::native::ClipboardText();
    // Answering takes the whole text from the desktop, just as pasting does.
    return text && !text->empty() ? TRUE : FALSE;
}

namespace platform {

std::optional<std::u16string> GetClipboardText() {
    return native::ClipboardText();
}

void SetClipboardText(std::u16string_view text) {
    native::SetClipboardText(text);
}

} // namespace platform
