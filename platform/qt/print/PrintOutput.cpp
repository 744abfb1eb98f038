// The PDF port's file through textfile::Replacement; a queue's job handed to the printer (libcups,
// in the print module) only when the document is whole, its bytes streamed from the scratch file.

#include "platform/qt/print/PrintOutput.h"

#include <QDir>

#include "platform/qt/print/PdfUnicodeMap.h"
#include "platform/qt/print/Printer.h"
#include "platform/qt/window/QtText.h"

namespace platform::qt {

namespace {

// The buffer size, in bytes, from which it is handed on: a threshold, not a limit, since a piece
// may be larger.
constexpr std::size_t kPiece = 1 << 16;

class FileOutput : public PrintOutput {
public:
    FileOutput(textfile::Replacement file, std::string path)
        : m_file(std::move(file)), m_path(std::move(path)) {}

    // Commits only after the last bytes are written, so a file cut short never takes the name.
    std::optional<JobFailure> Finish() override {
        auto failure = Flush();
        if (!failure)
            failure = m_file.Commit();
        if (failure)
            return FailureOf(*failure);
        return std::nullopt;
    }

protected:
    JobFailure FailureOf(const textfile::Failure& failure) const override {
        return {failure, m_path};
    }
    std::optional<textfile::Failure> Put(std::string_view bytes) override {
        return m_file.Write(bytes);
    }

private:
    textfile::Replacement m_file;
    std::string m_path;
};

class QueueOutput : public PrintOutput {
public:
    QueueOutput(textfile::ScratchFile file, const Printer& printer, std::string title)
        : m_file(std::move(file)), m_printer(printer), m_title(std::move(title)) {}

    // The last bytes must reach the scratch file before it is read back. readBack turns the file's
    // failure result into the bool that SendToQueue expects: true when there was none.
    std::optional<JobFailure> Finish() override {
        const auto readBack = [this](const std::function<bool(std::string_view)>& put) {
            return !m_file.ReadBack(put);
        };
        if (Flush() || !m_printer.SendToQueue(m_title, readBack))
            return JobFailure{};
        return std::nullopt;
    }

protected:
    // The scratch file is no file of the user's: the job could not start.
    JobFailure FailureOf(const textfile::Failure&) const override { return {}; }
    std::optional<textfile::Failure> Put(std::string_view bytes) override {
        return m_file.Write(bytes);
    }

private:
    textfile::ScratchFile m_file;
    // Held by reference: the printer must outlive the output, as Finish sends through it.
    const Printer& m_printer;
    std::string m_title;
};

} // namespace

PrintOutput::PrintOutput() = default;
PrintOutput::~PrintOutput() = default;

// Each case leaves output null when its file cannot be made, and the title is used only for a
// queue.
std::unique_ptr<PrintOutput> PrintOutput::Open(const Printer& printer, std::string title) {
    std::unique_ptr<PrintOutput> output;
    switch (printer.GetTarget()) {
    case Printer::Target::None:
        return nullptr;
    case Printer::Target::PdfFile: {
        const std::string path = ToPath(printer.FilePath());
        auto begun = textfile::Replacement::Begin(path);
        if (auto* file = std::get_if<textfile::Replacement>(&begun))
            output = std::make_unique<FileOutput>(std::move(*file), path);
        break;
    }
    case Printer::Target::Queue: {
        auto created = textfile::ScratchFile::Create(ToPath(QDir::tempPath()));
        if (auto* file = std::get_if<textfile::ScratchFile>(&created))
            output = std::make_unique<QueueOutput>(std::move(*file), printer, std::move(title));
        break;
    }
    }
    // Unbuffered, since m_buffer already gathers the small writes.
    if (output && !output->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        output.reset();
    return output;
}

// Tells only of pieces already passed to Put; bytes still in the buffer have not been tried.
std::optional<JobFailure> PrintOutput::Failed() const {
    if (m_failure)
        return FailureOf(*m_failure);
    return std::nullopt;
}

// After a failure nothing more is put, but the buffer is still emptied, and each later call
// returns that same failure.
std::optional<textfile::Failure> PrintOutput::Flush() {
    if (!m_failure && !m_buffer.empty())
        m_failure = Put(m_buffer);
    m_buffer.clear();
    return m_failure;
}

// Takes bytes from the PDF writer, mends them in the buffer and passes them on once enough have
// gathered. With 60000 bytes waiting and 10000 arriving, Mend sees the 10000 from offset 60000,
// then all 70000 go out in one Put.
qint64 PrintOutput::writeData(const char* data, qint64 size) {
    if (m_failure)
        return -1;
    const std::size_t at = m_buffer.size();
    m_buffer.append(data, static_cast<std::size_t>(size));
    // Mended in the buffer because data is const, and after the append, which may move the
    // storage. Mend cannot change the length, so the byte offsets in the PDF's cross-reference
    // table still hold.
    if (m_unicode)
        m_unicode->Mend(m_buffer.data() + at, size);
    if (m_buffer.size() >= kPiece && Flush())
        return -1;
    return size;
}

} // namespace platform::qt
