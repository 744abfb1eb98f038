#pragma once
// The printer a job goes to, with its paper: a CUPS queue or a PDF file, and the settings the
// print dialogs show and change. Every job is drawn into a PDF of its page layout; a queue's
// job goes to CUPS only once its last page is drawn (platform/qt/PrintOutput.h).

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QPageLayout>
#include <QPrinter>

namespace platform::native {

// The margins of every printed page, on every way out, so that a PDF proof is what a printer
// prints; a printer that cannot print that near the edge keeps its own, wider ones. The print
// dialog's properties may change them for the run.
inline constexpr double kPageMarginMillimetres = 20;

// The system's paper, as Debian's tools take it: $PAPERSIZE, $PAPERCONF, /etc/papersize (libpaper);
// A4 where none is named or the name is unknown.
QPageSize SystemPaperSize();

class Printer {
public:
    enum class Target { None, Queue, PdfFile };

    // The desktop's default queue with its default paper; with no default queue, no target
    // (until a dialog chooses one) and the system's paper.
    Printer();
    // The settings the dialogs show and change.
    QPrinter& Device() { return m_printer; }
    const QPrinter& Device() const { return m_printer; }

    // A CUPS queue by its name, on its default paper; a queue that does not exist leaves no
    // target.
    void SelectQueue(const QString& name);
    // The pages as a PDF file at the path instead, on the system's paper.
    void SelectPdfFile(const QString& path);
    // What the print dialog's OK chose: its queue, or its file, on the paper it shows.
    void TakeDialogChoice();
    void SetPaper(const QPageSize& size, QPageLayout::Orientation orientation);

    Target GetTarget() const { return m_target; }
    bool Available() const { return m_target != Target::None; }
    QString QueueName() const; // for Target::Queue
    QString FilePath() const;  // for Target::PdfFile

    // The paper, orientation and margins chosen, in millimetres.
    QPageLayout JobLayout() const;
    // What CUPS is told with a job on the queue: the paper, copies, sides and the options the
    // print dialog set.
    std::vector<std::pair<std::string, std::string>> QueueOptions() const;
    // The copies a PDF file holds, drawn one after the other (collated) or each page so often.
    int FileCopies() const;
    bool Collate() const { return m_printer.collateCopies(); }

private:
    // The paper, with the pages' margins.
    void SetPaperWithPageMargins(const QPageSize& size);

    QPrinter m_printer{QPrinter::HighResolution};
    Target m_target = Target::None;
};

// The printer the command line names: a PDF file when the port is an absolute path ending in
// ".pdf" (any case), else the queue named by printerName (bytes as given).
std::shared_ptr<Printer> PrinterFor(std::string_view printerName, std::string_view portName);

// The printer Print Setup chose for the run, the default printer until then.
std::shared_ptr<Printer> RunPrinter();

} // namespace platform::native
