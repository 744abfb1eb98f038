/*
 * Carries posted window messages through Qt's event queue. Post wraps a message in a PostedMessage
 * addressed to the mailbox, and when Qt delivers it, event unwraps it and calls the window's
 * WindowProc.
 */
#include "platform/qt/window/Mailbox.h"

#include <QCoreApplication>
#include <QEvent>

#include "platform/qt/window/NativeWindow.h"

namespace platform::qt {

namespace {

// A message waiting in the UI thread's queue.
class PostedMessage : public QEvent {
public:
    PostedMessage(UINT message, WPARAM wParam, LPARAM lParam,
                  std::shared_ptr<std::atomic<int>> counter)
        : QEvent(Type()), m_message(message), m_wParam(wParam), m_lParam(lParam),
          m_counter(std::move(counter)) {
        // Paired with the decrement in the destructor. Qt deletes a posted event after delivery
        // and also when its receiver dies, so the count falls back on both ways.
        if (m_counter)
            ++*m_counter;
    }
    ~PostedMessage() override {
        if (m_counter)
            --*m_counter;
    }
    static QEvent::Type Type() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    UINT m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;

private:
    std::shared_ptr<std::atomic<int>> m_counter;
};

} // namespace

bool Mailbox::event(QEvent* e) {
    if (e->type() != PostedMessage::Type())
        return QObject::event(e);
    auto* m = static_cast<PostedMessage*>(e);
    CWnd& wnd = m_native.Owner();
    // The window may have lost or begun to lose its native window since the post; the message is
    // then dropped but still reported as handled.
    if (wnd.Native() == &m_native && !m_native.IsBeingDestroyed())
        wnd.WindowProc(m->m_message, m->m_wParam, m->m_lParam);
    return true;
}

void Mailbox::Post(UINT message, WPARAM wParam, LPARAM lParam,
                   std::shared_ptr<std::atomic<int>> counter) {
    QCoreApplication::postEvent(this,
                                new PostedMessage(message, wParam, lParam, std::move(counter)));
}

} // namespace platform::qt
