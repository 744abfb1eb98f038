#pragma once
// The dialog bar's native side: a QDockWidget around the template's controls at the template's
// fixed size, docked in the frame or floating.

#include <memory>

#include <QDockWidget>
#include <QPointer>

#include "platform/qt/bars/BarNative.h"

namespace platform::qt {

class FrameNative;

class DialogBarNative : public BarNative {
public:
    DialogBarNative(native::WindowOwner& host, const native::CreateParams& params, QWidget* parent,
                    FrameNative* frame);
    ~DialogBarNative() override;
    QWidget* Widget() const override { return m_bar; }
    void SetShown(bool shown) override;
    bool IsShown() const override;
    void SetDockable(UINT alignments) override;
    void Dock(UINT alignment) override;
    bool IsFloating() const override;

    // The bar at the template's size; its controls at their places then, which it keeps whole
    // in a window narrower than it.
    void SetClientSize(int width, int height);

protected:
    std::unique_ptr<native::Window> MakeSeam() override;

private:
    FrameNative* m_frame;
    QPointer<QDockWidget> m_dock;
    QPointer<QWidget> m_bar;
};

std::unique_ptr<NativeWindow> CreateDialogBarWindow(native::WindowOwner& host,
                                                    const native::CreateParams& params,
                                                    QWidget* parent, NativeWindow* parentNative);

} // namespace platform::qt
