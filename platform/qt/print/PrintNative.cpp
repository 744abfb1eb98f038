// The printer's device context: measures and drawing in the printer's font, the job's PDF.

#include "platform/qt/print/PrintNative.h"

#include "platform/WinApp.h"
#include "platform/qt/print/PrintFont.h"
#include "platform/qt/window/QtText.h"

namespace platform::qt {

// The layout is a copy, so a later change of the printer's paper does not reach this device.
// m_metrics is built from m_font, so m_font must stay declared before it in the class.
PrintDevice::PrintDevice(Printer& printer)
    : m_printer(printer), m_layout(printer.JobLayout()), m_font(PrinterFont(kPrintResolution)),
      m_metrics(m_font) {}

// A device dropped in the middle of a job gives the job up; after EndDoc nothing is left to end.
PrintDevice::~PrintDevice() {
    AbortDoc();
}

// Both rectangles are in units of 1/1200 inch, so a 20 mm margin puts the printable area about 945
// units in from the paper's edge (20 / 25.4 * 1200).
PageGeometry PrintDevice::Geometry() const {
    return {QRectF(m_layout.fullRectPixels(kPrintResolution)),
            QRectF(m_layout.paintRectPixels(kPrintResolution))};
}

// The sizes are those of the printable area, not of the paper, and an index without a case gives
// 0.
int PrintDevice::Caps(int index) const {
    switch (index) {
    case HORZRES:
        return static_cast<int>(Geometry().paint.width());
    case VERTRES:
        return static_cast<int>(Geometry().paint.height());
    case LOGPIXELSX:
    case LOGPIXELSY:
        return kPrintResolution;
    default:
        return 0;
    }
}

TEXTMETRIC PrintDevice::Metrics() const {
    // The average width is a half-width character's, as the edit control's tab stops count it.
    return {m_metrics.height(), m_metrics.ascent(), m_metrics.leading(),
            m_metrics.horizontalAdvance(QLatin1Char('x'))};
}

double PrintDevice::CharWidth(UINT code) const {
    char bytes[2];
    std::size_t n = 0;
    // A code above 0xFF is a two-byte character, its lead byte first: 0x82A0 becomes the bytes
    // 0x82, 0xA0.
    if (code > 0xFF)
        bytes[n++] = static_cast<char>(code >> 8);
    bytes[n++] = static_cast<char>(code & 0xFF);
    return m_metrics.horizontalAdvance(ToQString(std::string_view(bytes, n)));
}

// The caller's y is the top of the line while drawText wants the baseline, so the ascent is added:
// y 100 with an ascent of 150 draws at 250. The font is set on each call because a preview's
// painter comes from outside without it.
void PrintDevice::TextOut(double x, double y, std::string_view bytes) {
    QPainter* painter = Painter();
    if (!painter->isActive())
        return;
    painter->setFont(m_font);
    painter->drawText(QPointF(x, y + m_metrics.ascent()), ToQString(bytes));
}

int PrintDevice::StartDoc(std::string_view docName) {
    // A job still open is given up before its output and writer are replaced.
    AbortDoc();
    m_failure.reset();
    const QString title = ToQString(docName);
    m_output = PrintOutput::Open(m_printer, title.toUtf8().toStdString());
    if (!m_output)
        return SP_ERROR;
    // The font never changes for this device, so one map serves all its jobs; declared before
    // m_output, it outlives the output that points to it.
    if (!m_unicode)
        m_unicode.emplace(m_font);
    m_output->MendUnicodeWith(&*m_unicode);
    m_writer = std::make_unique<QPdfWriter>(m_output.get());
    // Resolution and layout must be set before the painter begins, which opens the first page with
    // them.
    m_writer->setResolution(kPrintResolution);
    m_writer->setPageLayout(m_layout);
    m_writer->setTitle(title);
    if (const CWinApp* app = AfxGetApp())
        m_writer->setCreator(QString::fromStdString(app->m_pszExeName));
    m_firstPage = true;
    if (!m_painter.begin(m_writer.get())) {
        AbortDoc();
        return SP_ERROR;
    }
    m_painter.setFont(m_font);
    m_painter.setPen(Qt::black);
    return 1;
}

int PrintDevice::StartPage() {
    if (m_target)
        return 1;
    if (!m_painter.isActive())
        return SP_ERROR;
    // The painter's begin has already opened page one, so the first call only clears the flag;
    // three pages need two newPage calls.
    if (!std::exchange(m_firstPage, false) && !m_writer->newPage())
        return SP_ERROR;
    return 1;
}

int PrintDevice::EndPage() {
    if (m_target)
        return 1;
    if (!m_painter.isActive())
        return SP_ERROR;
    // The pages written so far went wrong: the rest need not be drawn.
    if (m_output && (m_failure = m_output->Failed()))
        return SP_ERROR;
    return 1;
}

int PrintDevice::EndDoc() {
    if (!m_painter.isActive() || !m_output)
        return SP_ERROR;
    // The painter's end writes the PDF's trailer.
    const bool ended = m_painter.end();
    // The writer holds a pointer to the output, so it goes first.
    m_writer.reset();
    m_failure = ended ? m_output->Finish() : JobFailure{};
    m_output.reset();
    return m_failure ? SP_ERROR : 1;
}

// The painter ends while its writer and output still exist, then the output is dropped without
// Finish. m_failure is left alone, so the reason can still be asked for.
int PrintDevice::AbortDoc() {
    if (m_painter.isActive())
        m_painter.end();
    m_writer.reset();
    m_output.reset();
    return 1;
}

} // namespace platform::qt
