#include "platform/testing/ScriptedDialogs.h"

#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/qt/QtText.h"

namespace {

std::string Utf8FromBytes(std::string_view bytes) {
    return platform::native::ToQString(bytes).toUtf8().toStdString();
}

} // namespace

int ScriptedDialogs::MessageBox(std::string_view text, std::string_view caption, UINT nType,
                                std::string_view fileName) {
    const std::string shown =
        platform::native::ToQStringWithPath(text, fileName).toUtf8().toStdString();
    asked.push_back({"message", shown, Utf8FromBytes(caption), nType});
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    switch (nType & MB_TYPEMASK) {
    case MB_OK:
        return IDOK;
    case MB_YESNO:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

int ScriptedDialogs::DoModal(CDialog& dialog) {
    asked.push_back({"modal", std::to_string(dialog.GetTemplateId()), {}, 0});
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return IDOK;
}

std::optional<std::string> ScriptedDialogs::FileDialog(bool bOpen, std::string_view title,
                                                       std::string_view initialPath) {
    asked.push_back({bOpen ? "open" : "save", std::string(initialPath), Utf8FromBytes(title), 0});
    if (paths.empty())
        return std::nullopt;
    std::optional<std::string> path = paths.front();
    paths.pop_front();
    return path;
}
