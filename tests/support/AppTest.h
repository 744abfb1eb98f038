#pragma once
// A fresh run of the real application for each test, on the offscreen desktop.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/CranvelApp.h"
#include "core/CountRules.h"
#include "core/LimitSettings.h"
#include "editing/CranvelView.h"
#include "mainwnd/MainFrm.h"
#include "platform/Document.h"
#include "platform/profile/AppProfile.h"
#include "platform/testing/TestSession.h"
#include "platform/text/Cp932.h"
#include "res/Resources.h"

inline std::string Utf8(std::string_view cp932Bytes) {
    return cp932::ToUtf8(cp932Bytes).value_or("<not code page 932>");
}

inline std::string Cp932(std::string_view utf8) {
    return cp932::FromUtf8(utf8).value();
}

// The profile as the application sees it, for seeding and checking stored values.
inline AppProfile ProfileIn(const std::filesystem::path& configHome) {
    AppProfile profile("カウンテラ"_sj, configHome / "ranvel" / "user.hive");
    profile.SetRegistryKey(kRegistryKey);
    return profile;
}

class AppTest : public ::testing::Test {
protected:
    explicit AppTest(std::filesystem::path configHome = {})
        : session(AppResources(), std::move(configHome)) {}

    void Start(std::vector<std::string> args = {}) {
        ASSERT_TRUE(session.Start(std::move(args)));
        ASSERT_NE(theApp.m_pMainFrame, nullptr);
        ASSERT_NE(theApp.m_pView, nullptr);
        session.SetFocus(View());
        session.Pump();
    }
    void TearDown() override { session.Close(); }

    CMainFrame& Frame() { return *theApp.m_pMainFrame; }
    CranvelView& View() { return *theApp.m_pView; }
    CWnd& Toolbar() { return *Frame().GetControlBar(AFX_IDW_TOOLBAR); }
    CWnd& Panel() { return *Frame().GetControlBar(IDD_LIMIT_PANEL); }
    CWnd& LimitBox() { return *Panel().GetDlgItem(IDC_LIMIT_CHARS); }
    CWnd& ModeBox() { return *Panel().GetDlgItem(IDC_LIMIT_MODE); }
    CWnd& MessageLine() { return *Panel().GetDlgItem(IDC_LIMIT_MESSAGE); }

    std::string HalfLabel() { return session.WindowText(*Toolbar().GetDlgItem(IDC_HALF_COUNT)); }
    std::string FullLabel() { return session.WindowText(*Toolbar().GetDlgItem(IDC_FULL_COUNT)); }
    std::string Message() { return session.WindowText(MessageLine()); }
    COLORREF MessageColour() { return session.StaticTextColour(MessageLine()); }
    std::string Text() { return Utf8(View().GetText().View()); }

    // The text of the edit view, set as a loaded file would be, then counted by a key release.
    void SetText(std::string_view utf8) {
        View().SetText(Cp932(utf8));
        // The caret to the end, where the next character goes.
        View().SendMessage(EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
        View().SendMessage(WM_KEYUP, 0, 0);
        session.Pump();
    }
    void ChooseMode(int index) {
        session.ChooseComboItem(ModeBox(), index);
        session.Pump();
    }
    void Type(std::string_view utf8) {
        session.TypeText(utf8, &View());
        session.Pump();
    }

    TestSession session;
};
