#include "platform/qt/app/DisplayWatch.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QString>
#include <QThread>

namespace platform::qt {

namespace {

// A message handler has nothing but globals to reach.
DisplayWatch* g_watch = nullptr;
QtMessageHandler g_previous = nullptr;
// 0 watching, 1 the UI thread has been asked to end, 2 it is ending.
std::atomic<int> g_stage{0};

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

std::string Described(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(name) + "=" + value : std::string(name) + " is unset";
}

// What Qt's plugins warn before they end the process.
bool BrokenConnection(const QString& message) {
    return message.startsWith(u"The X11 connection broke") ||
           message.startsWith(u"The Wayland connection broke") ||
           message.startsWith(u"The Wayland connection experienced a fatal error");
}

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    DisplayWatch* watch = g_watch;
    if (watch && watch->WindowStart() && type == QtFatalMsg &&
        message.contains(u"no Qt platform plugin could be initialized")) {
        // Qt has said why above; its advice to reinstall would mislead.
        std::fprintf(stderr, "%s: no display to open a window on (none could be opened: %s, %s)\n",
                     watch->Name().c_str(), Described("DISPLAY").c_str(),
                     Described("WAYLAND_DISPLAY").c_str());
        std::fflush(nullptr);
        ::_exit(1);
    }
    g_previous(type, context, message);
    if (watch && BrokenConnection(message))
        watch->Lost();
}

} // namespace

std::optional<std::string> MissingDisplay(int argc, char** argv) {
    if (Set("QT_QPA_PLATFORM"))
        return std::nullopt;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-platform" || arg == "--platform")
            return std::nullopt;
    }
    if (Set("DISPLAY") || Set("WAYLAND_DISPLAY"))
        return std::nullopt;
    return "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)";
}

DisplayWatch::DisplayWatch(std::function<void()> onLost, bool windowStart, std::string name)
    : m_onLost(std::move(onLost)), m_windowStart(windowStart), m_name(std::move(name)) {
    g_stage = 0;
    g_watch = this;
    g_previous = qInstallMessageHandler(&OnMessage);
}

DisplayWatch::~DisplayWatch() {
    qInstallMessageHandler(g_previous);
    g_watch = nullptr;
}

void DisplayWatch::Lost() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    if (QThread::currentThread() == app->thread()) {
        // A second warning while the run ends: the end is cut short here, before Qt's own end
        // destroys what the ending still uses.
        if (g_stage.exchange(2) == 2) {
            std::fflush(nullptr);
            ::_exit(1);
        }
        End();
    }
    // Another thread: the UI thread is asked to end the run while this one waits.
    int watching = 0;
    if (g_stage.compare_exchange_strong(watching, 1)) {
        QMetaObject::invokeMethod(
            app,
            [this] {
                if (g_stage.exchange(2) != 2)
                    End();
            },
            Qt::QueuedConnection);
    }
    // Should the UI thread not come within a few seconds (it may be waiting for this one), Qt
    // ends the process as it would have; once it has come, the process ends there.
    using namespace std::chrono_literals;
    for (auto waited = 0ms; waited < 3s && g_stage.load() != 2; waited += 10ms)
        std::this_thread::sleep_for(10ms);
    if (g_stage.load() == 2)
        std::this_thread::sleep_for(30s);
}

void DisplayWatch::End() {
    if (m_onLost)
        m_onLost();
    std::fflush(nullptr);
    ::_exit(1);
}

} // namespace platform::qt
