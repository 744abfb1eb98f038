#pragma once
// One run of the fixture application per test, on the offscreen platform.

#include <gtest/gtest.h>

#include "platform/testing/TestSession.h"
#include "tests/platform/LayerApp.h"

namespace layertest {

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.Start());
        view = app.View();
        frame = app.Frame();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(frame, nullptr);
        session.SetFocus(*view);
        app.log.clear();
    }

    CWnd& Bar(UINT id) { return *frame->m_bar.GetDlgItem(static_cast<int>(id)); }

    TestApp app;
    TestSession session{Resources()};
    TestView* view = nullptr;
    TestFrame* frame = nullptr;
};

using Log = std::vector<std::string>;

} // namespace layertest
