#pragma once
// The dialog bar's native side: a QDockWidget around the template's controls at the template's
// fixed size, docked in the frame or floating.

#include <memory>
#include <vector>

#include <QDockWidget>
#include <QPointer>

#include "platform/ResourceTables.h"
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

    // The template's controls and list items, the bar at the template's size; false when a
    // control or a list item could not be made.
    bool CreateControls(const res::DialogTemplate& dialog);

private:
    FrameNative* m_frame;
    QPointer<QDockWidget> m_dock;
    QPointer<QWidget> m_bar;
    std::vector<std::unique_ptr<CWnd>> m_controls;
};

std::unique_ptr<NativeWindow> CreateDialogBarWindow(native::WindowOwner& host,
                                                    const native::CreateParams& params,
                                                    QWidget* parent, NativeWindow* parentNative);

} // namespace platform::qt
