#pragma once
// The running application's resources: a lookup of its tables by id, its strings, and the parts
// of a command's string (the status-bar prompt and the tooltip).

#include <optional>
#include <span>
#include <string_view>

#include <QString>

#include "platform/ResourceTables.h"

namespace platform::qt {

// The resources of the running application, null when none runs with any.
const res::ResourceSet* RunningResources();

// The entry with the id of one of its tables, for example FindResource(&res::ResourceSet::icons,
// 128); null when missing.
template <class T> const T* FindResource(std::span<const T> res::ResourceSet::*table, UINT id) {
    const res::ResourceSet* resources = RunningResources();
    return resources ? res::Find(resources->*table, id) : nullptr;
}

// The running application's string, nullopt when there is none.
std::optional<std::string_view> LayerString(UINT nID);

// The status-bar prompt: before the first line break, at most 255 bytes.
std::string_view PromptOf(std::string_view commandString);
// The tooltip: after the first line break up to the next; nullopt without a line break.
std::optional<std::string_view> ToolTipOf(std::string_view commandString);
// At most maxChars characters (code points) of text.
QString CutToCharacters(const QString& text, int maxChars);

} // namespace platform::qt
