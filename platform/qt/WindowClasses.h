#pragma once
// The window classes that CWnd::CreateEx knows, by name: the Windows controls and the
// layer's own classes, each made by a factory of its native window.

#include <memory>
#include <string_view>

#include "platform/qt/NativeWindow.h"

namespace platform::native {

// The layer's own classes have names no application uses.
inline constexpr std::string_view kFrameClass = "ranvel.Frame";
inline constexpr std::string_view kToolBarClass = "ranvel.ToolBar";
inline constexpr std::string_view kStatusBarClass = "ranvel.StatusBar";
inline constexpr std::string_view kDialogBarClass = "ranvel.DialogBar";
inline constexpr std::string_view kDialogClass = "ranvel.Dialog";

using NativeFactory = std::unique_ptr<NativeWindow> (*)(CWnd& owner, const CREATESTRUCT& cs,
                                                        QWidget* parent);
// Null for a class the layer does not know; names compare without regard to case.
NativeFactory FindWindowClass(std::string_view className);

} // namespace platform::native
