#pragma once
// The running application's resources (platform/RunningResources.h) as the realisation uses them.

#include <optional>
#include <span>
#include <string_view>

#include <QString>

#include "platform/CommandStrings.h"
#include "platform/RunningResources.h"

namespace platform::qt {

using platform::FindResource;
using platform::RunningResources;

// The running application's string, nullopt when there is none.
inline std::optional<std::string_view> LayerString(UINT nID) {
    return platform::AppString(nID);
}

using platform::PromptOf;
using platform::ToolTipOf;

} // namespace platform::qt
