#pragma once
// Internal links between the layer's parts on Qt. Only the layer includes this header.

#include <memory>
#include <optional>
#include <string_view>

#include <QColor>
#include <QFont>
#include <QIcon>
#include <Qt>

#include "platform/FrameWnd.h"
#include "platform/Resource.h"
#include "platform/WinApp.h"
#include "platform/detail/DialogUnits.h"
#include "platform/detail/NativeWindow.h"

namespace platform::detail {

// Window classes. The layer's own classes have names no application uses.
inline constexpr std::string_view kWindowClass = "ranvel.Window";
inline constexpr std::string_view kFrameClass = "ranvel.Frame";
inline constexpr std::string_view kToolBarClass = "ranvel.ToolBar";
inline constexpr std::string_view kStatusBarClass = "ranvel.StatusBar";
inline constexpr std::string_view kDialogBarClass = "ranvel.DialogBar";
inline constexpr std::string_view kDialogClass = "ranvel.Dialog";

using NativeFactory = std::unique_ptr<NativeWindow> (*)(CWnd& owner, const CREATESTRUCT& cs,
                                                        QWidget* parent);
// Null for a class the layer does not know.
NativeFactory FindWindowClass(std::string_view className);

std::unique_ptr<NativeWindow> CreateGenericWindow(CWnd&, const CREATESTRUCT&, QWidget*);
std::unique_ptr<NativeWindow> CreateStaticControl(CWnd&, const CREATESTRUCT&, QWidget*);
std::unique_ptr<NativeWindow> CreateComboBoxControl(CWnd&, const CREATESTRUCT&, QWidget*);
std::unique_ptr<NativeWindow> CreateButtonControl(CWnd&, const CREATESTRUCT&, QWidget*);
std::unique_ptr<NativeWindow> CreateFrameWindow(CWnd&, const CREATESTRUCT&, QWidget*);
std::unique_ptr<NativeWindow> CreateToolBarWindow(CWnd&, const CREATESTRUCT&, QWidget*);
std::unique_ptr<NativeWindow> CreateStatusBarWindow(CWnd&, const CREATESTRUCT&, QWidget*);
std::unique_ptr<NativeWindow> CreateDialogBarWindow(CWnd&, const CREATESTRUCT&, QWidget*);
std::unique_ptr<NativeWindow> CreateDialogWindow(CWnd&, const CREATESTRUCT&, QWidget*);

// The real dialog service, on Qt's message boxes, file dialogs and dialogs from templates.
std::unique_ptr<DialogResponder> MakeQtDialogs();

// Commands: what the update handlers along target's routing say about nID; a command that no
// update handler answers is enabled exactly when some target has a handler for it.
struct CommandUIState {
    bool enabled = false;
    bool checkSet = false;
    int check = 0;
};
CommandUIState QueryCommandUI(CCmdTarget& target, UINT nID);
// Asks the update handlers, then sends WM_COMMAND to frame when the command is enabled.
bool ExecuteCommand(CWnd& frame, UINT nID);

// The parts of a command's string: the status-bar prompt before the first line break (at most
// 255 bytes) and the tooltip after it (up to the next break, at most 79 characters).
std::string_view PromptOf(std::string_view commandString);
std::optional<std::string_view> ToolTipOf(std::string_view commandString);
QString CutToCharacters(const QString& text, int maxChars);
// Field n of a text split at line breaks; empty when there are fewer fields.
std::string_view FieldOf(std::string_view text, int n);

// The running application's string, null when there is none.
std::optional<std::string_view> LayerString(UINT nID);

QColor ToQColor(COLORREF c);
COLORREF FromQColor(const QColor& c);

// The font of a dialog template and its base units.
QFont DialogFont(std::string_view face, int pointSize, int weight, bool italic);
DialogBaseUnits BaseUnitsOf(const QFont& font);

// Icon group nID of the running application's resources, every image of it.
QIcon IconGroup(UINT nID);

// The top-level window a window belongs to (itself when it has no parent).
CWnd* TopLevelOf(CWnd* wnd);

// Template controls created as CWnd objects that the parent's native window owns.
std::unique_ptr<CWnd> CreateTemplateControl(const res::DialogItem& item, const CRect& rect,
                                            CWnd& parent);

inline constexpr UINT BN_CLICKED = 0;
constexpr WPARAM MakeWParam(UINT low, UINT high) {
    return static_cast<WPARAM>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}

} // namespace platform::detail
