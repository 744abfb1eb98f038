#pragma once
// The names of the layer's own window classes, which CWnd::CreateEx knows beside the controls'.

#include <string_view>

namespace platform {

// Names no application uses.
inline constexpr std::string_view kFrameClass = "Layer.Frame";
inline constexpr std::string_view kToolBarClass = "Layer.ToolBar";
inline constexpr std::string_view kStatusBarClass = "Layer.StatusBar";
inline constexpr std::string_view kDialogBarClass = "Layer.DialogBar";
inline constexpr std::string_view kDialogClass = "Layer.Dialog";

} // namespace platform
