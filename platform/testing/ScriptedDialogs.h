#pragma once
// A dialog service for tests: it answers from a script and records what was asked.

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DialogService.h"
#include "platform/native/Preview.h"

// A dialog service that answers from a script and records what was asked.
class ScriptedDialogs : public DialogResponder {
public:
    enum class Kind { Message, Modal, Open, Save, Print, PrintSetup, Progress, Preview };
    // "message", "modal", "open", "save", "print", "print setup", "progress", "preview".
    static std::string_view Name(Kind kind);
    struct Asked {
        Kind kind = Kind::Message;
        std::string text;    // UTF-8: the message, or the dialog template id as decimal
        std::string caption; // UTF-8
        UINT type = 0;
    };
    std::deque<int> answers;                      // for message boxes and modal dialogs
    std::deque<std::optional<std::string>> paths; // for file dialogs; nullopt cancels
    std::vector<Asked> asked;
    // For print dialogs answered IDOK (answers, else IDOK): where the job goes, a CUPS queue's
    // name or an absolute path ending in ".pdf"; none, or empty, keeps the printer as it is.
    std::deque<std::string> printTo;
    // The copies the print dialog asks for, collated or not.
    int copies = 1;
    bool collate = true;
    // The progress box cancels the job when it reaches this page (0: never).
    UINT cancelAtPage = 0;
    // For each preview: the names of the bar's buttons to click in order ("next", "prev",
    // "pages", "zoomin", "zoomout", "print", "close"); Close after the last unless it ended the
    // preview. What each preview showed is recorded.
    std::deque<std::vector<std::string>> previewClicks;
    struct Preview {
        int pageCount = 0;
        std::array<int, 2> paperMillimetres{}; // width, height
        int startPagesShown = 0;               // as it opened
        int pagesShown = 0;                    // as it ended
        int currentPage = 0;
        int zoom = 0;
        std::string status;                // UTF-8, the status line as it ended
        std::string closeTooltip;          // UTF-8
        std::string closePrompt;           // UTF-8, the status line with the pointer on Close
        std::vector<std::string> disabled; // buttons that were disabled when clicked
    };
    std::vector<Preview> previews;

    int MessageBox(std::string_view text, std::string_view caption, UINT nType,
                   std::string_view fileName) override;
    int DoModal(CDialog& dialog) override;
    std::optional<std::string> FileDialog(bool bOpen, std::string_view title,
                                          std::string_view initialPath) override;
    int PrintDialog(platform::native::Printer& printer, bool bSetup) override;
    BOOL PrintProgress(std::string_view docName, UINT nPage, UINT nPages) override;
    int PrintPreview(platform::native::PreviewModel& model, platform::native::PrintDevice& device,
                     const std::function<void(int page)>& drawPage) override;

private:
    int NextAnswer(int fallback);
};
