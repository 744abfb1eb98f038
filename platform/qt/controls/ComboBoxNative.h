#pragma once
// The "COMBOBOX" window class: a drop-down list, editable or not, on a QComboBox; a pick from the
// list is CBN_SELCHANGE to the parent, typing is not.

#include <memory>

#include <QComboBox>

#include "platform/qt/window/NativeWindow.h"

namespace platform::qt {

class ComboBoxNative : public NativeWindow {
public:
    ComboBoxNative(native::WindowOwner& host, const native::CreateParams& params, QWidget* parent);
    ~ComboBoxNative() override;
    QWidget* Widget() const override { return m_combo; }
    std::optional<LRESULT> DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetText(std::string_view bytes) override;
    CString Text() const override;
    // The height given includes the dropped-down list; the closed box is as high as its font.
    void ApplyCreateGeometry(const native::Rect& rect) override;
    QComboBox* Combo() const { return m_combo; }

private:
    void OnActivated();
    QPointer<QComboBox> m_combo;
};

std::unique_ptr<NativeWindow> CreateComboBoxControl(native::WindowOwner& host,
                                                    const native::CreateParams& params,
                                                    QWidget* parent, NativeWindow* parentNative);

} // namespace platform::qt
