#pragma once
// The parts of a command's string (code page 932): the status-bar prompt, then after a line
// break the tooltip.

#include <optional>
#include <string_view>

namespace platform {

// The status-bar prompt: before the first line break, at most 255 bytes.
std::string_view PromptOf(std::string_view commandString);
// The tooltip: after the first line break up to the next; nullopt without a line break.
std::optional<std::string_view> ToolTipOf(std::string_view commandString);

} // namespace platform
