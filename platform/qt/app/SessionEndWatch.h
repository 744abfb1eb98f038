#pragma once
// The desktop session's end as the application hears it: the session manager's commit request
// (the save prompt where it lets the program ask), and its last word, a Quit event to the
// application, which ends the run as a close that cannot ask.

#include <QObject>

#include "platform/native/Desktop.h"

namespace platform::qt {

class SessionEndWatch : public QObject {
public:
    explicit SessionEndWatch(native::Application& app);
    ~SessionEndWatch() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    native::Application& m_app;
};

} // namespace platform::qt
