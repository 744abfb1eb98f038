#pragma once
// Icon groups of the running application's resources as Qt icons.

#include <QIcon>

#include "platform/text/WinTypes.h"

namespace platform::qt {

// Every size of icon group nID; an empty icon when the group is missing.
QIcon IconGroup(UINT nID);

} // namespace platform::qt
