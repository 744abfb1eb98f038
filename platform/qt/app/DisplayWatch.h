#pragma once
// The display the windows are on: a start without one, and its loss during the run.
//
// Qt's platform plugins end the process when the connection to the display breaks: xcb with
// exit(1), after which the static objects are destroyed behind Qt's back, Wayland with _exit(1)
// from its event thread. Both warn first. The watch sees that warning, has the UI thread end the
// run as a close that cannot ask, and then ends the process with status 1 itself, so that nothing
// runs on Qt's objects afterwards.

#include <functional>
#include <optional>
#include <string>

namespace platform::qt {

// Why a start that opens windows cannot: no Qt platform asked for (by QT_QPA_PLATFORM or
// -platform) and neither DISPLAY nor WAYLAND_DISPLAY set. nullopt when there may be a display.
std::optional<std::string> MissingDisplay(int argc, char** argv);

class DisplayWatch {
public:
    // onLost runs once, on the UI thread, when the connection breaks. windowStart: the start
    // opens windows, so a platform that cannot start at all ends the program with status 1 and
    // a line on stderr (after name), not with Qt's abort.
    DisplayWatch(std::function<void()> onLost, bool windowStart, std::string name);
    // Qt's own message handling again.
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

    // The connection broke, as a plugin said on the calling thread. Returns only where the UI
    // thread does not come to end the run, and then Qt ends the process.
    void Lost();
    bool WindowStart() const { return m_windowStart; }
    const std::string& Name() const { return m_name; }

private:
    [[noreturn]] void End();

    std::function<void()> m_onLost;
    bool m_windowStart;
    std::string m_name;
};

} // namespace platform::qt
