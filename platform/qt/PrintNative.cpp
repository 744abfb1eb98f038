// Printers through Qt's print support (CUPS on Linux) and the printer's device context.

#include "platform/qt/PrintNative.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPrinterInfo>

#include "platform/qt/AppServices.h"
#include "platform/qt/QtText.h"
#include "platform/text/Cp932.h"

namespace platform::native {

namespace {

// The size plain text prints in.
constexpr double kPointSize = 10.0;

bool QueueExists(const QString& name) {
    return !name.isEmpty() && !QPrinterInfo::printerInfo(name).isNull();
}

} // namespace

Printer::Printer() {
    // Without any printer Qt falls back to a PDF file it has no name for: unavailable.
    m_printer.setFullPage(false);
}

void Printer::SelectQueue(const QString& name) {
    m_missingQueue = !QueueExists(name);
    if (!m_missingQueue) {
        m_printer.setOutputFormat(QPrinter::NativeFormat);
        m_printer.setPrinterName(name);
    }
}

void Printer::SelectPdfFile(const QString& path) {
    m_missingQueue = false;
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setOutputFileName(path);
    // A PDF has no unprintable edge of its own: the margins of a printed page.
    m_printer.setPageSize(QPageSize(QPageSize::A4));
    m_printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
}

bool Printer::Available() const {
    if (m_missingQueue)
        return false;
    if (m_printer.outputFormat() == QPrinter::PdfFormat)
        return !m_printer.outputFileName().isEmpty();
    return QueueExists(m_printer.printerName());
}

std::shared_ptr<Printer> PrinterFor(std::string_view printerName, std::string_view portName) {
    auto printer = std::make_shared<Printer>();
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
        return std::make_shared<Printer>();
    std::shared_ptr<Printer>& printer = services->RunPrinter();
    if (!printer)
        printer = std::make_shared<Printer>();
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
    font.setPixelSize(std::max(1, qRound(kPointSize * printer.logicalDpiY() / 72.0)));
    font.setKerning(false);
    return font;
}

PrintDevice::PrintDevice(QPrinter& printer)
    : m_printer(printer), m_font(PrinterFont(printer)), m_metrics(m_font, &printer) {}

PrintDevice::~PrintDevice() {
    if (m_painter.isActive())
        m_painter.end();
}

int PrintDevice::Caps(int index) const {
    switch (index) {
    case HORZRES:
        return m_printer.width();
    case VERTRES:
        return m_printer.height();
    case LOGPIXELSX:
        return m_printer.logicalDpiX();
    case LOGPIXELSY:
        return m_printer.logicalDpiY();
    default:
        return 0;
    }
}

TEXTMETRIC PrintDevice::Metrics() const {
    return {m_metrics.height(), m_metrics.ascent(), m_metrics.leading(),
            m_metrics.averageCharWidth()};
}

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
    painter->drawText(QPointF(x, y + m_metrics.ascent()), ToQString(bytes));
}

int PrintDevice::StartDoc(std::string_view docName) {
    m_printer.setDocName(ToQString(docName));
    m_firstPage = true;
    if (!m_painter.begin(&m_printer))
        return SP_ERROR;
    m_painter.setFont(m_font);
    m_painter.setPen(Qt::black);
    return 1;
}

int PrintDevice::StartPage() {
    if (m_target)
        return 1;
    if (!m_painter.isActive())
        return SP_ERROR;
    if (!std::exchange(m_firstPage, false) && !m_printer.newPage())
        return SP_ERROR;
    return 1;
}

int PrintDevice::EndPage() {
    return m_target || m_painter.isActive() ? 1 : SP_ERROR;
}

int PrintDevice::EndDoc() {
    return m_painter.isActive() && m_painter.end() ? 1 : SP_ERROR;
}

int PrintDevice::AbortDoc() {
    m_printer.abort();
    if (m_painter.isActive())
        m_painter.end();
    // Whatever a PDF job wrote so far is no document.
    if (m_printer.outputFormat() == QPrinter::PdfFormat && !m_printer.outputFileName().isEmpty())
        QFile::remove(m_printer.outputFileName());
    return 1;
}

} // namespace platform::native
