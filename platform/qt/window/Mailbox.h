#pragma once
// Posted messages: Qt events on the one UI thread's queue, addressed to a mailbox of the window,
// so that messages still queued die with the window.

#include <atomic>
#include <memory>

#include <QObject>

#include "platform/text/WinTypes.h"

namespace platform::qt {

class NativeWindow;

class Mailbox : public QObject {
public:
    explicit Mailbox(NativeWindow& native) : m_native(native) {}
    bool event(QEvent* e) override;
    // Queues the message; a counter, when given, counts it until it is handled or dropped.
    void Post(UINT message, WPARAM wParam, LPARAM lParam,
              std::shared_ptr<std::atomic<int>> counter);

private:
    NativeWindow& m_native;
};

} // namespace platform::qt
