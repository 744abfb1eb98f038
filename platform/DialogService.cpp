// The desktop's dialogs: the realisation's own (platform/native/Dialogs.h), with the layer's
// texts, and answered by nobody where nobody can see them or the run is ending.

#include "platform/DialogService.h"

#include <string>

#include "platform/Dialog.h"
#include "platform/LayerStrings.h"
#include "platform/WinApp.h"
#include "platform/native/Dialogs.h"

namespace {

// Print Setup's texts, from the layer's strings.
platform::native::PrintSetupTexts SetupTexts() {
    const auto text = [](UINT nID) { return std::string(AfxLoadString(nID).View()); };
    return {text(IDS_LAYER_PRINT_SETUP), text(IDS_LAYER_PRINTER),    text(IDS_LAYER_PRINTER_NAME),
            text(IDS_LAYER_PAPER),       text(IDS_LAYER_PAPER_SIZE), text(IDS_LAYER_ORIENTATION),
            text(IDS_LAYER_PORTRAIT),    text(IDS_LAYER_LANDSCAPE)};
}

// Over the main window: the realisation's default when none is named.
constexpr platform::native::Window* kOverMainWindow = nullptr;

class DesktopDialogs final : public DialogResponder {
public:
    explicit DesktopDialogs(bool answeredUnseen)
        : m_dialogs(platform::native::MakeDialogs()), m_answeredUnseen(answeredUnseen) {}

    int MessageBox(std::string_view text, std::string_view caption, UINT nType,
                   std::string_view fileName) override {
        if (NobodyAnswers())
            return UnansweredMessageBox(nType);
        const int answer = m_dialogs->Ask(text, caption, nType, fileName, kOverMainWindow);
        // A box that the end of the run closed was answered by nobody.
        return NobodyAnswers() ? UnansweredMessageBox(nType) : answer;
    }

    int DoModal(CDialog& dialog) override { return NobodyAnswers() ? IDCANCEL : dialog.RunModal(); }

    std::optional<std::string> FileDialog(bool bOpen, std::string_view title,
                                          std::string_view initialPath) override {
        if (NobodyAnswers())
            return std::nullopt;
        return m_dialogs->ChooseFile(bOpen, title, initialPath,
                                     AfxLoadString(AFX_IDS_ALLFILTER).View(), kOverMainWindow);
    }

    int PrintDialog(platform::native::Printer& printer, bool bSetup) override {
        if (NobodyAnswers())
            return IDCANCEL;
        return m_dialogs->ChoosePrinter(printer, bSetup, SetupTexts(), kOverMainWindow) ? IDOK
                                                                                        : IDCANCEL;
    }

    BOOL PrintProgress(std::string_view docName, UINT nPage, UINT nPages) override {
        if (nPage == 0) {
            m_docName.reset();
            m_dialogs->CloseProgress();
            return TRUE;
        }
        if (NobodyAnswers())
            return TRUE;
        // The job's name as it began.
        if (!m_docName)
            m_docName = std::string(docName);
        const std::string page = std::to_string(nPage);
        const std::string last = std::to_string(nPages);
        const std::string_view args[] = {*m_docName, page, last};
        const CString label = platform::FormatString(IDS_LAYER_PRINTING_PAGE, args);
        return m_dialogs->ShowProgress(AfxLoadString(IDS_LAYER_PRINTING).View(), label.View(),
                                       static_cast<int>(nPage - 1), static_cast<int>(nPages),
                                       kOverMainWindow)
                   ? TRUE
                   : FALSE;
    }

    int PrintPreview(platform::native::PreviewModel& model, platform::native::PrintDevice& device,
                     const std::function<void(int page)>& drawPage) override {
        if (NobodyAnswers())
            return IDCANCEL;
        return m_dialogs->RunPreview(model, device, drawPage, kOverMainWindow) ? IDOK : IDCANCEL;
    }

private:
    // Nobody is there to answer: the run is ending without asking, or nobody can see the dialog
    // and no test answers it.
    bool NobodyAnswers() const {
        const CWinApp* app = AfxGetApp();
        return (app && app->EndingWithoutAsking()) ||
               (!m_answeredUnseen && !platform::native::CanShowDialogs());
    }

    std::unique_ptr<platform::native::Dialogs> m_dialogs;
    bool m_answeredUnseen;
    std::optional<std::string> m_docName; // while the progress box is up
};

} // namespace

std::unique_ptr<DialogResponder> MakeDesktopDialogs(bool answeredUnseen) {
    return std::make_unique<DesktopDialogs>(answeredUnseen);
}
