/*
 * Splits a command's string into prompt and tooltip, both views into the caller's text, which must
 * outlive them.
 */
#include "platform/CommandStrings.h"

#include "platform/ResourceTables.h"
#include "platform/text/Cp932.h"

namespace platform {

std::string_view PromptOf(std::string_view commandString) {
    std::string_view prompt = commandString.substr(0, commandString.find('\n'));
    if (prompt.size() > 255) {
        // Cut at a character boundary of code page 932.
        std::size_t end = 0;
        // Whole characters are counted from the start: after 254 single bytes a double-byte
        // character would end at 256, so the cut falls at 254.
        while (end < prompt.size()) {
            const std::size_t len =
                cp932::IsLeadByte(static_cast<unsigned char>(prompt[end])) ? 2 : 1;
            if (end + len > 255)
                break;
            end += len;
        }
        prompt = prompt.substr(0, end);
    }
    return prompt;
}

std::optional<std::string_view> ToolTipOf(std::string_view commandString) {
    const auto nl = commandString.find('\n');
    if (nl == std::string_view::npos)
        return std::nullopt;
    return res::FieldOf(commandString, 1);
}

} // namespace platform
