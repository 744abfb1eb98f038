/*
 * Wraps a QPushButton as a native control: the create style decides whether it is the default
 * button, and clicks go to the host as notifications.
 */
#include "platform/qt/controls/ButtonNative.h"

#include "platform/qt/window/QtText.h"

namespace platform::qt {

ButtonNative::ButtonNative(native::WindowOwner& host, const native::CreateParams& params,
                           QWidget* parent)
    : NativeWindow(host, params), m_button(new QPushButton(parent)) {
    m_button->setDefault((params.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    // In a dialog Qt would otherwise make the focused button the default one.
    m_button->setAutoDefault(false);
    QObject::connect(m_button, &QPushButton::clicked, m_button,
                     [this] { Host().Notify(BN_CLICKED); });
}

ButtonNative::~ButtonNative() {
    delete m_button.data();
}

void ButtonNative::SetText(std::string_view bytes) {
    // Kept as given, so Text() does not depend on the conversion to QString.
    m_bytes = CString(bytes);
    m_button->setText(ToQString(bytes));
}

std::unique_ptr<NativeWindow> CreateButtonControl(native::WindowOwner& host,
                                                  const native::CreateParams& params,
                                                  QWidget* parent, NativeWindow*) {
    return std::make_unique<ButtonNative>(host, params, parent);
}

} // namespace platform::qt
