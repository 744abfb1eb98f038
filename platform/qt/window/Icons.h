#pragma once
// Icon groups of the running application's resources as Qt icons.

#include <cstdint>
#include <span>

#include <QIcon>

#include "platform/text/WinTypes.h"

namespace platform::qt {

// Every size of icon group nID; an empty icon when the group is missing.
QIcon IconGroup(UINT nID);
// Every size of an icon group's bytes (ICO); an empty icon when they hold none.
QIcon IconFromGroup(std::span<const std::uint8_t> group);

} // namespace platform::qt
