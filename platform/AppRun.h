#pragma once
// One run of the application as the toolkit tells it: idle time (the bars' states, the lock keys),
// a close that cannot ask (a signal, the session manager's last word), the desktop session's end
// and a lost display. What such an end keeps of the user's text is decided here, for every
// realisation: the text in a recovery file, the settings saved, a line on stderr.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/native/Desktop.h"

class CWinApp;

namespace platform {

class AppRun final : public native::Application {
public:
    explicit AppRun(CWinApp& app) : m_app(app) {}
    AppRun(const AppRun&) = delete;
    AppRun& operator=(const AppRun&) = delete;

    // Toolbar buttons and status-bar panes of every frame as their update handlers say, the lock
    // keys as the display has them.
    void Idle() override;
    // The end of the run as a close that cannot ask: unsaved text is kept in a recovery file, the
    // desktop's dialogs answer as cancelled, and every message loop ends; the main window is
    // destroyed after the outermost one, saving the settings as it goes.
    void EndWithoutAsking() override;
    // The save prompt, where the session manager lets the program ask (canAsk is asked only
    // then), else the unsaved text kept as above; a text the user chose not to save is not kept
    // afterwards. False when the user cancels.
    bool CommitSession(const std::function<bool()>& canAsk) override;
    // The end of the run as above, with nobody left to answer, and where nothing may be shown:
    // the unsaved text is kept, the main window is destroyed (its native windows are left as they
    // are), ExitInstance runs and stderr says so; the realisation ends the process.
    void EndForLostDisplay() override;

    bool IsEnding() const { return m_ending; }
    bool IsDisplayLost() const { return m_displayLost; }
    // One line in the main frame's status bar when recovery files of earlier runs exist, unless
    // a message is shown there already.
    void NoteRecoveryFiles();
    // Characters of the current event that entered as "?": said once the event is done.
    void NoteReplaced(std::size_t count);
    void ShowReplacedNote();

private:
    // The modified document's text in a recovery file, named on stderr.
    void KeepUnsavedText();

    CWinApp& m_app;
    bool m_ending = false;
    bool m_displayLost = false;
    bool m_inIdle = false;
    native::LockKeys m_locks;
    std::size_t m_replaced = 0;
    // A text kept in a recovery file, or that the user chose not to save as the session ended:
    // not kept (again) while it is unchanged.
    std::optional<std::string> m_settled;
};

} // namespace platform
