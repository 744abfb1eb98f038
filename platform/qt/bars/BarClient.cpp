/*
 * Holds a bar's content at its natural size while the layout may grant less width, and moves the
 * enclosing dock widget when the background is dragged. SetNatural records where the direct
 * children stand, and each later resize refits them from those records, so repeated narrowing does
 * not add up. Press, move and release share the drag state.
 */
#include "platform/qt/bars/BarClient.h"

#include <QApplication>
#include <QDockWidget>
#include <QMouseEvent>

namespace platform::qt {

void BarClient::SetNatural(QSize size) {
    m_natural = size;
    // Recorded before the resize below, whose event may already run FitChildren on these places.
    m_places.clear();
    if (m_fitsChildren)
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            m_places.emplace_back(child, child->geometry());
    setMinimumSize(1, size.height());
    setMaximumHeight(size.height());
    resize(size);
    updateGeometry();
    // Needed because a resize to the size the widget already has sends no event.
    FitChildren();
}

void BarClient::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    FitChildren();
}

void BarClient::FitChildren() {
    for (const auto& [child, place] : m_places) {
        if (!child)
            continue;
        QRect fitted = place;
        // At a width of 150, a child spanning 100 to 199 ends at 149; one starting at 150 or
        // beyond is left as placed.
        if (place.left() < width() && place.right() >= width())
            fitted.setRight(width() - 1);
        if (child->geometry() != fitted)
            child->setGeometry(fitted);
    }
}

void BarClient::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !Dock()) {
        QWidget::mousePressEvent(e);
        return;
    }
    m_press = e->globalPosition().toPoint();
    m_pressed = true;
    m_dragging = false;
    e->accept();
}

void BarClient::mouseMoveEvent(QMouseEvent* e) {
    QDockWidget* dock = Dock();
    if (!m_pressed || !dock || !(e->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(e);
        return;
    }
    const QPoint global = e->globalPosition().toPoint();
    if (!m_dragging) {
        if ((global - m_press).manhattanLength() < QApplication::startDragDistance() ||
            !(dock->features() & QDockWidget::DockWidgetFloatable))
            return;
        m_dragging = true;
        // Taken from the press point, not the current one, so that the dock stays under the mouse
        // where it was grabbed.
        m_grab = m_press - dock->mapToGlobal(QPoint(0, 0));
        if (!dock->isFloating())
            dock->setFloating(true);
    }
    dock->move(global - m_grab);
    e->accept();
}

void BarClient::mouseReleaseEvent(QMouseEvent* e) {
    m_pressed = false;
    m_dragging = false;
    QWidget::mouseReleaseEvent(e);
}

QDockWidget* BarClient::Dock() const {
    return qobject_cast<QDockWidget*>(parentWidget());
}

} // namespace platform::qt
