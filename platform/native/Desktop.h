#pragma once
// The seam for what a running program has of its toolkit and desktop: its start and end, the
// message loop with its posted work and idle time, the clipboard, the system's colours and the
// screen, the wait cursor, the lock keys, and the desktop session's end.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::native {

// What the toolkit tells the running application (the layer implements it for the run).
class Application {
public:
    // The loop has run out of work: the update handlers' states of bars and panes.
    virtual void Idle() = 0;
    // The run ends as a close that cannot ask: a signal, the session manager's last word.
    virtual void EndWithoutAsking() = 0;
    // The desktop session is ending; canAsk tells whether the session manager lets the program
    // ask (asked only when there is something to ask about). False asks to cancel the ending.
    virtual bool CommitSession(const std::function<bool()>& canAsk) = 0;
    // The display has gone: the run ends where nothing may be shown any more.
    virtual void EndForLostDisplay() = 0;

protected:
    ~Application() = default;
};

// A program's run on the toolkit: the toolkit made (and its platform chosen: a start that only
// prints may run where there is no display), signals and the loss of the display told to
// whichever application runs, run() called, the toolkit taken down. run() gets the arguments as
// the program should take them: the toolkit's own options taken out, each argument in the bytes
// the layer names files with (the file system's own on POSIX; on Windows UTF-8 from the wide
// command line, whatever the system's code page, so that any file name survives). Returns
// run()'s status, or 1 after a line on stderr (after name) when a start that opens windows has no
// display to open them on; a signal that ended the run ends the process by it afterwards.
struct ProgramStart {
    int argc = 0;
    char** argv = nullptr;
    std::string name; // the program's, for the desktop and for stderr
    bool opensWindows = true;
    std::function<Application*()> running; // the application running now, if any
    std::function<int(std::vector<std::string> arguments)> run;
};
int RunProgram(const ProgramStart& start);

// The toolkit's services for one run of an application: its own texts in Japanese, the
// keyboard's way to the windows, idle time and the session manager told to app. Made when the
// run begins, destroyed when it ends.
class Session {
public:
    virtual ~Session() = default;
};
std::unique_ptr<Session> StartSession(Application& app);

// The loop: runs until QuitLoop (which ends the innermost, modal ones first); whether one runs.
void RunLoop();
void QuitLoop();
// Every loop ends, the modal ones with the outermost: the run ends without asking. Only while
// one runs.
void QuitAllLoops();
bool LoopRuns();
// The work already posted, and what the desktop sent, without a person's input: for a run that
// prints without a loop.
void ProcessPendingWork();
// Work for later on the UI thread, in the order posted; false when there is no loop to run it.
bool PostWork(std::function<void()> work);

// The desktop's services the program needs (the clipboard), there or not.
bool DesktopServicesAvailable();
// The clipboard's text as it is there (any line breaks); nullopt when it holds none.
std::optional<std::u16string> ClipboardText();
void SetClipboardText(std::u16string_view text);

// A system colour (COLOR_* index) as the desktop's palette has it; nullopt where the toolkit
// has none (no application yet).
std::optional<std::uint32_t> SystemColour(int index);
// The primary screen in pixels; 0 x 0 without one.
struct ScreenSize {
    int width = 0;
    int height = 0;
};
ScreenSize PrimaryScreen();

// The wait cursor over the application, nested.
void BeginWaitCursor();
void EndWaitCursor();

// The lock keys as the display says they stand; false when it cannot be asked (locks unchanged).
struct LockKeys {
    bool caps = false;
    bool num = false;
    bool scroll = false;
    friend bool operator==(const LockKeys&, const LockKeys&) = default;
};
bool QueryLockKeys(LockKeys& locks);

} // namespace platform::native
