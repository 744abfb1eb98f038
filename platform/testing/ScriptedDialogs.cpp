#include "platform/testing/ScriptedDialogs.h"

#include <QStatusTipEvent>
#include <QTest>
#include <QToolButton>

#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/qt/print/PreviewWindow.h"
#include "platform/qt/print/Printer.h"
#include "platform/qt/window/QtText.h"
#include "platform/text/Cp932.h"

namespace {

// The texts the program asks with, for a test to read.
std::string Utf8FromBytes(std::string_view bytes) {
    return cp932::ToUtf8(bytes).value_or(std::string(bytes));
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
    const std::string shown =
        platform::qt::ToQStringWithPath(text, fileName).toUtf8().toStdString();
    asked.push_back({Kind::Message, shown, Utf8FromBytes(caption), nType});
    return NextAnswer(UnansweredMessageBox(nType));
}

int ScriptedDialogs::DoModal(CDialog& dialog) {
    asked.push_back({Kind::Modal, std::to_string(dialog.GetTemplateId()), {}, 0});
    return NextAnswer(IDOK);
}

std::optional<std::string> ScriptedDialogs::FileDialog(bool bOpen, std::string_view title,
                                                       std::string_view initialPath) {
    asked.push_back(
        {bOpen ? Kind::Open : Kind::Save, std::string(initialPath), Utf8FromBytes(title), 0});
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

int ScriptedDialogs::PrintDialog(platform::qt::Printer& printer, bool bSetup) {
    asked.push_back({bSetup ? Kind::PrintSetup : Kind::Print, {}, {}, 0});
    const int answer = NextAnswer(IDOK);
    if (answer != IDOK)
        return answer;
    if (!bSetup) {
        printer.SetCopies(copies, collate);
    }
    if (!printTo.empty()) {
        const QString target = QString::fromStdString(printTo.front());
        printTo.pop_front();
        if (target.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            printer.SelectPdfFile(target);
        else if (!target.isEmpty())
            printer.SelectQueue(target);
    }
    return IDOK;
}

BOOL ScriptedDialogs::PrintProgress(std::string_view docName, UINT nPage, UINT nPages) {
    asked.push_back({Kind::Progress, std::to_string(nPage) + "/" + std::to_string(nPages),
                     Utf8FromBytes(docName), 0});
    return cancelAtPage != 0 && nPage >= cancelAtPage ? FALSE : TRUE;
}

int ScriptedDialogs::PrintPreview(platform::qt::PreviewWindow& preview) {
    asked.push_back({Kind::Preview, {}, {}, 0});
    Preview seen;
    seen.pageCount = preview.PageCount();
    seen.startPagesShown = preview.PagesShown();
    seen.paperMillimetres = {qRound(preview.PaperMillimetres().width()),
                             qRound(preview.PaperMillimetres().height())};
    preview.show();
    QToolButton* close = preview.Button("close");
    seen.closeTooltip = close->toolTip().toUtf8().toStdString();
    QStatusTipEvent tip(close->statusTip());
    QCoreApplication::sendEvent(close, &tip);
    seen.closePrompt = preview.StatusText().toUtf8().toStdString();
    QStatusTipEvent leave(QString{});
    QCoreApplication::sendEvent(close, &leave);

    std::vector<std::string> clicks;
    if (!previewClicks.empty()) {
        clicks = previewClicks.front();
        previewClicks.pop_front();
    }
    int result = -1;
    for (const std::string& name : clicks) {
        QToolButton* button = preview.Button(name);
        if (!button || !button->isEnabled()) {
            seen.disabled.push_back(name);
            continue;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        if (preview.result() == QDialog::Accepted || !preview.isVisible()) {
            result = preview.result() == QDialog::Accepted ? IDOK : IDCANCEL;
            break;
        }
    }
    // Each page as the person would see it.
    preview.grab();
    seen.pagesShown = preview.PagesShown();
    seen.currentPage = preview.CurrentPage();
    seen.zoom = preview.ZoomLevel();
    seen.status = preview.StatusText().toUtf8().toStdString();
    if (result < 0) {
        QTest::mouseClick(close, Qt::LeftButton);
        result = IDCANCEL;
    }
    preview.hide();
    previews.push_back(seen);
    return result;
}
