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
    DialogNative(CWnd& owner, QWidget* parent);
    ~DialogNative() override;
    QWidget* Widget() const override;
    native::Window& Seam() override;
    void SetText(std::string_view bytes) override;
    CString Text() const override { return m_title; }

    // native::DialogWindow's.
    void SetClientSize(int width, int height);
    void RunModal();
    void End();

private:
    QPointer<DialogWidget> m_dialog;
    CString m_title;
    std::unique_ptr<native::DialogWindow> m_seam;
};

// The desktop's main window, over which dialogs are modal; null when there is none.
QWidget* MainWidget();

std::unique_ptr<NativeWindow> CreateDialogWindow(CWnd& owner, const CREATESTRUCT& cs,
                                                 QWidget* parent);

} // namespace platform::qt
