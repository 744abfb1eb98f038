#pragma once
// A modal dialog's native side: a QDialog over the main window, holding the template's controls.

#include <memory>

#include <QDialog>
#include <QPointer>

#include "platform/native/Dialogs.h"
#include "platform/qt/window/NativeWindow.h"

namespace platform::qt {

class DialogWidget;

class DialogNative : public NativeWindow {
public:
    DialogNative(native::WindowOwner& host, const native::CreateParams& params, QWidget* parent);
    ~DialogNative() override;
    QWidget* Widget() const override;
    void SetText(std::string_view bytes) override;
    CString Text() const override { return m_title; }

    // native::DialogWindow's.
    void SetClientSize(int width, int height);
    void RunModal();
    void End();

protected:
    std::unique_ptr<native::Window> MakeSeam() override;

private:
    QPointer<DialogWidget> m_dialog;
    CString m_title;
};

// The desktop's main window, over which dialogs are modal; null when there is none.
QWidget* MainWidget();

std::unique_ptr<NativeWindow> CreateDialogWindow(native::WindowOwner& host,
                                                 const native::CreateParams& params,
                                                 QWidget* parent, NativeWindow* parentNative);

} // namespace platform::qt
