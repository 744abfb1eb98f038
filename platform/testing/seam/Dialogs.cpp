// The toolkit's dialogs of the test realisation, answering from the desktop's script, and its
// printer, whose device keeps what it drew.

#include "platform/testing/seam/TestSeam.h"

namespace platform::testseam {

namespace {

// Message box buttons and answers of Windows.
constexpr std::uint32_t kButtonsMask = 0x0F;
constexpr std::uint32_t kOkCancel = 1, kYesNoCancel = 3, kYesNo = 4, kRetryCancel = 5;
constexpr int kOk = 1, kCancel = 2, kNo = 7;

// What closing a box gives: Cancel where it has one; a box of Yes and No has no close box, and
// No is the answer that changes nothing.
int Closed(std::uint32_t type) {
    // The mask drops the icon and other higher bits: 0x24 leaves 4, a box of Yes and No, and so
    // gives 7.
    switch (type & kButtonsMask) {
    case kOkCancel:
    case kYesNoCancel:
    case kRetryCancel:
        return kCancel;
    case kYesNo:
        return kNo;
    default:
        return kOk;
    }
}

// Keeps printed text as data in the desktop. Text goes to the running job if there is one, else to
// the preview entry that RunPreview opened last, so one device serves both.
class Device final : public native::PrintDevice {
public:
    native::PageGeometry Geometry() const override { return TheDesktop().page; }
    int DotsPerInch() const override { return 254; }
    // Fixed numbers in place of a real font, so layout comes out the same on every machine.
    native::FontMetrics Metrics() const override { return {40, 32, 0, 20}; }
    // Codes above 0xFF are twice as wide: 0x41 takes 20 units, 0x3042 takes 40.
    double CharWidth(std::uint32_t code) const override { return code > 0xFF ? 40 : 20; }
    void PutText(double x, double y, std::string_view bytes) override {
        // Text put down while no page is open is dropped.
        std::vector<PrintedText>* page = Page();
        if (page)
            page->push_back({x, y, std::string(bytes)});
    }

    bool BeginJob(std::string_view docName, std::string_view creator) override {
        Desktop& desktop = TheDesktop();
        desktop.jobs.push_back({std::string(docName), std::string(creator), {}, false, false});
        // An index, not a pointer, because a later push_back may move the jobs.
        m_job = desktop.jobs.size() - 1;
        return true;
    }
    bool BeginPage() override {
        PrintJob* job = Job();
        if (!job)
            return false;
        // Pages count from 1: with failAtPage 3 and two pages begun, 2 + 1 matches and no third
        // page is added. A value of 0 never matches.
        if (static_cast<int>(job->pages.size()) + 1 == TheDesktop().failAtPage)
            return false;
        job->pages.emplace_back();
        return true;
    }
    bool FinishPage() override { return Job() != nullptr; }
    bool FinishJob() override {
        PrintJob* job = Job();
        if (!job)
            return false;
        job->finished = true;
        // From here the device has no job, so a second FinishJob gives false and text goes to a
        // preview again.
        m_job.reset();
        return true;
    }
    void AbandonJob() override {
        // The pages drawn so far stay in the job for a test to read; without a job nothing is
        // marked.
        if (PrintJob* job = Job())
            job->abandoned = true;
        m_job.reset();
    }
    const std::optional<native::JobFailure>& Failure() const override { return m_failure; }

private:
    PrintJob* Job() {
        Desktop& desktop = TheDesktop();
        // The bound matters when Reset has replaced the desktop while a device still holds its
        // index.
        return m_job && *m_job < desktop.jobs.size() ? &desktop.jobs[*m_job] : nullptr;
    }
    // Within a job, its last page; else the page a preview draws now.
    std::vector<PrintedText>* Page() {
        // A job without a page gives null and does not fall through to a preview, so its text
        // cannot land there.
        if (PrintJob* job = Job())
            return job->pages.empty() ? nullptr : &job->pages.back();
        auto& previews = TheDesktop().dialogs.previews;
        if (previews.empty() || previews.back().drawn.empty())
            return nullptr;
        return &previews.back().drawn.back().second;
    }

    std::optional<std::size_t> m_job;
    std::optional<native::JobFailure> m_failure;
};

// Serves each request from the desktop's script. The unexpected flag in a record tells a fallback
// from a scripted answer, so it has to be worked out before the queue is popped.
class ScriptedDialogs final : public native::Dialogs {
public:
    int Ask(std::string_view text, std::string_view caption, std::uint32_t type, std::string_view,
            native::Window*) override {
        DialogScript& script = TheDesktop().dialogs;
        const bool unexpected = script.answers.empty();
        script.asked.push_back(
            {DialogScript::Kind::Ask, std::string(text), std::string(caption), type, unexpected});
        if (unexpected)
            return Closed(type);
        const int answer = script.answers.front();
        script.answers.pop_front();
        return answer;
    }
    std::optional<std::string> ChooseFile(bool open, std::string_view title,
                                          std::string_view proposed, std::string_view,
                                          native::Window*) override {
        DialogScript& script = TheDesktop().dialogs;
        const bool unexpected = script.files.empty();
        script.asked.push_back({DialogScript::Kind::ChooseFile, std::string(title),
                                std::string(proposed), open ? 1u : 0u, unexpected});
        // Looks like a cancel to the caller; only the record's flag sets it apart from a scripted
        // nullopt.
        if (unexpected)
            return std::nullopt;
        std::optional<std::string> file = std::move(script.files.front());
        script.files.pop_front();
        return file;
    }
    bool ChoosePrinter(native::Printer& printer, bool setup, const native::PrintSetupTexts& texts,
                       native::Window*) override {
        DialogScript& script = TheDesktop().dialogs;
        const bool unexpected = script.printers.empty();
        script.asked.push_back(
            {DialogScript::Kind::ChoosePrinter, texts.caption, {}, setup ? 1u : 0u, unexpected});
        if (unexpected)
            return false;
        // The entry is a function that sets up the printer and decides the result. It is taken off
        // the queue before it runs, so it may change the script itself.
        const auto choose = std::move(script.printers.front());
        script.printers.pop_front();
        return choose(printer);
    }
    bool ShowProgress(std::string_view caption, std::string_view label, int, int,
                      native::Window*) override {
        DialogScript& script = TheDesktop().dialogs;
        // One record per progress box, however many reports follow, until CloseProgress clears the
        // mark.
        if (!script.progressShown)
            script.asked.push_back(
                {DialogScript::Kind::Progress, std::string(label), std::string(caption), 0, false});
        script.progressShown = true;
        ++m_reports;
        // With cancelProgressAfter 2, the first two reports give true and the third false; unset,
        // it never cancels.
        return !script.cancelProgressAfter || m_reports <= *script.cancelProgressAfter;
    }
    void CloseProgress() override {
        TheDesktop().dialogs.progressShown = false;
        // The count starts again, so the limit applies to each box by itself.
        m_reports = 0;
    }
    bool RunPreview(native::PreviewModel& model, native::PrintDevice&,
                    const std::function<void(int page)>& drawPage, native::Window*) override {
        DialogScript& script = TheDesktop().dialogs;
        const bool unexpected = script.previewClicks.empty();
        script.asked.push_back({DialogScript::Kind::Preview, {}, {}, 0, unexpected});
        std::vector<native::PreviewModel::Button> clicks;
        if (!unexpected) {
            clicks = std::move(script.previewClicks.front());
            script.previewClicks.pop_front();
        }
        // Must come before draw, which adds its pages to the last preview.
        script.previews.emplace_back();
        auto draw = [&] {
            for (int i = 0; i < model.PagesDrawn(); ++i) {
                const int page = model.CurrentPage() + i;
                // A view of two pages standing on the last page draws just that one.
                if (page > model.PageCount())
                    break;
                // The page entry has to exist before drawPage, because Device::PutText writes into
                // the last one.
                TheDesktop().dialogs.previews.back().drawn.push_back({page, {}});
                drawPage(page);
            }
        };
        draw();
        auto outcome = native::PreviewModel::Outcome::Shown;
        for (const native::PreviewModel::Button button : clicks) {
            // A disabled button is passed over without a record and without a redraw.
            if (!model.Enabled(button))
                continue;
            outcome = model.Click(button);
            if (outcome != native::PreviewModel::Outcome::Shown)
                break;
            // Each click that keeps the preview open draws again, so drawn lists the pages of
            // every view in order, repeats included.
            draw();
        }
        // Runs when the script ended without closing or printing. The state below is therefore
        // read after the closing click.
        if (outcome == native::PreviewModel::Outcome::Shown)
            outcome = model.Click(native::PreviewModel::Button::Close);
        DialogScript::Preview& shown = TheDesktop().dialogs.previews.back();
        shown.pageCount = model.PageCount();
        shown.currentPage = model.CurrentPage();
        shown.pagesShown = model.PagesShown();
        shown.zoom = model.Zoom();
        shown.status = model.StatusText();
        return outcome == native::PreviewModel::Outcome::Print;
    }

private:
    int m_reports = 0;
};

} // namespace

// A printer has either a queue or a PDF file as its target: choosing one clears the other, and
// makes the printer available.
void TestPrinter::SelectQueue(std::string_view name) {
    queue = name;
    pdfFile.clear();
    available = true;
}

void TestPrinter::SelectPdfFile(std::string_view path) {
    pdfFile = path;
    queue.clear();
    available = true;
}

// Each device starts without a job. What it prints is kept in the desktop and so outlives it.
std::unique_ptr<native::PrintDevice> TestPrinter::MakeDevice() {
    return std::make_unique<Device>();
}

} // namespace platform::testseam

namespace platform::native {

std::unique_ptr<Dialogs> MakeDialogs() {
    return std::make_unique<testseam::ScriptedDialogs>();
}

bool CanShowDialogs() {
    return testseam::TheDesktop().dialogs.canShow;
}

std::unique_ptr<Printer> MakeDefaultPrinter() {
    return std::make_unique<testseam::TestPrinter>(testseam::TheDesktop().printerAvailable);
}

std::unique_ptr<Printer> MakeNamedPrinter(std::string_view printerName, std::string_view portName) {
    auto printer = std::make_unique<testseam::TestPrinter>(true);
    // A port name shorter than four bytes is taken whole, which keeps the subtraction from
    // wrapping.
    std::string suffix(portName.substr(portName.size() < 4 ? 0 : portName.size() - 4));
    for (char& c : suffix)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // Accepts a leading slash or backslash, or a colon in second place with something after it:
    // "C:\out.PDF" is absolute, "C:" and "out.pdf" are not.
    const bool absolute =
        (!portName.empty() && (portName.front() == '/' || portName.front() == '\\')) ||
        (portName.size() > 2 && portName[1] == ':');
    // Both conditions are needed for a file; otherwise the port is ignored and printerName names
    // the queue.
    if (absolute && suffix == ".pdf")
        printer->SelectPdfFile(portName);
    else
        printer->SelectQueue(printerName);
    return printer;
}

} // namespace platform::native
