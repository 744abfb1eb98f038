/*
 * Builds a dialog bar inside a dock widget when its parent is a frame, and as a plain child widget
 * otherwise. In the second case m_dock is null, and showing, docking and deletion branch on that.
 * The controls live in a BarClient; SetClientSize must come after they are made, as it records
 * their places. A grip stands in for the dock's title bar and lets the mouse through to it.
 */
#include "platform/qt/bars/DialogBarNative.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "platform/Gdi.h"
#include "platform/qt/bars/BarClient.h"
#include "platform/qt/bars/BarSeam.h"
#include "platform/qt/bars/FrameNative.h"
#include "platform/qt/window/QtText.h"

namespace platform::qt {

namespace {

// The strip by which a docked dialog bar is dragged off into a floating window.
class DockGrip : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {8, 8}; }
    QSize minimumSizeHint() const override { return {8, 8}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &option, &painter, this);
    }
    // Presses go on to the dock widget, which moves and floats the bar.
    void mousePressEvent(QMouseEvent* e) override { e->ignore(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->ignore(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->ignore(); }
};

class DialogBarSeam final : public BarSeam<native::DialogBarWindow> {
public:
    explicit DialogBarSeam(DialogBarNative& bar) : BarSeam(bar), m_bar(bar) {}
    void SetClientSize(int width, int height) override { m_bar.SetClientSize(width, height); }

private:
    // Typed as DialogBarNative because the base class holds the same bar only as a BarNative,
    // which has no SetClientSize.
    DialogBarNative& m_bar;
};

} // namespace

DialogBarNative::DialogBarNative(native::WindowOwner& host, const native::CreateParams& params,
                                 QWidget* parent, FrameNative* frame)
    : BarNative(host, params), m_frame(frame) {
    if (m_frame) {
        m_dock = new QDockWidget(m_frame->Window());
        // Neither movable nor floatable until SetDockable is given a nonzero alignment.
        m_dock->setFeatures(QDockWidget::DockWidgetVerticalTitleBar);
        m_dock->setTitleBarWidget(new DockGrip(m_dock));
        m_bar = new BarClient(m_dock);
        m_dock->setWidget(m_bar);
        // An alignment bit in barStyle picks the edge; without one the bar goes to the bottom.
        m_frame->Window()->addDockWidget(DockAreaOf(params.barStyle, Qt::BottomDockWidgetArea),
                                         m_dock);
    } else {
        m_bar = new BarClient(parent);
    }
    m_bar->setAutoFillBackground(true);
    QPalette pal = m_bar->palette();
    pal.setColor(QPalette::Window, ToQColor(GetSysColor(COLOR_BTNFACE)));
    m_bar->setPalette(pal);
}

DialogBarNative::~DialogBarNative() {
    // The dock owns the client set on it, so deleting the dock deletes both. The pointers clear
    // themselves when Qt has already destroyed the widgets with their parent, and deleting null
    // does nothing.
    if (m_dock)
        delete m_dock.data();
    else
        delete m_bar.data();
}

void DialogBarNative::SetShown(bool shown) {
    if (m_dock)
        m_dock->setVisible(shown);
    else
        m_bar->setVisible(shown);
}

bool DialogBarNative::IsShown() const {
    // isHidden concerns the bar's own state, so a bar shown inside a frame that is itself hidden
    // still counts as shown.
    return m_dock ? !m_dock->isHidden() : !m_bar->isHidden();
}

void DialogBarNative::SetDockable(UINT alignments) {
    if (!m_dock)
        return;
    m_dock->setAllowedAreas(DockAreasOf(alignments));
    QDockWidget::DockWidgetFeatures features = QDockWidget::DockWidgetVerticalTitleBar;
    // With 0 only the vertical title bar remains, which takes back any earlier permission to move
    // or float.
    if (alignments)
        features |= QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable;
    m_dock->setFeatures(features);
}

void DialogBarNative::Dock(UINT alignment) {
    if (m_frame && m_dock) {
        m_dock->setFloating(false);
        m_frame->Window()->addDockWidget(DockAreaOf(alignment, Qt::BottomDockWidgetArea), m_dock);
    }
}

bool DialogBarNative::IsFloating() const {
    return m_dock && m_dock->isFloating();
}

std::unique_ptr<native::Window> DialogBarNative::MakeSeam() {
    return std::make_unique<DialogBarSeam>(*this);
}

void DialogBarNative::SetClientSize(int width, int height) {
    // A control at the right end of the bar keeps its frame whole in a window narrower than it.
    auto* client = static_cast<BarClient*>(m_bar.data());
    // Set before SetNatural, which records the children's places only when this flag is on.
    client->SetFitsChildren(true);
    client->SetNatural(QSize(width, height));
}

std::unique_ptr<NativeWindow> CreateDialogBarWindow(native::WindowOwner& host,
                                                    const native::CreateParams& params,
                                                    QWidget* parent, NativeWindow* parentNative) {
    // The cast gives null for a parent that is no frame, and the bar is then made without a dock.
    return std::make_unique<DialogBarNative>(host, params, parent,
                                             dynamic_cast<FrameNative*>(parentNative));
}

} // namespace platform::qt
