#include "platform/qt/window/WindowClasses.h"

#include "platform/qt/bars/DialogBarNative.h"
#include "platform/qt/bars/FrameNative.h"
#include "platform/qt/bars/StatusBarNative.h"
#include "platform/qt/bars/ToolBarNative.h"
#include "platform/qt/controls/ButtonNative.h"
#include "platform/qt/controls/ComboBoxNative.h"
#include "platform/qt/controls/EditControl.h"
#include "platform/qt/controls/StaticNative.h"
#include "platform/qt/dialogs/DialogNative.h"
#include "platform/text/Cp932.h"

namespace platform::qt {

namespace {

class GenericNative : public NativeWindow {
public:
    GenericNative(CWnd& owner, QWidget* parent)
        : NativeWindow(owner), m_widget(new QWidget(parent)) {}
    ~GenericNative() override { delete m_widget.data(); }
    QWidget* Widget() const override { return m_widget; }

private:
    QPointer<QWidget> m_widget;
};

struct WindowClass {
    std::string_view name;
    NativeFactory factory;
};

std::unique_ptr<NativeWindow> CreateGenericWindow(CWnd& owner, const CREATESTRUCT&,
                                                  QWidget* parent) {
    return std::make_unique<GenericNative>(owner, parent);
}

constexpr WindowClass kClasses[] = {
    {"", &CreateGenericWindow},
    {"STATIC", &CreateStaticControl},
    {"BUTTON", &CreateButtonControl},
    {"COMBOBOX", &CreateComboBoxControl},
    {"EDIT", &CreateEditControl},
    {kFrameClass, &CreateFrameWindow},
    {kToolBarClass, &CreateToolBarWindow},
    {kStatusBarClass, &CreateStatusBarWindow},
    {kDialogBarClass, &CreateDialogBarWindow},
    {kDialogClass, &CreateDialogWindow},
};

} // namespace

NativeFactory FindWindowClass(std::string_view className) {
    for (const WindowClass& c : kClasses)
        if (cp932::EqualsIgnoringCase(c.name, className))
            return c.factory;
    return nullptr;
}

} // namespace platform::qt
