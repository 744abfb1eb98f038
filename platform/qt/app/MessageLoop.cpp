// The message loop on Qt: the outermost is the application's, the ones inside it event loops of
// their own; work posted to the application object runs in the order posted.

#include <atomic>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include "platform/native/Desktop.h"
#include "platform/qt/app/QtSession.h"

namespace platform::native {

namespace {

// The loops RunLoop runs, innermost last; null for the application's own.
std::vector<QEventLoop*>& Loops() {
    static std::vector<QEventLoop*> loops;
    return loops;
}

// Counts a piece of posted work while it exists.
class InFlight {
public:
    explicit InFlight(std::shared_ptr<std::atomic<int>> counter) : m_counter(std::move(counter)) {
        if (m_counter)
            ++*m_counter;
    }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;
    ~InFlight() {
        if (m_counter)
            --*m_counter;
    }

private:
    std::shared_ptr<std::atomic<int>> m_counter;
};

bool AnyLoopRuns() {
    return QThread::currentThread()->loopLevel() > 0;
}

} // namespace

void RunLoop() {
    if (!QCoreApplication::instance())
        return;
    if (!AnyLoopRuns()) {
        Loops().push_back(nullptr);
        QCoreApplication::exec();
        Loops().pop_back();
        return;
    }
    QEventLoop loop;
    Loops().push_back(&loop);
    loop.exec();
    Loops().pop_back();
}

void QuitLoop() {
    if (Loops().empty())
        return;
    if (QEventLoop* loop = Loops().back())
        loop->exit(0);
    else
        QCoreApplication::exit(0);
}

void QuitAllLoops() {
    // Without a loop running Qt would end the next one at once.
    if (QCoreApplication::instance() && AnyLoopRuns())
        QCoreApplication::exit(0);
}

bool LoopRuns() {
    return QCoreApplication::instance() && AnyLoopRuns();
}

bool PostWork(std::function<void()> work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    // Counted until it has run or is dropped with the queue: the test session waits for the
    // posted messages in flight.
    const qt::QtSession* session = qt::RunningSession();
    auto counted = std::make_shared<InFlight>(session ? session->PostedCounter() : nullptr);
    return QMetaObject::invokeMethod(
        app, [work = std::move(work), counted = std::move(counted)] { work(); },
        Qt::QueuedConnection);
}

} // namespace platform::native
