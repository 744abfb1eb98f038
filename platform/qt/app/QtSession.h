#pragma once
// The toolkit's side of one run on Qt (native::StartSession): Qt's own texts in Japanese, the
// keyboard's way to the windows, idle time, the session manager, the lock keys, the count of
// posted messages, where the print module is. Each job is a small object of its own; the session
// holds them for the run, and the realisation's code finds them here.

#include <atomic>
#include <memory>
#include <string>

#include <QObject>

#include "platform/native/Desktop.h"
#include "platform/qt/input/LockKeyWatch.h"

class QTranslator;

namespace platform::qt {

class IdleHook;
class SessionEndWatch;

class QtSession final : public native::Session {
public:
    explicit QtSession(native::Application& app);
    ~QtSession() override;
    QtSession(const QtSession&) = delete;
    QtSession& operator=(const QtSession&) = delete;

    // Messages posted and not yet handled or dropped.
    const std::shared_ptr<std::atomic<int>>& PostedCounter() const { return m_posted; }
    int PostedInFlight() const { return m_posted->load(); }

    LockKeyWatch& LockKeys() { return m_locks; }

    // Where the print module is, when not in its usual places (a test session's build folder).
    const std::string& PrintModule() const { return m_printModule; }
    void SetPrintModule(std::string path) { m_printModule = std::move(path); }

    // The desktop services behind AfxOleInit; a test session can make them fail.
    bool DesktopServicesFail() const { return m_failDesktopServices; }
    void SetDesktopServicesFailure(bool fail) { m_failDesktopServices = fail; }

private:
    QtSession* m_outer;
    std::shared_ptr<std::atomic<int>> m_posted = std::make_shared<std::atomic<int>>(0);
    LockKeyWatch m_locks;
    std::unique_ptr<QTranslator> m_qtTexts;
    std::unique_ptr<QObject> m_inputFilter;
    std::unique_ptr<SessionEndWatch> m_sessionEnd;
    std::unique_ptr<IdleHook> m_idle;
    std::string m_printModule;
    bool m_failDesktopServices = false;
};

// The session of the run now, null outside one.
QtSession* RunningSession();

} // namespace platform::qt
