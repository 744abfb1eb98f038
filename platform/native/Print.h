#pragma once
// The seam for printing: the printer a job goes to and its device, which measures in the
// printer's font and draws the pages. The print loop (which pages, how many copies, the progress
// box, a Cancel, how a job that did not finish ends) and the layout of the text are the layer's.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file/TextFile.h"

namespace platform::native {

// A page of the job in device units: the paper, and the printable area the pages are laid out in.
struct PageGeometry {
    double paperWidth = 0;
    double paperHeight = 0;
    double paintLeft = 0; // from the paper's edge
    double paintTop = 0;
    double paintWidth = 0;
    double paintHeight = 0;
    double millimetresPerUnit = 0;
};

// The measures of the printer's font in device units.
struct FontMetrics {
    double height = 0;
    double ascent = 0;
    double externalLeading = 0;
    double averageWidth = 0; // of a half-width character
};

// Why a job did not reach its printer or file.
struct JobFailure {
    // A file could not be written whole (the port's PDF file): the cause, for the file-error text.
    std::optional<textfile::Failure> file;
    std::string path; // of that file
};

class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    virtual PageGeometry Geometry() const = 0;
    virtual int DotsPerInch() const = 0;
    virtual FontMetrics Metrics() const = 0;
    // The advance of one character: a byte, or lead << 8 | trail of a double-byte one.
    virtual double CharWidth(std::uint32_t code) const = 0;
    // Code page 932 bytes, the top of the line at y.
    virtual void PutText(double x, double y, std::string_view bytes) = 0;

    // A job named docName, made by creator (the program); each false when that step failed
    // (Failure may say why). Only a finished job reaches the printer; one given up leaves
    // nothing behind.
    virtual bool BeginJob(std::string_view docName, std::string_view creator) = 0;
    virtual bool BeginPage() = 0;
    virtual bool FinishPage() = 0;
    virtual bool FinishJob() = 0;
    virtual void AbandonJob() = 0;
    virtual const std::optional<JobFailure>& Failure() const = 0;
};

// A printer and what the print dialogs choose on it; it holds for the run.
class Printer {
public:
    virtual ~Printer() = default;
    // Whether it has a target: a queue or a file.
    virtual bool Available() const = 0;
    // The copies a job holds (a queue makes its copies itself), collated or each page so often.
    virtual int FileCopies() const = 0;
    virtual bool Collate() const = 0;
    // The pages the print dialog chose, first and last; nullopt: all.
    virtual std::optional<std::pair<unsigned, unsigned>> ChosenPages() const = 0;
    // Every job starts with all its pages.
    virtual void ChooseAllPages() = 0;
    // What a print dialog may set: copies, and where the job goes (a queue by its name, or a PDF
    // file at a path).
    virtual void SetCopies(int copies, bool collate) = 0;
    virtual void SelectQueue(std::string_view name) = 0;
    virtual void SelectPdfFile(std::string_view path) = 0;
    // A device on the printer's page layout as it stands now.
    virtual std::unique_ptr<PrintDevice> MakeDevice() = 0;
};

// The desktop's default printer with its default paper; without one, no target (until a dialog
// chooses one) on the system's paper. Both are null where the realisation has no print support
// (a part of it that could not be loaded).
std::unique_ptr<Printer> MakeDefaultPrinter();
// The printer a command line names: a PDF file when the port is an absolute path ending in ".pdf"
// (any case), else the queue of that name.
std::unique_ptr<Printer> MakeNamedPrinter(std::string_view printerName, std::string_view portName);

} // namespace platform::native
