#pragma once
// One run of the fixture application per test on the test realisation of the seam: the layer's
// own behaviour with no toolkit between it and the test, in every build.

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/native/Desktop.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/seam/TestSeam.h"
#include "tests/platform/LayerApp.h"

namespace layertest {

namespace seam = platform::testseam;

// Modifier bits for keys.
inline constexpr unsigned kShift = 1;
inline constexpr unsigned kCtrl = 2;

// The run as the program starts it (CWinApp::StartRun), its settings in a folder of the test's
// own (on Windows the registry); Pump runs the posted work and then the idle time, as a loop
// would.
class SeamSession {
public:
    // configHome empty: a fresh folder, removed with the session.
    explicit SeamSession(const res::ResourceSet& resources, std::filesystem::path configHome = {})
        : m_resources(resources), m_home(std::move(configHome)), m_ownsHome(m_home.empty()) {
        seam::Reset();
        if (m_ownsHome)
            m_home = std::filesystem::temp_directory_path() /
                     ("ranvel-seam-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_home);
#ifndef _WIN32
        setenv("XDG_CONFIG_HOME", m_home.c_str(), 1);
        setenv("XDG_STATE_HOME", (m_home / "state").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (m_home / "runtime").c_str(), 1);
#endif
    }
    ~SeamSession() {
        Close();
        if (m_ownsHome) {
            std::error_code ignored;
            std::filesystem::remove_all(m_home, ignored);
        }
    }
    SeamSession(const SeamSession&) = delete;
    SeamSession& operator=(const SeamSession&) = delete;

    const std::filesystem::path& ConfigHome() const {
        return m_home;
    }
    ScriptedDialogs& Dialogs() {
        return m_dialogs;
    }

    BOOL Start(std::vector<std::string> args = {}) {
        CWinApp* app = AfxGetApp();
        if (!app)
            return FALSE;
        args.insert(args.begin(), "ranvel");
        app->SetDialogResponder(&m_dialogs);
        m_started = true;
        if (!app->StartRun(m_resources, std::move(args))) {
            Finish();
            return FALSE;
        }
        Pump();
        return TRUE;
    }
    void Pump() {
        platform::native::ProcessPendingWork();
        if (seam::TheDesktop().app)
            seam::TheDesktop().app->Idle();
        platform::native::ProcessPendingWork();
    }
    // WM_CLOSE to the main window; a close that was cancelled ends the run all the same.
    void Close() {
        if (!m_started)
            return;
        if (CWnd* main = AfxGetApp()->m_pMainWnd) {
            main->SendMessage(WM_CLOSE);
            Pump();
        }
        Finish();
    }

    // The native window of a window of the layer.
    static seam::TestWindow& Native(const CWnd& wnd) {
        return *seam::TestWindow::Of(wnd.Seam());
    }
    static void SetFocus(CWnd& wnd) {
        wnd.SetFocus();
    }
    static bool HasFocus(const CWnd& wnd) {
        return Native(wnd).HasFocus();
    }

    // What the frame's menu item shows for a command, as the toolkit asks when the menu opens.
    bool MenuItemEnabled(UINT id) {
        return MainOwner().QueryCommand(id).enabled;
    }
    bool MenuItemChecked(UINT id) {
        return MainOwner().QueryCommand(id).checked;
    }
    // A menu item chosen: its command, carried out by the layer if its handler enables it.
    void ChooseMenuItem(UINT id) {
        MainOwner().Command(id);
        Pump();
    }

    // The frame's toolbar's button for a command, as the layer sets it at idle time.
    bool ToolbarButtonEnabled(UINT id) {
        Pump();
        const seam::ToolBarState& bar = ToolBar();
        for (std::size_t i = 0; i < bar.buttons.size(); ++i)
            if (bar.buttons[i].id == id)
                return bar.states[i].enabled;
        return false;
    }
    std::string ToolbarButtonTooltip(UINT id) {
        for (const platform::native::ToolButton& button : ToolBar().buttons)
            if (button.id == id)
                return button.tooltip;
        return "no such button";
    }
    // A click is only possible on a button shown and enabled; then it is the button's command.
    bool ClickToolbarButton(UINT id) {
        seam::TestWindow& bar = Native(App().Frame()->m_toolBar);
        if (!bar.OnScreen() || !ToolbarButtonEnabled(id))
            return false;
        bar.Owner().Command(id);
        Pump();
        return true;
    }

    // A combo box's item picked: shown, then the control's notification.
    void ChooseComboItem(CWnd& box, int index) {
        seam::TestWindow& native = Native(box);
        dynamic_cast<platform::native::ComboBoxWindow&>(native).Choose(index);
        native.Owner().Notify(CBN_SELCHANGE);
        Pump();
    }

    // A key pressed and let go with its modifiers around it, to the focus window, as a
    // realisation hands keys on: to the layer's keyboard rules first, then what they leave to
    // the window as WM_KEYDOWN and WM_KEYUP.
    void KeyClick(UINT vk, unsigned modifiers = 0) {
        platform::native::Modifiers held;
        const auto stroke = [&](UINT key, bool release) {
            seam::Desktop& desktop = seam::TheDesktop();
            seam::TestWindow* target = desktop.focus;
            ASSERT_NE(target, nullptr);
            desktop.modifiers = held;
            desktop.keyEvent = true;
            if (target->Owner().TakesKeys() &&
                !target->Owner().PreTranslateKey({key, held, release, false}))
                target->Owner().Send(release ? WM_KEYUP : WM_KEYDOWN, key,
                                     release ? LPARAM{0xC0000001} : LPARAM{1});
            desktop.keyEvent = false;
            Pump();
        };
        if (modifiers & kShift) {
            stroke(VK_SHIFT, false);
            held.shift = true;
        }
        if (modifiers & kCtrl) {
            stroke(VK_CONTROL, false);
            held.ctrl = true;
        }
        stroke(vk, false);
        stroke(vk, true);
        if (modifiers & kCtrl) {
            held.ctrl = false;
            stroke(VK_CONTROL, true);
        }
        if (modifiers & kShift) {
            held.shift = false;
            stroke(VK_SHIFT, true);
        }
    }

private:
    static const seam::ToolBarState& ToolBar() {
        return dynamic_cast<const seam::ToolBarState&>(Native(App().Frame()->m_toolBar));
    }
    platform::native::WindowOwner& MainOwner() {
        return Native(*AfxGetApp()->m_pMainWnd).Owner();
    }

    void Finish() {
        CWinApp* app = AfxGetApp();
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        Pump();
        app->ExitInstance();
        app->SetDialogResponder(nullptr);
        app->EndRun();
        m_started = false;
    }

    const res::ResourceSet& m_resources;
    std::filesystem::path m_home;
    bool m_ownsHome;
    ScriptedDialogs m_dialogs;
    bool m_started = false;
};

using LayerTest = LayerTestOn<SeamSession>;

} // namespace layertest
