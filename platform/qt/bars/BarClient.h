#pragma once
// The client area of a control bar.

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <utility>
#include <vector>

class QDockWidget;

namespace platform::qt {

// A bar's client area at its own size, which the frame may cut short (rather than grow to fit
// it, or fold it into an extension menu); child windows keep their places in it.
class BarClient : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return m_natural; }
    QSize minimumSizeHint() const override { return {1, m_natural.height()}; }
    void SetNatural(QSize size);
    // A child reaching past the right edge of the client cut short is narrowed to end inside
    // it, so that its frame stays whole; it has its width back as the client grows. The
    // children's places are those they have at SetNatural.
    void SetFitsChildren(bool fits) { m_fitsChildren = fits; }

protected:
    // A dockable bar is also dragged by its background (static texts included, as they let
    // the mouse through) into a floating window, which then follows the mouse.
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QDockWidget* Dock() const;

    void FitChildren();

    QSize m_natural{0, 0};
    bool m_fitsChildren = false;
    std::vector<std::pair<QPointer<QWidget>, QRect>> m_places;
    QPoint m_press;
    QPoint m_grab;
    bool m_pressed = false;
    bool m_dragging = false;
};

} // namespace platform::qt
