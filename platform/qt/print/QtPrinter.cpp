// The print module's printer: Qt's print support (CUPS on Linux) for the target, the paper and
// the print dialogs; what CUPS is told and the job itself through libcups; the system's paper
// through libpaper. The layer loads the module when it first needs a printer (NewPrinter), so
// that a run that never prints never loads any of them; it needs nothing of the program.

#include "platform/qt/print/QtPrinter.h"

#include <cups/cups.h>
#include <paper.h>

#include <cstdlib>

#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinterInfo>

#include "platform/qt/print/PrintSetupDialog.h"

namespace platform::qt {

namespace {

// The options the print dialog keeps for CUPS in the printer's engine, in pairs (Qt's own key).
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The empty name is caught here, so callers need only test the result for null.
QPrinterInfo QueueInfo(const QString& name) {
    return name.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(name);
}

std::string Local(const QString& s) {
    return s.toLocal8Bit().toStdString();
}

} // namespace

// Starts from A4 and replaces it only when libpaper names a paper whose size Qt accepts, so the
// result is valid on every path.
QPageSize SystemPaperSize() {
    QPageSize size(QPageSize::A4);
    if (paperinit() != 0)
        return size;
    // The string belongs to this function, hence the free below; the paper entry found by it
    // belongs to libpaper and is not freed.
    if (char* name = systempapername()) {
        if (const struct paper* paper = paperinfo(name)) {
            const QPageSize named(QSizeF(paperpswidth(paper), paperpsheight(paper)),
                                  QPageSize::Point, QString(), QPageSize::FuzzyMatch);
            if (named.isValid())
                size = named;
        }
        std::free(name);
    }
    // Ends what paperinit began; the early return above needs no such call, as the start failed
    // there.
    paperdone();
    return size;
}

// Without a default queue the printer still gets a paper and margins, so that pages can be laid
// out before a target is chosen.
QtPrinter::QtPrinter() {
    m_printer.setFullPage(false);
    // Qt falls back to the first queue when there is no default one: that is no choice.
    const QPrinterInfo queue = QPrinterInfo::defaultPrinter();
    if (!queue.isNull())
        SelectQueue(queue.printerName());
    else
        SetPaperWithPageMargins(SystemPaperSize());
}

// The target is set in both outcomes, so a failed choice never leaves an earlier queue or file as
// the target.
void QtPrinter::SelectQueue(const QString& name) {
    const QPrinterInfo queue = QueueInfo(name);
    if (queue.isNull()) {
        m_target = Target::None;
        return;
    }
    m_target = Target::Queue;
    m_printer.setOutputFormat(QPrinter::NativeFormat);
    m_printer.setPrinterName(queue.printerName());
    // The queue's default paper replaces the one chosen before, so a caller that wants another
    // size must call SetPaper afterwards.
    SetPaperWithPageMargins(queue.defaultPageSize());
}

void QtPrinter::SelectPdfFile(const QString& path) {
    m_target = Target::PdfFile;
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setOutputFileName(path);
    SetPaperWithPageMargins(SystemPaperSize());
}

// The print dialog changes m_printer directly and not through SelectQueue or SelectPdfFile, so
// m_target has to be brought into line with it.
void QtPrinter::TakeDialogChoice() {
    if (m_printer.outputFormat() == QPrinter::PdfFormat)
        m_target = m_printer.outputFileName().isEmpty() ? Target::None : Target::PdfFile;
    else
        m_target = QueueInfo(m_printer.printerName()).isNull() ? Target::None : Target::Queue;
}

void QtPrinter::SetPaper(const QPageSize& size, QPageLayout::Orientation orientation) {
    m_printer.setPageOrientation(orientation);
    SetPaperWithPageMargins(size);
}

// Puts the paper in place first and then widens the margins where needed, since the minimum
// margins depend on the paper.
void QtPrinter::SetPaperWithPageMargins(const QPageSize& size) {
    if (size.isValid())
        m_printer.setPageSize(size);
    // Setting the paper of a queue gives it the printer's narrowest margins: the pages' own
    // again, which the print dialog shows and may change for the run.
    QPageLayout layout = m_printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF least = layout.minimumMargins();
    constexpr double m = kPageMarginMillimetres;
    // The larger of the two wins on each side: with minimums of 5 mm at the sides and 22 mm at the
    // bottom, the margins are 20 and 22.
    m_printer.setPageMargins(QMarginsF(std::max(m, least.left()), std::max(m, least.top()),
                                       std::max(m, least.right()), std::max(m, least.bottom())),
                             QPageLayout::Millimeter);
}

QString QtPrinter::QueueName() const {
    return m_target == Target::Queue ? m_printer.printerName() : QString();
}

QString QtPrinter::FilePath() const {
    return m_target == Target::PdfFile ? m_printer.outputFileName() : QString();
}

QPageLayout QtPrinter::JobLayout() const {
    QPageLayout layout = m_printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    return layout;
}

// SendToQueue adds these in order, and cupsAddOption replaces an earlier value of the same name,
// so what the dialog kept, coming last, wins.
std::vector<std::pair<std::string, std::string>> QtPrinter::QueueOptions() const {
    const QPageLayout layout = JobLayout();
    std::vector<std::pair<std::string, std::string>> options;
    options.emplace_back("media", Local(layout.pageSize().key()));
    const int copies = m_printer.copyCount();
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
    // Landscape pages get the short edge and portrait ones the long edge.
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
        // The bound i + 1 keeps both reads inside the list, also when it is empty or of odd
        // length.
        for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
            options.emplace_back(Local(pairs[i]), Local(pairs[i + 1]));
    }
    return options;
}

// Never below 1 for a file, so the pages are drawn at least once; for a queue CUPS makes the
// copies.
int QtPrinter::FileCopies() const {
    return m_target == Target::PdfFile ? std::max(1, m_printer.copyCount()) : 1;
}

void QtPrinter::SetCopies(int copies, bool collate) {
    m_printer.setCopyCount(copies);
    m_printer.setCollateCopies(collate);
}

// Print Setup writes its choice through this object's own methods, so its target is already right;
// the print dialog needs TakeDialogChoice after its OK.
bool QtPrinter::RunDialog(bool setup, const PrintSetupTexts& texts, QWidget* parent) {
    if (setup) {
        PrintSetupDialog dialog(*this, texts, parent);
        return dialog.exec() == QDialog::Accepted;
    }
    QPrintDialog dialog(&m_printer, parent);
    // This replaces the dialog's whole set of options, so printing a selection or the current page
    // is not offered.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    TakeDialogChoice();
    return true;
}

// Clears the numbers as well as the mode, so that no earlier range is left in the printer.
void QtPrinter::ChooseAllPages() {
    m_printer.setPrintRange(QPrinter::AllPages);
    m_printer.setFromTo(0, 0);
}

std::optional<std::pair<int, int>> QtPrinter::ChosenPages() const {
    if (m_printer.printRange() != QPrinter::PageRange)
        return std::nullopt;
    return std::pair(m_printer.fromPage(), m_printer.toPage());
}

// Creates a job, streams the document into it piece by piece and finishes it; true only when every
// step succeeded. A job that was created but not completed is cancelled.
bool QtPrinter::SendToQueue(const std::string& title, const ReadBack& document) const {
    if (m_target != Target::Queue)
        return false;
    const std::string queue = Local(m_printer.printerName());
    // A blocking connection, given 30000 ms to come about.
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                30000, nullptr);
    if (!http)
        return false;
    cups_option_t* cupsOptions = nullptr;
    int count = 0;
    // cupsAddOption returns the new count and may move the array, so both are carried from one
    // call to the next.
    for (const auto& [name, value] : QueueOptions())
        count = cupsAddOption(name.c_str(), value.c_str(), count, &cupsOptions);
    const int job = cupsCreateJob(http, queue.c_str(), title.c_str(), count, cupsOptions);
    // The options are needed only to create the job, so they are freed whether or not that worked.
    cupsFreeOptions(count, cupsOptions);
    // A job number of 0 means that none was created, and then no document is started. The final 1
    // marks this document as the job's last.
    bool sent = job > 0 && cupsStartDocument(http, queue.c_str(), job, title.c_str(),
                                             CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
    if (sent) {
        // A refused write sets sent to false, and returning it stops the reading; whole also
        // catches a read that failed while the writes went well.
        const bool whole = document([&](std::string_view piece) {
            sent = cupsWriteRequestData(http, piece.data(), piece.size()) == HTTP_STATUS_CONTINUE;
            return sent;
        });
        // Finishing would make the document count as complete, so it is skipped when a piece is
        // missing. The IPP codes up to IPP_STATUS_OK_CONFLICTING are the successful ones.
        sent =
            sent && whole && cupsFinishDocument(http, queue.c_str()) <= IPP_STATUS_OK_CONFLICTING;
    }
    // Closed before the cancel, which therefore goes over the default connection; the cancel's own
    // result does not change what is returned.
    httpClose(http);
    if (!sent && job > 0)
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), job, 0);
    return sent;
}

} // namespace platform::qt
