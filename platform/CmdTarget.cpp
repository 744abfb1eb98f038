// Update handlers before commands, and the parts of command strings.

#include "platform/CmdTarget.h"

#include "platform/WinApp.h"
#include "platform/Wnd.h"
#include "platform/detail/Layer.h"

namespace platform::detail {

namespace {

// Remembers whether an update handler set a check state, so that only those items check.
class LayerCmdUI : public CCmdUI {
public:
    void SetCheck(int nCheck) override {
        CCmdUI::SetCheck(nCheck);
        m_bCheckSet = true;
    }
    bool m_bCheckSet = false;
};

} // namespace

CommandUIState QueryCommandUI(CCmdTarget& target, UINT nID) {
    LayerCmdUI ui;
    ui.m_nID = nID;
    ui.m_bEnabled = true; // a handler that only checks leaves the command enabled
    target.OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &ui);
    if (!ui.m_bEnableChanged)
        ui.m_bEnabled = target.OnCmdMsg(nID, CN_COMMAND, &ui) != FALSE;
    return {ui.m_bEnabled, ui.m_bCheckSet, ui.m_nCheck};
}

bool ExecuteCommand(CWnd& frame, UINT nID) {
    if (!frame.GetSafeHwnd() || !QueryCommandUI(frame, nID).enabled)
        return false;
    frame.SendMessage(WM_COMMAND, nID, 0);
    return true;
}

std::string_view FieldOf(std::string_view text, int n) {
    for (int i = 0; i < n; ++i) {
        const auto nl = text.find('\n');
        if (nl == std::string_view::npos)
            return {};
        text.remove_prefix(nl + 1);
    }
    return text.substr(0, text.find('\n'));
}

std::string_view PromptOf(std::string_view commandString) {
    std::string_view prompt = commandString.substr(0, commandString.find('\n'));
    if (prompt.size() > 255) {
        // Cut at a character boundary of code page 932.
        std::size_t end = 0;
        while (end < prompt.size()) {
            const auto b = static_cast<unsigned char>(prompt[end]);
            const std::size_t len = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC) ? 2 : 1;
            if (end + len > 255)
                break;
            end += len;
        }
        prompt = prompt.substr(0, end);
    }
    return prompt;
}

std::optional<std::string_view> ToolTipOf(std::string_view commandString) {
    const auto nl = commandString.find('\n');
    if (nl == std::string_view::npos)
        return std::nullopt;
    return FieldOf(commandString, 1);
}

QString CutToCharacters(const QString& text, int maxChars) {
    const QList<uint> chars = text.toUcs4();
    if (chars.size() <= maxChars)
        return text;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), maxChars);
}

std::optional<std::string_view> LayerString(UINT nID) {
    CWinApp* app = AfxGetApp();
    return app ? app->LoadString(nID) : std::nullopt;
}

} // namespace platform::detail
