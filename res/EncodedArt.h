#pragma once
// The encoded toolbar bitmap and icon groups, generated from the text art in res/art.

#include "platform/ResourceTables.h"

namespace res::art {

extern const Image kBitmaps[1]; // 128: the toolbar's images
extern const Image kIcons[2];   // 128: the main icon; 129: the document icon

} // namespace res::art
