#pragma once
// The desktop clipboard, for text.

#include <optional>
#include <string>
#include <string_view>

#include "platform/text/WinTypes.h"

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_UNICODETEXT = 13;

// TRUE while the clipboard holds data of the format; both text formats ask for a text that is
// not empty.
BOOL IsClipboardFormatAvailable(UINT format);

namespace platform {

// The clipboard's text as it is there (Unicode, any line breaks); nullopt when it holds none.
std::optional<std::u16string> GetClipboardText();
void SetClipboardText(std::u16string_view text);

} // namespace platform
