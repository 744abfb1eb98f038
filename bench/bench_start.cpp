// A first start to the first mapped window, and the resident memory once the window is up: the
// editor beside bare_window (a bare Qt window with the same widgets and the same Japanese texts),
// one after the other in each iteration, each on a private X server with a fresh settings folder.
// Run: build/bench/bench_start (a Release build; needs Xvfb).

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Xvfb on a display it picks itself, so that runs beside other X servers never meet.
class XServer {
public:
    XServer() {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24",
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char number[16] = {};
        const ssize_t n = ::read(fds[0], number, sizeof number - 1);
        ::close(fds[0]);
        if (n <= 0)
            return;
        // Built by appending: GCC 12 warns (-Wrestrict) on the concatenation.
        m_name = ":";
        m_name.append(number, static_cast<std::size_t>(n));
        m_name.erase(m_name.find_last_not_of("\n") + 1);
        m_display = XOpenDisplay(m_name.c_str());
        if (m_display)
            XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
    }
    ~XServer() {
        if (m_display)
            XCloseDisplay(m_display);
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool Up() const { return m_display != nullptr; }
    const std::string& Name() const { return m_name; }

    void Forget() {
        while (XPending(m_display)) {
            XEvent e;
            XNextEvent(m_display, &e);
        }
    }
    // Waits for a window of a program's own (not a menu or a tip) to be mapped on the root.
    bool WaitForMap(std::chrono::seconds limit) {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            while (XPending(m_display)) {
                XEvent e;
                XNextEvent(m_display, &e);
                if (e.type == MapNotify && !e.xmap.override_redirect)
                    return true;
            }
            pollfd p{ConnectionNumber(m_display), POLLIN, 0};
            ::poll(&p, 1, 100);
        }
        return false;
    }

private:
    pid_t m_pid = -1;
    std::string m_name;
    Display* m_display = nullptr;
};

struct Started {
    double seconds = 0;
    double residentMegabytes = 0;
};

double ResidentMegabytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024;
    return 0;
}

// Starts the program with a settings folder of its own, and ends it once its window is up and
// it has settled.
std::optional<Started> Start(XServer& x, const char* program) {
    char folder[] = "/tmp/bench_start.XXXXXX";
    if (!::mkdtemp(folder))
        return std::nullopt;
    x.Forget();
    const auto begin = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("DISPLAY", x.Name().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("XDG_CONFIG_HOME", folder, 1);
        ::setenv("XDG_STATE_HOME", folder, 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(program, program, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::optional<Started> started;
    if (x.WaitForMap(std::chrono::seconds(20))) {
        started = Started{std::chrono::duration<double>(Clock::now() - begin).count(), 0};
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        started->residentMegabytes = ResidentMegabytes(pid);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    fs::remove_all(folder);
    return started;
}

void StartToTheFirstMappedWindow(benchmark::State& state, XServer& x) {
    if (!x.Up()) {
        state.SkipWithError("no X server (Xvfb)");
        return;
    }
    double editor = 0, bare = 0, editorMemory = 0, bareMemory = 0;
    for (auto _ : state) {
        const auto e = Start(x, RANVEL_PATH);
        const auto b = Start(x, BARE_WINDOW_PATH);
        if (!e || !b) {
            state.SkipWithError("a window did not come up");
            return;
        }
        state.SetIterationTime(e->seconds);
        editor += e->seconds;
        bare += b->seconds;
        editorMemory += e->residentMegabytes;
        bareMemory += b->residentMegabytes;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["editor_ms"] = 1000 * editor / n;
    state.counters["bare_ms"] = 1000 * bare / n;
    state.counters["ratio"] = editor / bare;
    state.counters["editor_rss_MB"] = editorMemory / n;
    state.counters["bare_rss_MB"] = bareMemory / n;
    state.counters["rss_ratio"] = editorMemory / bareMemory;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    {
        XServer x;
        benchmark::RegisterBenchmark("StartToTheFirstMappedWindow", StartToTheFirstMappedWindow,
                                     std::ref(x))
            ->Iterations(5)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::ClearRegisteredBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
