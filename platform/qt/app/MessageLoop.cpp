// The message loop on Qt: the outermost is the application's, the ones inside it event loops of
// their own; work posted to the application object runs in the order posted.

#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include "platform/native/Desktop.h"

namespace platform::native {

namespace {

// The loops RunLoop runs, innermost last; null for the application's own.
std::vector<QEventLoop*>& Loops() {
    static std::vector<QEventLoop*> loops;
    return loops;
}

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
    return QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

} // namespace platform::native
