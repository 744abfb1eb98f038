// The printer's device: measures and drawing in the printer's font, the job's PDF.

#include "platform/qt/print/PrintDeviceNative.h"

#include "platform/qt/print/PrintFont.h"
#include "platform/qt/window/QtText.h"

namespace platform::qt {

// The layout is a copy, so later changes to the printer leave this job alone. m_metrics is made
// from m_font, so m_font must stay declared before it.
PrintDeviceNative::PrintDeviceNative(Printer& printer)
    : m_printer(printer), m_layout(printer.JobLayout()), m_font(PrinterFont(kPrintResolution)),
      m_metrics(m_font) {}

PrintDeviceNative::~PrintDeviceNative() {
    AbandonJob();
}

platform::native::PageGeometry PrintDeviceNative::Geometry() const {
    const QRectF paper(m_layout.fullRectPixels(kPrintResolution));
    const QRectF paint(m_layout.paintRectPixels(kPrintResolution));
    // The paint offsets count from the paper's corner. The last value is millimetres per unit:
    // 25.4 / 1200, about 0.021.
    return {paper.width(), paper.height(), paint.left() - paper.left(), paint.top() - paper.top(),
            paint.width(), paint.height(), 25.4 / kPrintResolution};
}

platform::native::FontMetrics PrintDeviceNative::Metrics() const {
    // The average width is a half-width character's, as the edit control's tab stops count it.
    return {m_metrics.height(), m_metrics.ascent(), m_metrics.leading(),
            m_metrics.horizontalAdvance(QLatin1Char('x'))};
}

double PrintDeviceNative::CharWidth(std::uint32_t code) const {
    char bytes[2];
    std::size_t n = 0;
    // Splits a double-byte code lead byte first: 0x82A0 gives the bytes 82 A0, while 0x41 gives
    // the one byte 41.
    if (code > 0xFF)
        bytes[n++] = static_cast<char>(code >> 8);
    bytes[n++] = static_cast<char>(code & 0xFF);
    return m_metrics.horizontalAdvance(ToQString(std::string_view(bytes, n)));
}

void PrintDeviceNative::PutText(double x, double y, std::string_view bytes) {
    QPainter* painter = Painter();
    if (!painter->isActive())
        return;
    painter->setFont(m_font);
    // y is the top of the line, but drawText wants the baseline, hence the ascent.
    painter->drawText(QPointF(x, y + m_metrics.ascent()), ToQString(bytes));
}

bool PrintDeviceNative::BeginJob(std::string_view docName, std::string_view creator) {
    AbandonJob();
    m_failure.reset();
    const QString title = ToQString(docName);
    m_output = PrintOutput::Open(m_printer, title.toUtf8().toStdString());
    if (!m_output)
        return false;
    // Kept for later jobs, since the table takes a lookup of the whole font and the font stays the
    // same. The output is given its address.
    if (!m_unicode)
        m_unicode.emplace(m_font);
    m_output->MendUnicodeWith(&*m_unicode);
    m_writer = std::make_unique<QPdfWriter>(m_output.get());
    m_writer->setResolution(kPrintResolution);
    m_writer->setPageLayout(m_layout);
    m_writer->setTitle(title);
    if (!creator.empty())
        m_writer->setCreator(
            QString::fromUtf8(creator.data(), static_cast<qsizetype>(creator.size())));
    m_firstPage = true;
    if (!m_painter.begin(m_writer.get())) {
        AbandonJob();
        return false;
    }
    m_painter.setFont(m_font);
    m_painter.setPen(Qt::black);
    return true;
}

bool PrintDeviceNative::BeginPage() {
    if (m_target)
        return true;
    if (!m_painter.isActive())
        return false;
    // Beginning the painter has opened the first page already; a new page there would leave a
    // blank one in front.
    return std::exchange(m_firstPage, false) || m_writer->newPage();
}

bool PrintDeviceNative::FinishPage() {
    if (m_target)
        return true;
    if (!m_painter.isActive())
        return false;
    // The pages written so far went wrong: the rest need not be drawn.
    return !(m_output && (m_failure = m_output->Failed()));
}

bool PrintDeviceNative::FinishJob() {
    if (!m_painter.isActive() || !m_output)
        return false;
    // The painter's end writes the PDF's trailer.
    const bool ended = m_painter.end();
    // The writer goes before Finish and before the output it writes to.
    m_writer.reset();
    // A painter that could not end still leaves a failure set, with no details, so the result is
    // false.
    m_failure = ended ? m_output->Finish() : JobFailure{};
    m_output.reset();
    return !m_failure;
}

// Painter, writer and output go in this order, as each writes to the next. The output is dropped
// without Finish.
void PrintDeviceNative::AbandonJob() {
    if (m_painter.isActive())
        m_painter.end();
    m_writer.reset();
    m_output.reset();
}

} // namespace platform::qt
