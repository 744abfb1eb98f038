#pragma once
// Every modal exchange (message boxes, file dialogs, dialogs from templates, the print dialogs,
// the printing progress box and the print preview) goes through one service of the application
// object; tests put a scripted responder in the real one's place.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Messages.h"
#include "platform/text/WinTypes.h"

class CDialog;
namespace platform::native {
class Printer;
class PrintDevice;
class PreviewModel;
} // namespace platform::native

class DialogResponder {
public:
    virtual ~DialogResponder() = default;
    // Returns IDOK, IDCANCEL, IDYES or IDNO. A "%1" in the text stands for fileName, a file's
    // name or path in the system's own bytes, shown as the file system names it.
    virtual int MessageBox(std::string_view text, std::string_view caption, UINT nType,
                           std::string_view fileName) = 0;
    // Runs the dialog modally; returns its result (IDOK, IDCANCEL).
    virtual int DoModal(CDialog& dialog) = 0;
    // A path to open or save (the system's own bytes), or nullopt when cancelled.
    virtual std::optional<std::string> FileDialog(bool bOpen, std::string_view title,
                                                  std::string_view initialPath) = 0;
    // The print dialog on the printer (bSetup: Print Setup, no page range); IDOK takes the
    // choice into the printer, IDCANCEL leaves it as it was.
    virtual int PrintDialog(platform::native::Printer& printer, bool bSetup) = 0;
    // The progress box of a job of nPages pages, now at nPage; nPage 0 closes it. FALSE when
    // the user cancelled the job.
    virtual BOOL PrintProgress(std::string_view docName, UINT nPage, UINT nPages) = 0;
    // Runs the preview of the model modally, its pages drawn by drawPage(n) on the device (which
    // draws onto the preview's page meanwhile): IDOK when it ended with Print, IDCANCEL with
    // Close.
    virtual int PrintPreview(platform::native::PreviewModel& model,
                             platform::native::PrintDevice& device,
                             const std::function<void(int page)>& drawPage) = 0;
};

// What a message box that nobody answered gives: what closing it would.
constexpr int UnansweredMessageBox(UINT nType) {
    switch (nType & MB_TYPEMASK) {
    case MB_OK:
        return IDOK;
    case MB_YESNO:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

// The desktop's own dialogs (platform::native::MakeDialogs). Where nobody can see them (a
// platform without a screen) they are not shown and count as unanswered, unless answeredUnseen:
// a test answers them itself. Once the run is ending without asking, nobody answers any.
std::unique_ptr<DialogResponder> MakeDesktopDialogs(bool answeredUnseen = false);
