#pragma once
// The window classes that CWnd::CreateEx knows, by name: the Windows controls and the
// layer's own classes, each made by a factory of its native window.

#include <memory>
#include <string_view>

#include "platform/qt/window/NativeWindow.h"

namespace platform::qt {

// The layer's own classes have names no application uses.
inline constexpr std::string_view kFrameClass = "Layer.Frame";
inline constexpr std::string_view kToolBarClass = "Layer.ToolBar";
inline constexpr std::string_view kStatusBarClass = "Layer.StatusBar";
inline constexpr std::string_view kDialogBarClass = "Layer.DialogBar";
inline constexpr std::string_view kDialogClass = "Layer.Dialog";

using NativeFactory = std::unique_ptr<NativeWindow> (*)(CWnd& owner, const CREATESTRUCT& cs,
                                                        QWidget* parent);
// Null for a class the layer does not know; names compare without regard to case.
NativeFactory FindWindowClass(std::string_view className);

} // namespace platform::qt
