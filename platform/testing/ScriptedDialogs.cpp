/*
 * Answers the program's dialogs from queues a test fills beforehand and keeps a record of each
 * request. An entry is appended to asked before any answer is chosen, so a cancelled dialog is
 * recorded too. Message boxes, modal dialogs and print dialogs draw from the one answers queue, so
 * a test must queue those values in the order the program asks. An empty queue gives a fallback
 * and never blocks. Captions and messages arrive in the program's bytes and are recorded as UTF-8;
 * a preview clicks through the model it is given and records the state it reaches.
 */
#include "platform/testing/ScriptedDialogs.h"

#include <cmath>
#include <utility>

#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/native/Print.h"
#include "platform/text/Cp932.h"

namespace {

using Button = platform::native::PreviewModel::Button;

// The texts the program asks with, for a test to read.
std::string Utf8FromBytes(std::string_view bytes) {
    return cp932::ToUtf8(bytes).value_or(std::string(bytes));
}

// A path as the file system names it: its bytes, what is no UTF-8 shown as U+FFFD.
std::string Utf8FromPath(std::string_view path) {
    std::string shown;
    // NextUtf8 has to move i forward on failure too, since the loop has no step of its own.
    for (std::size_t i = 0; i < path.size();) {
        const std::size_t at = i;
        if (cp932::NextUtf8(path, i))
            shown.append(path.substr(at, i - at));
        else
            shown += "\xEF\xBF\xBD";
    }
    return shown;
}

// The message as shown: "%1" stands for the file's name.
std::string Shown(std::string_view text, std::string_view fileName) {
    // Only the first "%1" is replaced. The pieces are converted apart because the name is in the
    // file system's bytes: "Save %1?" with a.txt splits at 5 into "Save ", the name and "?".
    const auto at = text.find("%1");
    if (at == std::string_view::npos)
        return Utf8FromBytes(text);
    return Utf8FromBytes(text.substr(0, at)) + Utf8FromPath(fileName) +
           Utf8FromBytes(text.substr(at + 2));
}

constexpr std::pair<std::string_view, Button> kButtonNames[] = {
    {"print", Button::Print}, {"next", Button::Next},     {"prev", Button::Prev},
    {"pages", Button::Pages}, {"zoomin", Button::ZoomIn}, {"zoomout", Button::ZoomOut},
    {"close", Button::Close},
};

std::optional<Button> ButtonNamed(std::string_view name) {
    for (const auto& [n, button] : kButtonNames)
        if (n == name)
            return button;
    return std::nullopt;
}

} // namespace

std::string_view ScriptedDialogs::Name(Kind kind) {
    switch (kind) {
    case Kind::Message:
        return "message";
    case Kind::Modal:
        return "modal";
    case Kind::Open:
        return "open";
    case Kind::Save:
        return "save";
    case Kind::Print:
        return "print";
    case Kind::PrintSetup:
        return "print setup";
    case Kind::Progress:
        return "progress";
    case Kind::Preview:
        return "preview";
    }
    return {};
}

int ScriptedDialogs::MessageBox(std::string_view text, std::string_view caption, UINT nType,
                                std::string_view fileName) {
    asked.push_back({Kind::Message, Shown(text, fileName), Utf8FromBytes(caption), nType});
    // A queued answer is returned as it is, even one that the buttons in nType do not offer.
    return NextAnswer(UnansweredMessageBox(nType));
}

int ScriptedDialogs::DoModal(CDialog& dialog) {
    // The dialog is not run; its template id stands for it in the record.
    asked.push_back({Kind::Modal, std::to_string(dialog.GetTemplateId()), {}, 0});
    return NextAnswer(IDOK);
}

std::optional<std::string> ScriptedDialogs::FileDialog(bool bOpen, std::string_view title,
                                                       std::string_view initialPath) {
    asked.push_back(
        {bOpen ? Kind::Open : Kind::Save, std::string(initialPath), Utf8FromBytes(title), 0});
    // The caller sees the same cancel as from a queued nullopt, but no entry is used up.
    if (paths.empty())
        return std::nullopt;
    std::optional<std::string> path = paths.front();
    paths.pop_front();
    return path;
}

int ScriptedDialogs::NextAnswer(int fallback) {
    if (answers.empty())
        return fallback;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

int ScriptedDialogs::PrintDialog(platform::native::Printer& printer, bool bSetup) {
    asked.push_back({bSetup ? Kind::PrintSetup : Kind::Print, {}, {}, 0});
    const int answer = NextAnswer(IDOK);
    // A refused dialog leaves printTo untouched, so its front entry waits for the next accepted
    // one.
    if (answer != IDOK)
        return answer;
    if (!bSetup) {
        printer.SetCopies(copies, collate);
    }
    // An empty entry is used up as well, which lets a script leave the printer alone for one
    // dialog and change it at the next.
    if (!printTo.empty()) {
        const std::string target = std::move(printTo.front());
        printTo.pop_front();
        // The min keeps a name shorter than four bytes from wrapping the subtraction. "Out.PDF"
        // gives ".PDF", lowered to ".pdf" in this copy only; the target keeps its case.
        std::string end = target.substr(target.size() - std::min<std::size_t>(4, target.size()));
        for (char& c : end)
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (end == ".pdf")
            printer.SelectPdfFile(target);
        else if (!target.empty())
            printer.SelectQueue(target);
    }
    return IDOK;
}

BOOL ScriptedDialogs::PrintProgress(std::string_view docName, UINT nPage, UINT nPages) {
    asked.push_back({Kind::Progress, std::to_string(nPage) + "/" + std::to_string(nPages),
                     Utf8FromBytes(docName), 0});
    // With cancelAtPage 3, pages 1 and 2 give TRUE, and page 3 and later ones FALSE.
    return cancelAtPage != 0 && nPage >= cancelAtPage ? FALSE : TRUE;
}

int ScriptedDialogs::PrintPreview(platform::native::PreviewModel& model,
                                  platform::native::PrintDevice&,
                                  const std::function<void(int page)>& drawPage) {
    asked.push_back({Kind::Preview, {}, {}, 0});
    Preview seen;
    seen.pageCount = model.PageCount();
    seen.startPagesShown = model.PagesShown();
    const platform::native::PageGeometry& geometry = model.Geometry();
    // Rounded, not cut off: 209.99 mm is recorded as 210.
    seen.paperMillimetres = {
        static_cast<int>(std::lround(geometry.paperWidth * geometry.millimetresPerUnit)),
        static_cast<int>(std::lround(geometry.paperHeight * geometry.millimetresPerUnit))};
    seen.closeTooltip = Utf8FromBytes(model.Tooltip(Button::Close));
    // The prompt exists only while the pointer is on the button, so it is read between the two
    // Hover calls; the second keeps it out of the final status.
    model.Hover(Button::Close);
    seen.closePrompt = Utf8FromBytes(model.StatusText());
    model.Hover(std::nullopt);

    std::vector<std::string> clicks;
    if (!previewClicks.empty()) {
        clicks = previewClicks.front();
        previewClicks.pop_front();
    }
    std::optional<int> result;
    for (const std::string& name : clicks) {
        const std::optional<Button> button = ButtonNamed(name);
        // A name missing from kButtonNames lands in disabled too, so a misspelt click shows up in
        // the record.
        if (!button || !model.Enabled(*button)) {
            seen.disabled.push_back(name);
            continue;
        }
        const auto outcome = model.Click(*button);
        if (outcome != platform::native::PreviewModel::Outcome::Shown) {
            result = outcome == platform::native::PreviewModel::Outcome::Print ? IDOK : IDCANCEL;
            break;
        }
    }
    // The pages shown, as the person would see them.
    for (int page = model.CurrentPage();
         page < model.CurrentPage() + model.PagesDrawn() && page <= model.PageCount(); ++page)
        drawPage(page);
    // Read before the closing click below, so the record holds the last view the script reached.
    seen.pagesShown = model.PagesShown();
    seen.currentPage = model.CurrentPage();
    seen.zoom = model.Zoom();
    seen.status = Utf8FromBytes(model.StatusText());
    if (!result) {
        model.Click(Button::Close);
        result = IDCANCEL;
    }
    previews.push_back(seen);
    return *result;
}
