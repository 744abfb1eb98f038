#pragma once
// The "STATIC" window class: a text or an icon, drawn in the colours that its parent gives at
// every paint (WM_CTLCOLOR).

#include <memory>

#include <QLabel>
#include <QPixmap>
#include <QStaticText>

#include "platform/qt/window/NativeWindow.h"

namespace platform::native {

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

    // Asks the parent for the colours (WM_CTLCOLOR) and draws what is dirty; called at every
    // paint.
    void Paint(StaticWidget& widget, const QRect& dirty);
    const StaticPaint& LastPaint() const { return m_last; }

private:
    int TextFlags() const;
    // The text laid out once for all its paints; null where the painter must draw it itself.
    const QStaticText* LaidOut(const QString& text, const QFont& font, const QRect& area);

    QPointer<StaticWidget> m_label;
    CString m_bytes;
    UINT m_style;
    QPixmap m_icon;
    StaticPaint m_last;
    QStaticText m_laidOut;
    QFont m_laidOutFont;
};

std::unique_ptr<NativeWindow> CreateStaticControl(CWnd& owner, const CREATESTRUCT& cs,
                                                  QWidget* parent);

} // namespace platform::native
