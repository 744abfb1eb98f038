// A keystroke through the Win32 realisation of the seam, beside edit_keys.exe's bare EDIT: the
// same text, keys and paint, into the seam's edit window, whose owner enters each WM_CHAR's
// character with Replace as the layer does (and Backspace's removal), so that the figure is the
// realisation's cost over the system's control.
//
//   seam_keys.exe [KEYSTROKES]
//
// Prints the median, the fastest and the 90th percentile of each, in milliseconds, and the time
// the whole text took to go in.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/JapaneseText.h"
#include "bench/windows/KeyTiming.h"
#include "platform/native/Controls.h"
#include "platform/native/Desktop.h"
#include "platform/text/Cp932.h"
#include "platform/win32/NativeWindow.h"

using namespace keytiming;

namespace {

namespace platn = platform::native;

// The layer's part of a keystroke, as little of it as enters the character.
class Owner final : public platn::WindowOwner {
public:
    std::intptr_t Send(std::uint32_t message, std::uintptr_t wParam, std::intptr_t) override {
        if (message != WM_CHAR || !edit)
            return 0;
        const std::size_t caret = edit->Caret();
        if (wParam == '\b') {
            if (caret > 0)
                edit->Replace(caret - 1, caret, u"");
        } else {
            edit->Replace(caret, caret,
                          cp932::Decode(std::string{static_cast<char>(wParam >> 8),
                                                    static_cast<char>(wParam)}));
        }
        return 0;
    }
    void Post(std::uint32_t, std::uintptr_t, std::intptr_t) override {}
    void Notify(std::uint32_t) override {}
    void Command(std::uint32_t) override {}
    platn::CommandState QueryCommand(std::uint32_t) override { return {}; }
    bool TakesKeys() override { return true; }
    bool PreTranslateKey(const platn::KeyStroke&) override { return false; }
    bool ClaimsShortcut(const platn::KeyStroke&) override { return true; }
    platn::Colours ControlColours() override { return {0, 0xFFFFFF, 0xFFFFFF}; }
    std::vector<platn::ContextMenuItem> ContextMenu() override { return {}; }
    void ContentsChanged() override {}
    std::vector<RecentFile> RecentFiles() override { return {}; }
    platn::EditWindow* edit = nullptr;
};

} // namespace

int main(int argc, char** argv) {
    const int keystrokes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    Owner frameOwner, viewOwner;
    platn::CreateParams frameParams;
    frameParams.kind = platn::WindowKind::Generic;
    frameParams.style = WS_OVERLAPPEDWINDOW;
    frameParams.rect = {0, 0, kWidth, kHeight};
    const auto window = platn::MakeWindow(frameOwner, frameParams, nullptr);
    platn::CreateParams viewParams;
    viewParams.kind = platn::WindowKind::Edit;
    // Wrapped like the editor's view: no horizontal scrolling.
    viewParams.style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE;
    viewParams.exStyle = WS_EX_CLIENTEDGE;
    viewParams.rect = {0, 0, kWidth, kHeight};
    auto view = window ? platn::MakeWindow(viewOwner, viewParams, window.get()) : nullptr;
    if (!view)
        return 1;
    auto& edit = dynamic_cast<platn::EditWindow&>(*view);
    viewOwner.edit = &edit;
    HWND handle = win32::BaseOf(&edit)->Handle();
    window->Show(true);
    edit.Focus();
    Pump();

    const std::u16string text = cp932::Decode(bench::MakeJapaneseText(kTextBytes));
    const double start = Now();
    edit.SetWholeText(text, false);
    edit.Select(edit.Size(), edit.Size());
    edit.ShowCaret();
    Pump();
    std::printf("text_in_ms %.1f\n", Now() - start);

    Print("keystroke_at_end", Of(Type(handle, keystrokes, -1, true)));
    Print("keystroke_at_start", Of(Type(handle, keystrokes, 0, true)));
    return 0;
}
