// Printers through Qt's print support (CUPS on Linux): the target, the paper and what CUPS is
// told; the system's paper through libpaper.

#include "platform/qt/print/Printer.h"

#include <paper.h>

#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QPrintEngine>
#include <QPrinterInfo>

#include "platform/qt/app/AppServices.h"

namespace platform::native {

namespace {

// The options the print dialog keeps for CUPS in the printer's engine, in pairs (Qt's own key).
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// An empty name gives a null info without a lookup; callers take null as no such queue.
QPrinterInfo QueueInfo(const QString& name) {
    return name.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(name);
}

std::string Local(const QString& s) {
    return s.toLocal8Bit().toStdString();
}

} // namespace

// Asks libpaper for the system's paper and falls back to A4 at each step that fails: no start, no
// name, an unknown name or an invalid size.
QPageSize SystemPaperSize() {
    QPageSize size(QPageSize::A4);
    if (paperinit() != 0)
        return size;
    if (char* name = systempapername()) {
        if (const struct paper* paper = paperinfo(name)) {
            // libpaper gives points, and the fuzzy match lets slightly rounded dimensions still
            // find the standard size: 595 x 842 becomes A4.
            const QPageSize named(QSizeF(paperpswidth(paper), paperpsheight(paper)),
                                  QPageSize::Point, QString(), QPageSize::FuzzyMatch);
            if (named.isValid())
                size = named;
        }
        // The name was allocated for the caller, so it is freed here, whether or not the paper was
        // known.
        std::free(name);
    }
    paperdone();
    return size;
}

Printer::Printer() {
    m_printer.setFullPage(false);
    // Qt falls back to the first queue when there is no default one: that is no choice.
    const QPrinterInfo queue = QPrinterInfo::defaultPrinter();
    if (!queue.isNull())
        SelectQueue(queue.printerName());
    else
        SetPaperWithPageMargins(SystemPaperSize());
}

// An unknown queue only clears the target and returns before m_printer is touched, so the earlier
// paper stays.
void Printer::SelectQueue(const QString& name) {
    const QPrinterInfo queue = QueueInfo(name);
    if (queue.isNull()) {
        m_target = Target::None;
        return;
    }
    m_target = Target::Queue;
    m_printer.setOutputFormat(QPrinter::NativeFormat);
    m_printer.setPrinterName(queue.printerName());
    // Last, because the margins are measured against the minimum of the queue just set.
    SetPaperWithPageMargins(queue.defaultPageSize());
}

void Printer::SelectPdfFile(const QString& path) {
    m_target = Target::PdfFile;
    // Set outright, so the output is a PDF whatever suffix the path has.
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setOutputFileName(path);
    SetPaperWithPageMargins(SystemPaperSize());
}

// Works the target out again from m_printer: a PDF without a file name, or a queue that is not
// found, leaves none.
void Printer::TakeDialogChoice() {
    if (m_printer.outputFormat() == QPrinter::PdfFormat)
        m_target = m_printer.outputFileName().isEmpty() ? Target::None : Target::PdfFile;
    else
        m_target = QueueInfo(m_printer.printerName()).isNull() ? Target::None : Target::Queue;
}

// The orientation goes first, so that the margins are worked out for the page as it will be
// turned.
void Printer::SetPaper(const QPageSize& size, QPageLayout::Orientation orientation) {
    m_printer.setPageOrientation(orientation);
    SetPaperWithPageMargins(size);
}

void Printer::SetPaperWithPageMargins(const QPageSize& size) {
    // An invalid size keeps the present paper, but the margins below are still set again.
    if (size.isValid())
        m_printer.setPageSize(size);
    // Setting the paper of a queue gives it the printer's narrowest margins: the pages' own
    // again, which the print dialog shows and may change for the run.
    QPageLayout layout = m_printer.pageLayout();
    // The minimum margins come back in the layout's units, so these must be millimetres before
    // they are compared with the constant.
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF least = layout.minimumMargins();
    constexpr double m = kPageMarginMillimetres;
    // Each side is decided alone: a minimum of 4 mm gives 20, a minimum of 25 mm stays 25.
    m_printer.setPageMargins(QMarginsF(std::max(m, least.left()), std::max(m, least.top()),
                                       std::max(m, least.right()), std::max(m, least.bottom())),
                             QPageLayout::Millimeter);
}

// m_printer may still hold a queue's name after a PDF file is chosen, so the target decides.
QString Printer::QueueName() const {
    return m_target == Target::Queue ? m_printer.printerName() : QString();
}

QString Printer::FilePath() const {
    return m_target == Target::PdfFile ? m_printer.outputFileName() : QString();
}

QPageLayout Printer::JobLayout() const {
    QPageLayout layout = m_printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    return layout;
}

// Collects the job's settings as name and value pairs: paper, copies, sides, orientation, then
// what the print dialog kept.
std::vector<std::pair<std::string, std::string>> Printer::QueueOptions() const {
    const QPageLayout layout = JobLayout();
    std::vector<std::pair<std::string, std::string>> options;
    options.emplace_back("media", Local(layout.pageSize().key()));
    const int copies = m_printer.copyCount();
    // A single copy adds no option, and collating is named only along with copies.
    if (copies > 1) {
        options.emplace_back("copies", std::to_string(copies));
        if (m_printer.collateCopies())
            options.emplace_back("Collate", "True");
    }
    const bool landscape = layout.orientation() == QPageLayout::Landscape;
    switch (m_printer.duplex()) {
    case QPrinter::DuplexNone:
        options.emplace_back("sides", "one-sided");
        break;
    // Only the automatic setting follows the orientation; a side chosen explicitly is passed on as
    // it is.
    case QPrinter::DuplexAuto:
        options.emplace_back("sides", landscape ? "two-sided-short-edge" : "two-sided-long-edge");
        break;
    case QPrinter::DuplexLongSide:
        options.emplace_back("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        options.emplace_back("sides", "two-sided-short-edge");
        break;
    }
    if (landscape)
        options.emplace_back("landscape", "");
    if (QPrintEngine* engine = m_printer.printEngine()) {
        const QStringList pairs = engine->property(kCupsOptions).toStringList();
        // Steps by two and stops before a name without a value: of three strings, the third is
        // dropped.
        for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
            options.emplace_back(Local(pairs[i]), Local(pairs[i + 1]));
    }
    return options;
}

// A queue gets its copies as a job option, so only a PDF file needs them drawn: three copies give
// 3 for a file and 1 for a queue.
int Printer::FileCopies() const {
    return m_target == Target::PdfFile ? std::max(1, m_printer.copyCount()) : 1;
}

// A port that is an absolute path ending in .pdf, in upper or lower case, is the file to write;
// with any other port the printer name picks the queue. A name that is not found leaves no target,
// even though the constructor may have chosen the default queue.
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
    // A reference to the services' own pointer, so the printer made below is stored there and
    // later calls share it. Without services each call makes a new one.
    std::shared_ptr<Printer>& printer = services->RunPrinter();
    if (!printer)
        printer = std::make_shared<Printer>();
    return printer;
}

} // namespace platform::native
