#pragma once
// The lock keys as the status bar shows them: asked of the X display after keyboard activity,
// and followed from the keys themselves where the display cannot be asked.

#include "platform/native/Desktop.h"

namespace platform::qt {

class LockKeyWatch {
public:
    // A key (Qt's code) went down or up: the locks are asked again when next wanted.
    void NoteKeyActivity(int qtKey, bool press);
    native::LockKeys Current();

private:
    native::LockKeys m_locks;
    native::LockKeys m_tracked; // where the display cannot be asked
    bool m_dirty = true;
};

} // namespace platform::qt
