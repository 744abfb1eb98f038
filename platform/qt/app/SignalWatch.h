#pragma once
// SIGTERM, SIGHUP and SIGINT as events of the message loop. The handler only writes the signal's
// number into a pipe; the loop reads it and calls back. A signal that was ignored when the
// program started (nohup, a shell's background job) stays ignored.

#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform::qt {

class SignalWatch {
public:
    explicit SignalWatch(std::function<void(int)> onSignal);
    // The handlers the program had before.
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // The first signal that arrived, 0 before any.
    int Received() const { return m_received; }

private:
    void Read();

    std::function<void(int)> m_onSignal;
    int m_pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_previous[3] = {};
    bool m_installed[3] = {};
    int m_received = 0;
};

} // namespace platform::qt
