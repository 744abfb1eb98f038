#pragma once
// A dialog service for tests: it answers from a script and records what was asked.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DialogService.h"

// A dialog service that answers from a script and records what was asked.
class ScriptedDialogs : public DialogResponder {
public:
    struct Asked {
        std::string kind;    // "message", "modal", "open", "save"
        std::string text;    // UTF-8: the message, or the dialog template id as decimal
        std::string caption; // UTF-8
        UINT type = 0;
    };
    std::deque<int> answers;                      // for message boxes and modal dialogs
    std::deque<std::optional<std::string>> paths; // for file dialogs; nullopt cancels
    std::vector<Asked> asked;

    int MessageBox(std::string_view text, std::string_view caption, UINT nType,
                   std::string_view fileName) override;
    int DoModal(CDialog& dialog) override;
    std::optional<std::string> FileDialog(bool bOpen, std::string_view title,
                                          std::string_view initialPath) override;
};
