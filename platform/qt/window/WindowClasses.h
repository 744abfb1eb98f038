#pragma once
// The window classes that CWnd::CreateEx knows, by name (the Windows controls and the layer's
// own classes of platform/WindowClasses.h), each made by a factory of its native window.

#include <memory>
#include <string_view>

#include "platform/WindowClasses.h"
#include "platform/qt/window/NativeWindow.h"

namespace platform::qt {

using platform::kDialogBarClass;
using platform::kDialogClass;
using platform::kFrameClass;
using platform::kStatusBarClass;
using platform::kToolBarClass;

using NativeFactory = std::unique_ptr<NativeWindow> (*)(CWnd& owner, const CREATESTRUCT& cs,
                                                        QWidget* parent);
// Null for a class the layer does not know; names compare without regard to case.
NativeFactory FindWindowClass(std::string_view className);

} // namespace platform::qt
