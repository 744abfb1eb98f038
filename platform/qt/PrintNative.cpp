// The printer's device context, and the printers a job can go to.

#include "platform/qt/PrintNative.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>

#include "platform/qt/AppServices.h"
#include "platform/qt/QtText.h"
#include "platform/text/Cp932.h"

namespace platform::native {

namespace {

// The size plain text prints in.
constexpr double kPointSize = 10.0;

} // namespace

// "/tmp/Out.PDF" selects a file, while a relative "out.pdf" fails the first test and the job goes
// to the queue printerName. An unknown queue still returns a printer, so ask Available() before
// starting a job.
std::shared_ptr<Printer> PrinterFor(std::string_view printerName, std::string_view portName) {
    std::shared_ptr<Printer> printer = NewPrinter();
    if (!printer)
        return nullptr;
    const QString port =
        QFile::decodeName(QByteArray(portName.data(), static_cast<qsizetype>(portName.size())));
    if (QDir::isAbsolutePath(port) && port.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        printer->SelectPdfFile(port);
    else
        printer->SelectQueue(
            QString::fromLocal8Bit(printerName.data(), static_cast<qsizetype>(printerName.size())));
    return printer;
}

std::shared_ptr<Printer> RunPrinter() {
    AppServices* services = Services();
    if (!services)
        return NewPrinter();
    // A reference to the slot in the services: the assignment below fills it, and later calls
    // share that printer and its settings. If loading fails the slot stays null and the next call
    // tries again.
    std::shared_ptr<Printer>& printer = services->RunPrinter();
    if (!printer)
        printer = NewPrinter();
    return printer;
}

QFont PrinterFont(const QPaintDevice& printer) {
    // The first fixed-pitch family that writes Japanese, else the first that does at all.
    QString family;
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    for (const QString& f : japanese) {
        if (QFontDatabase::isFixedPitch(f)) {
            family = f;
            break;
        }
    }
    if (family.isEmpty() && !japanese.isEmpty())
        family = japanese.front();
    QFont font =
        family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont(family);
    // A point is 1/72 inch, so 10 points at 600 dpi are 83.3, rounded to 83 pixels. The lower
    // bound of 1 keeps the size valid on a very coarse device.
    font.setPixelSize(std::max(1, qRound(kPointSize * printer.logicalDpiY() / 72.0)));
    // Kerning would make a drawn string differ from the sum of the widths CharWidth gives for its
    // characters.
    font.setKerning(false);
    return font;
}

// m_metrics is built from m_font, so it must stay declared after it. Both are fixed here: a later
// change of the printer's resolution does not reach them. The printer is held by reference and
// must outlive this object.
PrintDevice::PrintDevice(Printer& printer)
    : m_printer(printer), m_font(PrinterFont(printer.Device())),
      m_metrics(m_font, &printer.Device()) {}

PrintDevice::~PrintDevice() {
    if (m_painter.isActive())
        m_painter.end();
}

int PrintDevice::Caps(int index) const {
    switch (index) {
    case HORZRES:
        return m_printer.Device().width();
    case VERTRES:
        return m_printer.Device().height();
    case LOGPIXELSX:
        return m_printer.Device().logicalDpiX();
    case LOGPIXELSY:
        return m_printer.Device().logicalDpiY();
    default:
        return 0;
    }
}

TEXTMETRIC PrintDevice::Metrics() const {
    // The values follow the field order of TEXTMETRIC and stay fractional, since braces do not
    // allow narrowing to an integer.
    return {m_metrics.height(), m_metrics.ascent(), m_metrics.leading(),
            m_metrics.averageCharWidth()};
}

// Splits the code back into its bytes: 0x82A0 becomes 82 A0, 0x41 a single byte.
double PrintDevice::CharWidth(UINT code) const {
    char bytes[2];
    std::size_t n = 0;
    if (code > 0xFF)
        bytes[n++] = static_cast<char>(code >> 8);
    bytes[n++] = static_cast<char>(code & 0xFF);
    return m_metrics.horizontalAdvance(ToQString(std::string_view(bytes, n)));
}

void PrintDevice::TextOut(double x, double y, std::string_view bytes) {
    QPainter* painter = Painter();
    if (!painter->isActive())
        return;
    painter->setFont(m_font);
    // y is the top of the text but Qt draws from the baseline: with y 100 and an ascent of 70 the
    // baseline lies at 170.
    painter->drawText(QPointF(x, y + m_metrics.ascent()), ToQString(bytes));
}

int PrintDevice::StartDoc(std::string_view docName) {
    m_printer.SetDocName(ToQString(docName));
    m_firstPage = true;
    if (!m_painter.begin(&m_printer.Device()))
        return SP_ERROR;
    m_painter.setFont(m_font);
    m_painter.setPen(Qt::black);
    return 1;
}

int PrintDevice::StartPage() {
    // In the preview the caller supplies each page's painter, so there is no page to begin and
    // m_firstPage stays untouched.
    if (m_target)
        return 1;
    if (!m_painter.isActive())
        return SP_ERROR;
    // begin() already opened the first page, so only later calls ask for a new one: three pages
    // need two newPage calls. Without the flag a job would start with a blank page.
    if (!std::exchange(m_firstPage, false) && !m_printer.Device().newPage())
        return SP_ERROR;
    return 1;
}

// Nothing is finished here; the page break waits for the next StartPage, so no blank page follows
// the last one.
int PrintDevice::EndPage() {
    return m_target || m_painter.isActive() ? 1 : SP_ERROR;
}

int PrintDevice::EndDoc() {
    return m_painter.isActive() && m_painter.end() ? 1 : SP_ERROR;
}

int PrintDevice::AbortDoc() {
    // Comes before end(), which would otherwise complete the job. The PDF is removed only after
    // the painter has let go of it.
    m_printer.Abort();
    if (m_painter.isActive())
        m_painter.end();
    // Whatever a PDF job wrote so far is no document.
    if (const QString pdf = m_printer.PdfFile(); !pdf.isEmpty())
        QFile::remove(pdf);
    return 1;
}

} // namespace platform::native
