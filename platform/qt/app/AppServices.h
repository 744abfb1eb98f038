#pragma once
// What the layer keeps while a desktop application runs: the input filter, the idle hook, the
// lock-key state, the count of posted messages in flight, and the end
// of the run when it cannot ask (a signal, the desktop session, a lost display), Qt's own texts in
// Japanese, and the status bar's notes. One object per running CWinApp, created with the
// QApplication (AfxWinMain or a test session).

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QMetaObject>
#include <QObject>

class QStatusBar;
class QTranslator;

#include "platform/WinApp.h"
#include "platform/qt/input/LockKeys.h"

namespace platform::qt {

class FrameNative;

class AppServices {
public:
    explicit AppServices(CWinApp& app);
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    CWinApp& App() const { return m_app; }

    // Messages posted and not yet handled or dropped.
    std::shared_ptr<std::atomic<int>> PostedCounter() const { return m_posted; }
    int PostedInFlight() const { return m_posted->load(); }

    // The desktop services behind AfxOleInit; tests can make them fail.
    bool StartDesktopServices();
    void SetDesktopServicesFailure(bool fail) { m_failDesktopServices = fail; }

    // The updates the message loop runs when it runs out of work: toolbar buttons, lock keys.
    void RunIdle();
    void FrameCreated(FrameNative* frame);
    void FrameDestroyed(FrameNative* frame);

    // Where the print module is, when not in its usual places (a test session's build folder).
    const std::string& PrintModule() const { return m_printModule; }
    void SetPrintModule(std::string path) { m_printModule = std::move(path); }

    // Lock keys as the status bar shows them; refreshed at idle after keyboard activity.
    LockKeys CurrentLockKeys() const { return m_locks; }
    void NoteKeyActivity(int qtKey, bool press);

    // The end of the run as a close that cannot ask (a signal, the session manager's last word):
    // unsaved text is kept in a recovery file, the desktop's dialogs answer as cancelled, and
    // every message loop ends; the main window is destroyed after the outermost one, saving the
    // settings as it goes.
    void EndWithoutAsking();
    bool IsEnding() const { return m_ending; }
    // The desktop session is ending: the save prompt, where the session manager lets the
    // program ask (allowsInteraction is asked only then), else the unsaved text kept as above;
    // a text the user chose not to save is not kept afterwards. False when the user cancels,
    // which asks the session manager to cancel the ending.
    bool CommitSession(const std::function<bool()>& allowsInteraction);
    // The display has gone: the end of the run as above, with nobody left to answer, and where
    // nothing may be shown. The unsaved text is kept, the main window is destroyed (its widgets
    // are left as they are), ExitInstance runs and stderr says so; the caller ends the process.
    void EndForLostDisplay();
    bool IsDisplayLost() const { return m_displayLost; }
    // One line in the main frame's status bar when recovery files of earlier runs exist, unless
    // a message is shown there already.
    void NoteRecoveryFiles();
    // The note of NoteReplacedCharacters: counts add up until the event is done.
    void NoteReplaced(std::size_t count);

private:
    void RefreshLockKeys();
    CDocument* Document() const;
    QStatusBar* MainStatusBar() const;
    void ShowReplacedNote();
    // The modified document's text in a recovery file, named on stderr.
    void KeepUnsavedText();

    CWinApp& m_app;
    std::unique_ptr<QObject> m_inputFilter;
    std::unique_ptr<QObject> m_sessionFilter;
    std::unique_ptr<QTranslator> m_qtTexts;
    QMetaObject::Connection m_idle;
    std::shared_ptr<std::atomic<int>> m_posted = std::make_shared<std::atomic<int>>(0);
    bool m_failDesktopServices = false;
    bool m_desktopStarted = false;
    std::vector<FrameNative*> m_frames;
    LockKeys m_locks;
    LockKeys m_trackedLocks; // where the display cannot be asked
    bool m_locksDirty = true;
    bool m_inIdle = false;
    std::string m_printModule;
    bool m_ending = false;
    bool m_displayLost = false;
    std::size_t m_replaced = 0; // characters of the current event that entered as "?"
    // A text kept in a recovery file, or that the user chose not to save as the session ended:
    // not kept (again) while it is unchanged.
    std::optional<std::string> m_settled;
};

// The services of the running application, null when none is running.
AppServices* Services();

} // namespace platform::qt
