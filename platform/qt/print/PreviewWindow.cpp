/*
 * Shows the pages of a print job in a dialog whose state lives in the preview model. A button's
 * click goes to the model, and its outcome either closes the dialog or leads to Update, which
 * reads texts, enabled states and the status line back and has the canvas fit itself again. The
 * canvas computes one scale from viewport, paper size and zoom, and on painting calls back through
 * the window to the drawPage function for each sheet. Pages are thus drawn afresh at the current
 * scale, without stored images.
 */
#include "platform/qt/print/PreviewWindow.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/qt/window/QtText.h"

namespace platform::qt {

namespace {

constexpr int kGap = 16; // pixels around and between the pages

// The keys of the bar's buttons.
QString Shortcut(platform::native::PreviewModel::Button button) {
    using Button = platform::native::PreviewModel::Button;
    // An empty result leaves the button with the mnemonic of its text.
    switch (button) {
    case Button::Next:
        return QStringLiteral("PgDown");
    case Button::Prev:
        return QStringLiteral("PgUp");
    case Button::ZoomIn:
        return QStringLiteral("Ctrl++");
    case Button::ZoomOut:
        return QStringLiteral("Ctrl+-");
    default:
        return {};
    }
}

} // namespace

// The pages on grey, each on white paper with its printable area drawn by the view.
class PreviewCanvas : public QWidget {
public:
    explicit PreviewCanvas(PreviewWindow& window) : m_window(window) {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(128, 128, 128));
        setPalette(pal);
    }

    // Fits the pages shown into the viewport, then scales by the zoom.
    void Relayout(QSize viewport) {
        const QRectF paper = Paper();
        const int n = Shown();
        // The gaps keep their pixel size whatever the scale, so they come off before the division.
        // With a viewport of 1000 by 800 and one page of 9921 by 14031 units, fitW is 968 / 9921 =
        // 0.098 and fitH is 768 / 14031 = 0.055; the smaller one lets the whole page show.
        const double fitW = (viewport.width() - kGap * (n + 1)) / (n * paper.width());
        const double fitH = (viewport.height() - 2.0 * kGap) / paper.height();
        // Each zoom step doubles the scale: 0.055 becomes about 0.11 at zoom 1. The lower bound
        // keeps it positive when the viewport is smaller than the gaps.
        m_scale = std::max(0.01, std::min(fitW, fitH)) * (1 << m_window.Model().Zoom());
        const QSize content(static_cast<int>(n * paper.width() * m_scale) + kGap * (n + 1),
                            static_cast<int>(paper.height() * m_scale) + 2 * kGap);
        // The fit fills the viewport exactly, so that no scroll bar comes and shrinks it.
        resize(m_window.Model().Zoom() == 0 ? viewport : content.expandedTo(viewport));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRectF paper = Paper();
        const platform::native::PageGeometry& geometry = m_window.Model().Geometry();
        const QPointF paintAt(geometry.paintLeft, geometry.paintTop);
        const QSizeF paintSize(geometry.paintWidth, geometry.paintHeight);
        const int n = Shown();
        const double pageW = paper.width() * m_scale;
        const double totalW = n * pageW + kGap * (n - 1);
        // Centres the row of sheets; when it is wider than the canvas leaves room for, it starts
        // at the gap.
        double x = std::max<double>(kGap, (width() - totalW) / 2);
        const double y = kGap;
        for (int i = 0; i < n; ++i) {
            const int page = m_window.Model().CurrentPage() + i;
            const QRectF sheet(x, y, pageW, paper.height() * m_scale);
            painter.fillRect(sheet.translated(3, 3), Qt::black);
            painter.fillRect(sheet, Qt::white);
            // Past the last page the sheet stays blank, as when two are shown and the job ends on
            // the first.
            if (page <= m_window.Model().PageCount()) {
                painter.save();
                // The origin moves to the printable area's corner in screen pixels, so this comes
                // before the scaling. After it drawPage works in device units, and so does the
                // clip, which cuts off what the printer could not print.
                painter.translate(sheet.topLeft() + paintAt * m_scale);
                painter.scale(m_scale, m_scale);
                painter.setClipRect(QRectF(QPointF(0, 0), paintSize));
                painter.setPen(Qt::black);
                m_window.DrawPage(painter, page);
                // Without the restore the next sheet would be placed and scaled inside this page's
                // coordinates.
                painter.restore();
            }
            x += pageW + kGap;
        }
    }

private:
    QRectF Paper() const {
        const platform::native::PageGeometry& geometry = m_window.Model().Geometry();
        const QRectF full(0, 0, geometry.paperWidth, geometry.paperHeight);
        // Relayout divides by the paper's width and height, so an empty geometry must not come
        // through as zero.
        return full.isEmpty() ? QRectF(0, 0, 1, 1.414) : full;
    }
    int Shown() const { return m_window.Model().PagesDrawn(); }

    PreviewWindow& m_window;
    double m_scale = 1;
};

PreviewWindow::PreviewWindow(platform::native::PreviewModel& model,
                             std::function<void(QPainter&, int)> drawPage, QWidget* parent)
    : QDialog(parent), m_model(model), m_drawPage(std::move(drawPage)) {
    if (parent)
        setWindowTitle(parent->window()->windowTitle());
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 4);
    for (const Button button : platform::native::PreviewModel::kButtons) {
        auto* widget = new QToolButton(this);
        widget->setToolButtonStyle(Qt::ToolButtonTextOnly);
        widget->setAutoRaise(false);
        // The text's mnemonic is its shortcut, unless the button has a key of its own.
        widget->setText(ToQString(m_model.Text(button)));
        // Set after the text, since setting a button's text replaces its shortcut with the text's
        // mnemonic.
        if (const QString key = Shortcut(button); !key.isEmpty())
            widget->setShortcut(QKeySequence(key));
        if (const std::string tip = m_model.Tooltip(button); !tip.empty())
            widget->setToolTip(ToQString(tip));
        // The pointer on a button: its prompt in the status line.
        widget->installEventFilter(this);
        connect(widget, &QToolButton::clicked, this, [this, button] { Click(button); });
        bar->addWidget(widget);
        // Update and eventFilter find a button's widget, or a widget's button, through this list.
        m_buttons.emplace_back(button, widget);
    }
    bar->addStretch();

    m_canvas = new PreviewCanvas(*this);
    m_scroll = new QScrollArea;
    // The scroll area takes ownership of the canvas, which keeps a reference to this window.
    m_scroll->setWidget(m_canvas);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_status = new QLabel;
    m_status->setContentsMargins(4, 2, 4, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_status);
    // Tall enough for a page to be read at the fit, within the screen.
    QSize size(900, 1000);
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize());
    resize(size);
    // Comes last because it uses the buttons, the status label, the canvas and the scroll area.
    Update();
}

PreviewWindow::~PreviewWindow() = default;

// Print and Close end the dialog with its accepted or rejected result; the printing itself is left
// to the caller.
void PreviewWindow::Click(Button button) {
    switch (m_model.Click(button)) {
    case platform::native::PreviewModel::Outcome::Print:
        accept();
        return;
    case platform::native::PreviewModel::Outcome::Close:
        reject();
        return;
    case platform::native::PreviewModel::Outcome::Shown:
        Update();
        return;
    }
}

void PreviewWindow::Update() {
    for (const auto& [button, widget] : m_buttons) {
        // A new text would take the place of the button's key.
        if (const QString text = ToQString(m_model.Text(button)); text != widget->text())
            widget->setText(text);
        widget->setEnabled(m_model.Enabled(button));
    }
    m_status->setText(ToQString(m_model.StatusText()));
    m_canvas->Relayout(m_scroll->viewport()->size());
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
        for (const auto& [button, widget] : m_buttons)
            if (widget == watched) {
                // Leaving a button passes no button, so that the model can drop the prompt again.
                m_model.Hover(e->type() == QEvent::Enter ? std::optional(button) : std::nullopt);
                m_status->setText(ToQString(m_model.StatusText()));
            }
    }
    // The event goes on to the button, which needs it for its own hover drawing.
    return QDialog::eventFilter(watched, e);
}

// The constructor's fit ran before the window was shown and laid out, so showing and each resize
// fit the canvas again. The base class handles the event first, and the viewport's size is read
// after that.
bool PreviewWindow::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::Resize:
    case QEvent::Show: {
        const bool handled = QDialog::event(e);
        m_canvas->Relayout(m_scroll->viewport()->size());
        return handled;
    }
    default:
        return QDialog::event(e);
    }
}

} // namespace platform::qt
