#pragma once
// The native sides of the child controls, for the layer and its test support.

#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "platform/detail/NativeWindow.h"

namespace platform::detail {

// What a static control painted with the last time it was drawn.
struct StaticPaint {
    bool painted = false;
    COLORREF text = 0;
    COLORREF background = 0; // behind the text
    COLORREF brush = 0;      // the rest of the control
};

class StaticWidget;

class StaticNative : public NativeWindow {
public:
    StaticNative(CWnd& owner, const CREATESTRUCT& cs, QWidget* parent);
    ~StaticNative() override;
    QWidget* Widget() const override;
    void SetText(std::string_view bytes) override;
    CString Text() const override { return m_bytes; }
    void SetIcon(const QPixmap& pixmap);

    // Asks the parent for the colours (WM_CTLCOLOR) and draws; called at every paint.
    void Paint(StaticWidget& widget);
    const StaticPaint& LastPaint() const { return m_last; }

private:
    QPointer<StaticWidget> m_label;
    CString m_bytes;
    UINT m_style;
    QPixmap m_icon;
    StaticPaint m_last;
};

class ComboNative : public NativeWindow {
public:
    ComboNative(CWnd& owner, const CREATESTRUCT& cs, QWidget* parent);
    ~ComboNative() override;
    QWidget* Widget() const override { return m_combo; }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetText(std::string_view bytes) override;
    CString Text() const override;
    // The height given includes the dropped-down list; the closed box is as high as its font.
    void ApplyCreateGeometry(const CREATESTRUCT& cs) override;
    QComboBox* Combo() const { return m_combo; }

private:
    void OnActivated();
    QPointer<QComboBox> m_combo;
};

class ButtonNative : public NativeWindow {
public:
    ButtonNative(CWnd& owner, const CREATESTRUCT& cs, QWidget* parent);
    ~ButtonNative() override;
    QWidget* Widget() const override { return m_button; }
    void SetText(std::string_view bytes) override;
    CString Text() const override { return m_bytes; }

private:
    QPointer<QPushButton> m_button;
    CString m_bytes;
};

} // namespace platform::detail
