#pragma once
// Icon groups of the running application's resources as Qt icons.

#include <QIcon>

#include "platform/text/WinTypes.h"

namespace platform::native {

// Every size of icon group nID; an empty icon when the group is missing.
QIcon IconGroup(UINT nID);

} // namespace platform::native
