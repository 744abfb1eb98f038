// The PDF port's file through textfile::Replacement; a queue's job through libcups, created only
// when the document is whole, its bytes streamed from the scratch file.

#include "platform/qt/print/PrintOutput.h"

#include <cups/cups.h>

#include <QDir>

#include "platform/qt/print/PdfUnicodeMap.h"
#include "platform/qt/print/Printer.h"
#include "platform/qt/window/QtText.h"

namespace platform::native {

namespace {

constexpr std::size_t kPiece = 1 << 16;

class FileOutput : public PrintOutput {
public:
    FileOutput(textfile::Replacement file, std::string path)
        : m_file(std::move(file)), m_path(std::move(path)) {}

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

// A job on a CUPS queue: created once the document is whole, on a connection of its own so that
// a document cut short is dropped with the connection instead of printed.
bool Submit(const std::string& queue, const std::string& title,
            const std::vector<std::pair<std::string, std::string>>& options,
            textfile::ScratchFile& document) {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                30000, nullptr);
    if (!http)
        return false;
    cups_option_t* cupsOptions = nullptr;
    int count = 0;
    for (const auto& [name, value] : options)
        count = cupsAddOption(name.c_str(), value.c_str(), count, &cupsOptions);
    const int job = cupsCreateJob(http, queue.c_str(), title.c_str(), count, cupsOptions);
    cupsFreeOptions(count, cupsOptions);
    bool sent = job > 0 && cupsStartDocument(http, queue.c_str(), job, title.c_str(),
                                             CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
    if (sent) {
        const auto failure = document.ReadBack([&](std::string_view piece) {
            sent = cupsWriteRequestData(http, piece.data(), piece.size()) == HTTP_STATUS_CONTINUE;
            return sent;
        });
        sent = sent && !failure &&
               cupsFinishDocument(http, queue.c_str()) <= IPP_STATUS_OK_CONFLICTING;
    }
    httpClose(http);
    if (!sent && job > 0)
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), job, 0);
    return sent;
}

class QueueOutput : public PrintOutput {
public:
    QueueOutput(textfile::ScratchFile file, std::string queue, std::string title,
                std::vector<std::pair<std::string, std::string>> options)
        : m_file(std::move(file)), m_queue(std::move(queue)), m_title(std::move(title)),
          m_options(std::move(options)) {}

    std::optional<JobFailure> Finish() override {
        if (Flush() || !Submit(m_queue, m_title, m_options, m_file))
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
    std::string m_queue;
    std::string m_title;
    std::vector<std::pair<std::string, std::string>> m_options;
};

} // namespace

PrintOutput::PrintOutput() = default;
PrintOutput::~PrintOutput() = default;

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
            output = std::make_unique<QueueOutput>(std::move(*file),
                                                   printer.QueueName().toLocal8Bit().toStdString(),
                                                   std::move(title), printer.QueueOptions());
        break;
    }
    }
    if (output && !output->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        output.reset();
    return output;
}

std::optional<JobFailure> PrintOutput::Failed() const {
    if (m_failure)
        return FailureOf(*m_failure);
    return std::nullopt;
}

std::optional<textfile::Failure> PrintOutput::Flush() {
    if (!m_failure && !m_buffer.empty())
        m_failure = Put(m_buffer);
    m_buffer.clear();
    return m_failure;
}

qint64 PrintOutput::writeData(const char* data, qint64 size) {
    if (m_failure)
        return -1;
    const std::size_t at = m_buffer.size();
    m_buffer.append(data, static_cast<std::size_t>(size));
    if (m_unicode)
        m_unicode->Mend(m_buffer.data() + at, size);
    if (m_buffer.size() >= kPiece && Flush())
        return -1;
    return size;
}

} // namespace platform::native
