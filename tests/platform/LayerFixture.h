#pragma once
// One run of the fixture application per test, on the offscreen platform.

#include "platform/testing/TestSession.h"
#include "tests/platform/LayerApp.h"

namespace layertest {

using LayerTest = LayerTestOn<TestSession>;

} // namespace layertest
