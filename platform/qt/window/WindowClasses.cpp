/*
 * Makes the Qt side of a window from its creation parameters. MakeWindow picks a factory by the
 * window kind, has it build the native window inside the parent's child area, hands that to a seam
 * window and then sets visibility and geometry. A step that fails returns null, and what was built
 * so far goes with its unique_ptr.
 */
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

namespace platform::qt {

namespace {

// A window with a bare QWidget and no behaviour beyond the base class.
class GenericNative : public NativeWindow {
public:
    GenericNative(native::WindowOwner& host, const native::CreateParams& params, QWidget* parent)
        : NativeWindow(host, params), m_widget(new QWidget(parent)) {}
    // The widget may already be gone, deleted by its Qt parent; the QPointer is null then and the
    // delete does nothing.
    ~GenericNative() override { delete m_widget.data(); }
    QWidget* Widget() const override { return m_widget; }

private:
    QPointer<QWidget> m_widget;
};

std::unique_ptr<NativeWindow> CreateGenericWindow(native::WindowOwner& host,
                                                  const native::CreateParams& params,
                                                  QWidget* parent, NativeWindow*) {
    return std::make_unique<GenericNative>(host, params, parent);
}

NativeFactory FactoryOf(native::WindowKind kind) {
    switch (kind) {
    case native::WindowKind::Generic:
        return &CreateGenericWindow;
    case native::WindowKind::Frame:
        return &CreateFrameWindow;
    case native::WindowKind::ToolBar:
        return &CreateToolBarWindow;
    case native::WindowKind::StatusBar:
        return &CreateStatusBarWindow;
    case native::WindowKind::DialogBar:
        return &CreateDialogBarWindow;
    case native::WindowKind::Dialog:
        return &CreateDialogWindow;
    case native::WindowKind::Static:
        return &CreateStaticControl;
    case native::WindowKind::Button:
        return &CreateButtonControl;
    case native::WindowKind::ComboBox:
        return &CreateComboBoxControl;
    case native::WindowKind::Edit:
        return &CreateEditControl;
    }
    // Reached only by a value outside the cases above; MakeWindow answers it with null.
    return nullptr;
}

} // namespace

} // namespace platform::qt

namespace platform::native {

std::unique_ptr<Window> MakeWindow(WindowOwner& owner, const CreateParams& params, Window* parent) {
    using namespace platform::qt;
    NativeWindow* parentNative = parent ? RealisationOf(parent) : nullptr;
    // A parent that is not a seam window of this realisation has no widget to hold the child, so
    // creation fails rather than making a top-level window by accident.
    if (parent && !parentNative)
        return nullptr;
    const NativeFactory factory = FactoryOf(params.kind);
    if (!factory)
        return nullptr;
    std::unique_ptr<NativeWindow> made =
        factory(owner, params, parentNative ? parentNative->ChildParent() : nullptr, parentNative);
    if (!made || !made->Widget())
        return nullptr;
    // Taken before made is moved from. The reference stays good afterwards because the seam window
    // now owns the same object.
    NativeWindow& native = *made;
    std::unique_ptr<Window> seam = NativeWindow::SeamOwning(std::move(made));
    if (!seam)
        return nullptr;
    // Qt shows a child along with its parent unless it was hidden explicitly, so a child without
    // WS_VISIBLE has to be hidden here. A top-level widget starts hidden anyway.
    if (parent && !(params.style & WS_VISIBLE))
        native.SetShown(false);
    native.ApplyCreateGeometry(params.rect);
    return seam;
}

} // namespace platform::native
