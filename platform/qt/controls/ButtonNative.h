/*
 * Declares the control and the factory that builds it; the button's text is held twice, as bytes
 * to give back and in the widget to show.
 */
#pragma once
// The "BUTTON" window class: a push button whose click is BN_CLICKED to the parent.

#include <memory>

#include <QPushButton>

#include "platform/qt/window/NativeWindow.h"

namespace platform::qt {

class ButtonNative : public NativeWindow {
public:
    ButtonNative(native::WindowOwner& host, const native::CreateParams& params, QWidget* parent);
    ~ButtonNative() override;
    QWidget* Widget() const override { return m_button; }
    void SetText(std::string_view bytes) override;
    CString Text() const override { return m_bytes; }

private:
    // Goes null if the Qt parent deletes the button first, so the destructor does not delete it
    // again.
    QPointer<QPushButton> m_button;
    CString m_bytes;
};

std::unique_ptr<NativeWindow> CreateButtonControl(native::WindowOwner& host,
                                                  const native::CreateParams& params,
                                                  QWidget* parent, NativeWindow* parentNative);

} // namespace platform::qt
