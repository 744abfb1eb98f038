// A program's run on Qt: the platform chosen (a start without windows runs where there is no
// display), the display watched, signals made events of the loop, the QApplication made for the
// run and taken down after it.

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <QApplication>

#include "platform/native/Desktop.h"
#include "platform/qt/app/DisplayWatch.h"
#include "platform/qt/app/SignalWatch.h"

namespace platform::native {

namespace {

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

Application* Running(const ProgramStart& start) {
    return start.running ? start.running() : nullptr;
}

} // namespace

int RunProgram(const ProgramStart& start) {
    int argc = start.argc;
    // A window needs a display, and without one the run ends, saying why.
    if (start.opensWindows)
        if (const std::optional<std::string> missing = qt::MissingDisplay(argc, start.argv)) {
            std::fprintf(stderr, "%s: %s\n", start.name.c_str(), missing->c_str());
            return 1;
        }
    // Printing and registration need no window: without a display they run on Qt's offscreen
    // platform, their failures told on stderr.
    if (!start.opensWindows && !HasDisplay() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A display that goes away ends the run as a signal does, with status 1.
    const qt::DisplayWatch display(
        [&start] {
            if (Application* app = Running(start))
                app->EndForLostDisplay();
        },
        start.opensWindows, start.name);
    // A file size limit (ulimit -f) makes a write fail with EFBIG, which is reported, instead of
    // ending the program with the user's text.
    std::signal(SIGXFSZ, SIG_IGN);
    int code = 0;
    int signal = 0;
    {
        // Qt takes its own options out of argv, which ends at the first null then.
        QApplication qtApp(argc, start.argv);
        // So that the task bar groups the windows under the program's desktop entry and icon:
        // the class of WM_CLASS on X11, the application id on Wayland.
        const QString desktopName = QString::fromStdString(start.name);
        QCoreApplication::setApplicationName(desktopName);
        QGuiApplication::setDesktopFileName(desktopName);
        // SIGTERM, SIGHUP and SIGINT end the run as a close that cannot ask.
        const qt::SignalWatch watch([&start](int) {
            if (Application* app = Running(start))
                app->EndWithoutAsking();
        });
        if (start.run) {
            std::vector<std::string> arguments;
            for (int i = 0; i < argc && start.argv[i]; ++i)
                arguments.emplace_back(start.argv[i]);
            code = start.run(std::move(arguments));
        }
        signal = watch.Received();
    }
    // Everything is kept: now end by the signal, as its sender expects.
    if (signal != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    return code;
}

} // namespace platform::native
