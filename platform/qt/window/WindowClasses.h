#pragma once
// The kinds of window native::MakeWindow makes on Qt, each by a factory of its native window.

#include <memory>

#include "platform/native/Window.h"
#include "platform/qt/window/NativeWindow.h"

namespace platform::qt {

// parent: the widget the new window's widget goes in (null: a top-level window); parentNative:
// the parent window's native window.
using NativeFactory = std::unique_ptr<NativeWindow> (*)(native::WindowOwner& host,
                                                        const native::CreateParams& params,
                                                        QWidget* parent,
                                                        NativeWindow* parentNative);

} // namespace platform::qt
