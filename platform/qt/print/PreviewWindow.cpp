#include "platform/qt/print/PreviewWindow.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/LayerStrings.h"
#include "platform/WinApp.h"
#include "platform/qt/window/QtText.h"
#include "platform/qt/window/RunningResources.h"

namespace platform::qt {

namespace {

constexpr int kGap = 16;    // pixels around and between the pages
constexpr int kMaxZoom = 2; // the fit, twice and four times it

QString Layer(UINT nID) {
    return ToQString(AfxLoadString(nID).View());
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
        const double fitW = (viewport.width() - kGap * (n + 1)) / (n * paper.width());
        const double fitH = (viewport.height() - 2.0 * kGap) / paper.height();
        m_scale = std::max(0.01, std::min(fitW, fitH)) * (1 << m_window.ZoomLevel());
        const QSize content(static_cast<int>(n * paper.width() * m_scale) + kGap * (n + 1),
                            static_cast<int>(paper.height() * m_scale) + 2 * kGap);
        // The fit fills the viewport exactly, so that no scroll bar comes and shrinks it.
        resize(m_window.ZoomLevel() == 0 ? viewport : content.expandedTo(viewport));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRectF paper = Paper();
        const QRectF paint = m_window.Geometry().paint;
        const int n = Shown();
        const double pageW = paper.width() * m_scale;
        const double totalW = n * pageW + kGap * (n - 1);
        double x = std::max<double>(kGap, (width() - totalW) / 2);
        const double y = kGap;
        for (int i = 0; i < n; ++i) {
            const int page = m_window.CurrentPage() + i;
            const QRectF sheet(x, y, pageW, paper.height() * m_scale);
            painter.fillRect(sheet.translated(3, 3), Qt::black);
            painter.fillRect(sheet, Qt::white);
            if (page <= m_window.PageCount()) {
                painter.save();
                painter.translate(sheet.topLeft() + (paint.topLeft() - paper.topLeft()) * m_scale);
                painter.scale(m_scale, m_scale);
                painter.setClipRect(QRectF(QPointF(0, 0), paint.size()));
                painter.setPen(Qt::black);
                m_window.DrawPage(painter, page);
                painter.restore();
            }
            x += pageW + kGap;
        }
    }

private:
    QRectF Paper() const {
        const QRectF full = m_window.Geometry().paper;
        return full.isEmpty() ? QRectF(0, 0, 1, 1.414) : full;
    }
    int Shown() const { return m_window.ZoomLevel() > 0 ? 1 : m_window.PagesShown(); }

    PreviewWindow& m_window;
    double m_scale = 1;
};

PreviewWindow::PreviewWindow(const PageGeometry& geometry, int pageCount, int pagesShown,
                             std::function<void(QPainter&, int)> drawPage,
                             std::string_view closePrompt, QWidget* parent)
    : QDialog(parent), m_geometry(geometry), m_pageCount(std::max(1, pageCount)),
      m_pagesShown(pagesShown == 2 ? 2 : 1), m_drawPage(std::move(drawPage)) {
    if (parent)
        setWindowTitle(parent->window()->windowTitle());
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 4);
    auto add = [&](const char* name, const QString& text, const QString& key) {
        QToolButton* button = AddButton(name, text, key);
        bar->addWidget(button);
        return button;
    };
    connect(add("print", Layer(IDS_LAYER_PREVIEW_PRINT), {}), &QToolButton::clicked, this,
            &QDialog::accept);
    connect(add("next", Layer(IDS_LAYER_PREVIEW_NEXT), QStringLiteral("PgDown")),
            &QToolButton::clicked, this, [this] { SetPage(m_currentPage + 1); });
    connect(add("prev", Layer(IDS_LAYER_PREVIEW_PREV), QStringLiteral("PgUp")),
            &QToolButton::clicked, this, [this] { SetPage(m_currentPage - 1); });
    connect(add("pages", {}, {}), &QToolButton::clicked, this, [this] {
        m_pagesShown = 3 - m_pagesShown;
        m_switched = true;
        SetPage(m_currentPage);
    });
    connect(add("zoomin", Layer(IDS_LAYER_PREVIEW_ZOOM_IN), QStringLiteral("Ctrl++")),
            &QToolButton::clicked, this, [this] {
                m_zoom = std::min(kMaxZoom, m_zoom + 1);
                Update();
            });
    connect(add("zoomout", Layer(IDS_LAYER_PREVIEW_ZOOM_OUT), QStringLiteral("Ctrl+-")),
            &QToolButton::clicked, this, [this] {
                m_zoom = std::max(0, m_zoom - 1);
                Update();
            });
    QToolButton* close = add("close", Layer(IDS_LAYER_PREVIEW_CLOSE), {});
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    close->setStatusTip(ToQString(PromptOf(closePrompt)));
    if (const auto tip = ToolTipOf(closePrompt))
        close->setToolTip(ToQString(*tip));
    bar->addStretch();

    m_canvas = new PreviewCanvas(*this);
    m_scroll = new QScrollArea;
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
    Update();
}

PreviewWindow::~PreviewWindow() = default;

QToolButton* PreviewWindow::AddButton(const char* name, const QString& text,
                                      const QString& shortcut) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(false);
    if (!shortcut.isEmpty())
        button->setShortcut(QKeySequence(shortcut));
    m_buttons.push_back(button);
    return button;
}

QToolButton* PreviewWindow::Button(std::string_view name) const {
    for (QToolButton* b : m_buttons)
        if (b->objectName() == QLatin1String(name.data(), static_cast<qsizetype>(name.size())))
            return b;
    return nullptr;
}

QString PreviewWindow::PageText() const {
    const int last = std::min(m_pageCount, m_currentPage + (m_zoom > 0 ? 1 : m_pagesShown) - 1);
    return last > m_currentPage ? Layer(IDS_LAYER_PREVIEW_PAGES).arg(m_currentPage).arg(last)
                                : Layer(IDS_LAYER_PREVIEW_PAGE).arg(m_currentPage);
}

QString PreviewWindow::StatusText() const {
    return m_status->text();
}

void PreviewWindow::SetPage(int page) {
    m_currentPage = std::clamp(page, 1, m_pageCount);
    Update();
}

void PreviewWindow::Update() {
    const int shown = m_zoom > 0 ? 1 : m_pagesShown;
    Button("next")->setEnabled(m_currentPage + shown - 1 < m_pageCount);
    Button("prev")->setEnabled(m_currentPage > 1);
    Button("pages")->setText(m_pagesShown == 2 ? Layer(IDS_LAYER_PREVIEW_ONE_PAGE)
                                               : Layer(IDS_LAYER_PREVIEW_TWO_PAGES));
    Button("pages")->setEnabled(m_zoom == 0 && (m_pageCount > 1 || m_pagesShown == 2));
    Button("zoomin")->setEnabled(m_zoom < kMaxZoom);
    Button("zoomout")->setEnabled(m_zoom > 0);
    m_status->setText(m_statusPrompt.isEmpty() ? PageText() : m_statusPrompt);
    m_canvas->Relayout(m_scroll->viewport()->size());
}

bool PreviewWindow::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::StatusTip:
        // The prompt of the button under the pointer, else the pages shown.
        m_statusPrompt = static_cast<QStatusTipEvent*>(e)->tip();
        m_status->setText(m_statusPrompt.isEmpty() ? PageText() : m_statusPrompt);
        return true;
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
