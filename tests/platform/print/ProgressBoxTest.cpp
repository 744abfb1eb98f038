// The printing progress box under Wine: its texts, shown only once a job lasts, Cancel heard at
// the next page, the owner's input taken meanwhile and given back.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>

#include "platform/text/Cp932.h"
#include "platform/win32/print/PrintDialogs.h"

namespace {

std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

HWND MakeOwner() {
    return CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

TEST(ProgressBox, ShowsItsTextsOnceAJobLastsAndHearsCancel) {
    const HWND owner = MakeOwner();
    ASSERT_TRUE(owner);
    win32::ProgressBox box;
    const std::string caption = cp932::Encode(u"印刷中");
    const std::string label = cp932::Encode(u"日本語.txt\nページ 1 / 3");
    ASSERT_TRUE(box.Show(caption, label, 0, 3, reinterpret_cast<std::uintptr_t>(owner)));
    const HWND window = reinterpret_cast<HWND>(box.Handle());
    ASSERT_TRUE(window);
    EXPECT_FALSE(IsWindowVisible(window)) << "a short job shows no box";
    EXPECT_FALSE(IsWindowEnabled(owner));
    EXPECT_EQ(TextOf(window), L"印刷中");
    EXPECT_EQ(TextOf(GetDlgItem(window, 100)), L"日本語.txt\r\nページ 1 / 3");

    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    ASSERT_TRUE(box.Show(caption, label, 1, 3, reinterpret_cast<std::uintptr_t>(owner)));
    EXPECT_TRUE(IsWindowVisible(window));

    // A click on Cancel waits in the queue until the next page asks.
    PostMessageW(GetDlgItem(window, win32::ProgressBox::kCancelId), BM_CLICK, 0, 0);
    EXPECT_FALSE(box.Show(caption, label, 2, 3, reinterpret_cast<std::uintptr_t>(owner)));
    box.Close();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(IsWindowEnabled(owner));

    // The next job starts afresh.
    EXPECT_TRUE(box.Show(caption, label, 0, 1, reinterpret_cast<std::uintptr_t>(owner)));
    box.Close();
    DestroyWindow(owner);
}

TEST(ProgressBox, EscAndTheCloseBoxCancelToo) {
    for (const UINT message : {WM_KEYDOWN, WM_CLOSE}) {
        SCOPED_TRACE(message);
        win32::ProgressBox box;
        ASSERT_TRUE(box.Show("Printing", "a", 0, 1, 0));
        const HWND window = reinterpret_cast<HWND>(box.Handle());
        if (message == WM_KEYDOWN)
            PostMessageW(GetDlgItem(window, win32::ProgressBox::kCancelId), WM_KEYDOWN, VK_ESCAPE,
                         0);
        else
            PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_FALSE(box.Show("Printing", "a", 1, 1, 0));
    }
}

} // namespace
