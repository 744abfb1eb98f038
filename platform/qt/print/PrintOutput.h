#pragma once
// Where a job's PDF goes as its pages are drawn, page by page: into the PDF port's file, which
// takes its name's place only once it is whole, or into a scratch file that is handed to a CUPS
// queue once the last page is drawn. Given up (a Cancel, a failure, the end of the run), neither
// leaves anything behind nor sends anything to the printer.

#include <memory>
#include <optional>
#include <string>

#include <QIODevice>

#include "platform/file/TextFile.h"
#include "platform/native/Print.h"

namespace platform::qt {

class PdfUnicodeMap;
class Printer;
using platform::native::JobFailure;

class PrintOutput : public QIODevice {
public:
    // The output for the printer's target; nullptr when none can be made (a queue's scratch
    // file, the PDF port's new file).
    static std::unique_ptr<PrintOutput> Open(const Printer& printer, std::string title);
    ~PrintOutput() override;

    // Once the PDF is complete: the file in its place, or the job on its queue.
    virtual std::optional<JobFailure> Finish() = 0;
    // A piece that could not be written, so far.
    std::optional<JobFailure> Failed() const;
    // The maps of the PDF's fonts are mended with it as they pass (it must outlive the output).
    void MendUnicodeWith(const PdfUnicodeMap* map) { m_unicode = map; }

protected:
    PrintOutput();
    // The bytes as they come, in large pieces.
    virtual std::optional<textfile::Failure> Put(std::string_view bytes) = 0;
    // What is still buffered, through Put; the first failure sticks.
    std::optional<textfile::Failure> Flush();
    // A write that failed, as the job's failure.
    virtual JobFailure FailureOf(const textfile::Failure& failure) const = 0;

    qint64 writeData(const char* data, qint64 size) override;
    qint64 readData(char*, qint64) override { return -1; }

private:
    std::string m_buffer;
    std::optional<textfile::Failure> m_failure;
    const PdfUnicodeMap* m_unicode = nullptr;
};

} // namespace platform::qt
