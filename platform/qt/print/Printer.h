#pragma once
// The printer a job goes to, with its paper: a CUPS queue or a PDF file, and the settings the
// print dialogs show and change. Every job is drawn into a PDF of its page layout; a queue's
// job goes to CUPS only once its last page is drawn (platform/qt/print/PrintOutput.h).
//
// Qt's print support, the print dialogs, libcups and libpaper live in a module of their own
// (print/QtPrinter.cpp), loaded when a printer is first needed: a run that never prints never
// loads them. Everything here needs only Qt's GUI module.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <QPageLayout>
#include <QString>

class QWidget;

namespace platform::qt {

// The margins of every printed page, on every way out, so that a PDF proof is what a printer
// prints; a printer that cannot print that near the edge keeps its own, wider ones. The print
// dialog's properties may change them for the run.
inline constexpr double kPageMarginMillimetres = 20;

// The texts of Print Setup in the program's language: the print module has none of its own.
struct PrintSetupTexts {
    QString caption, printer, name, paper, size, orientation, portrait, landscape;
};

class Printer {
public:
    enum class Target { None, Queue, PdfFile };
    // Hands each piece of a document to put (false from put stops it); false when a piece could
    // not be read or put stopped it.
    using ReadBack = std::function<bool(const std::function<bool(std::string_view)>& put)>;

    virtual ~Printer() = default;

    // A CUPS queue by its name, on its default paper; a queue that does not exist leaves no
    // target.
    virtual void SelectQueue(const QString& name) = 0;
    // The pages as a PDF file at the path instead, on the system's paper.
    virtual void SelectPdfFile(const QString& path) = 0;
    virtual void SetPaper(const QPageSize& size, QPageLayout::Orientation orientation) = 0;

    virtual Target GetTarget() const = 0;
    bool Available() const { return GetTarget() != Target::None; }
    virtual QString QueueName() const = 0; // for Target::Queue
    virtual QString FilePath() const = 0;  // for Target::PdfFile

    // The paper, orientation and margins chosen, in millimetres.
    virtual QPageLayout JobLayout() const = 0;
    // The copies a PDF file holds, drawn one after the other (collated) or each page so often.
    virtual int FileCopies() const = 0;
    virtual bool Collate() const = 0;
    // What the print dialog's copies would set (for scripted dialogs).
    virtual void SetCopies(int copies, bool collate) = 0;

    // Print Setup (setup) or the print dialog, on its OK the choice taken; true when accepted.
    virtual bool RunDialog(bool setup, const PrintSetupTexts& texts, QWidget* parent) = 0;
    // Every page for the next job, until the print dialog chooses some.
    virtual void ChooseAllPages() = 0;
    // The first and last page (from 1) the print dialog chose; nullopt for all of them.
    virtual std::optional<std::pair<int, int>> ChosenPages() const = 0;

    // A whole PDF as a job on the queue, with the paper, copies, sides and the options the print
    // dialog set, on a connection of its own so that a document cut short is dropped with the
    // connection instead of printed; false when it did not reach the queue.
    virtual bool SendToQueue(const std::string& title, const ReadBack& document) const = 0;
};

// A new printer from the print module: the desktop's default queue with its default paper, or
// no target and the system's paper. Null, said once on stderr, when the module cannot be loaded.
// The seam's printers (platform::native::MakeDefaultPrinter, MakeNamedPrinter) are made on it.
std::shared_ptr<Printer> NewPrinter();

} // namespace platform::qt
