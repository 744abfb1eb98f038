#include "platform/AppRun.h"

#include <algorithm>
#include <ctime>

#include "platform/Document.h"
#include "platform/EnteringNote.h"
#include "platform/FrameWnd.h"
#include "platform/LayerStrings.h"
#include "platform/RecoveryFile.h"
#include "platform/StatusBar.h"
#include "platform/ToolBar.h"
#include "platform/WinApp.h"
#include "platform/WindowClasses.h"
#include "platform/native/Bars.h"
#include "platform/text/Cp932.h"

namespace platform {

namespace {

CDocument* ActiveDocument(const CWinApp& app) {
    auto* frame = dynamic_cast<CFrameWnd*>(app.m_pMainWnd);
    return frame ? frame->GetActiveDocument() : nullptr;
}

native::StatusBarWindow* MainStatusBar(const CWinApp& app) {
    if (!app.m_pMainWnd)
        return nullptr;
    for (CWnd* child : app.m_pMainWnd->GetChildren())
        if (auto* bar = dynamic_cast<CStatusBar*>(child))
            return SeamOf<native::StatusBarWindow>(bar);
    return nullptr;
}

void UpdateBars(CFrameWnd& frame, const native::LockKeys& locks) {
    // A handler may destroy a bar: the children as they were when idle time began.
    const std::vector<CWnd*> children = frame.GetChildren();
    for (CWnd* child : children) {
        if (auto* toolBar = dynamic_cast<CToolBar*>(child)) {
            if (toolBar->IsWindowVisible())
                toolBar->UpdateButtons(frame);
        } else if (auto* statusBar = dynamic_cast<CStatusBar*>(child)) {
            statusBar->UpdatePanes(locks);
        }
    }
}

} // namespace

void AppRun::Idle() {
    // A handler that runs a loop of its own meets idle time inside this one.
    if (m_inIdle)
        return;
    m_inIdle = true;
    native::LockKeys locks = m_locks;
    if (native::QueryLockKeys(locks))
        m_locks = locks;
    for (CFrameWnd* frame : m_app.Frames())
        UpdateBars(*frame, m_locks);
    m_inIdle = false;
}

void AppRun::KeepUnsavedText() {
    CDocument* doc = ActiveDocument(m_app);
    if (!doc || !doc->IsModified())
        return;
    const std::optional<std::string> data = doc->GetRecoveryData();
    // Nothing to keep, kept already, or the user has just said to discard it.
    if (!data || m_settled == data)
        return;
    const CString title = doc->GetNameOrUntitled();
    const std::string name = cp932::ToUtf8(title.View()).value_or(title.Bytes());
    // The state folder first; a full disk there sends the text to the next place.
    const RecoveryWrite written =
        WriteRecoveryFile(RecoveryFolders(m_app.m_pszExeName), name, std::time(nullptr), *data);
    if (written.file.empty()) {
        SayOnStderr(IDS_LAYER_TEXT_NOT_KEPT, written.error);
        return;
    }
    SayOnStderr(IDS_LAYER_TEXT_KEPT, written.file.string());
    m_settled = data;
}

void AppRun::EndWithoutAsking() {
    if (m_ending)
        return;
    m_ending = true;
    KeepUnsavedText();
    // Modal loops end first, with their dialogs cancelled; then the outermost, whose caller
    // destroys the main window.
    if (native::LoopRuns())
        native::QuitAllLoops();
}

void AppRun::EndForLostDisplay() {
    m_displayLost = true;
    m_ending = true;
    KeepUnsavedText();
    // As a session's end closes the program, but nothing native is touched any more.
    if (m_app.m_pMainWnd)
        m_app.m_pMainWnd->DestroyWindow();
    m_app.ExitInstance();
    SayOnStderr(IDS_LAYER_DISPLAY_GONE);
}

bool AppRun::CommitSession(const std::function<bool()>& canAsk) {
    CDocument* doc = ActiveDocument(m_app);
    if (!doc || !doc->IsModified())
        return true;
    if (!canAsk()) {
        KeepUnsavedText();
        return true;
    }
    if (!doc->SaveModified())
        return false;
    // Answered No: the session's end, or a signal after it, must not keep what was discarded.
    if (doc->IsModified())
        m_settled = doc->GetRecoveryData();
    return true;
}

void AppRun::NoteRecoveryFiles() {
    native::StatusBarWindow* bar = MainStatusBar(m_app);
    // A note about the file just opened goes first: this one comes back at every start.
    if (!bar || bar->ShowsMessage())
        return;
    const std::vector<std::filesystem::path> folders = RecoveryFolders(m_app.m_pszExeName);
    const auto folder = std::find_if(folders.begin(), folders.end(),
                                     [](const auto& f) { return CountRecoveryFiles(f) != 0; });
    if (folder == folders.end())
        return;
    // Over the idle text, as a status-bar message: a menu prompt replaces it.
    bar->ShowMessage(AfxLoadString(IDS_LAYER_RECOVERED_TEXTS).View(), folder->string());
}

void AppRun::NoteReplaced(std::size_t count) {
    if (count == 0)
        return;
    // Said once the event is done, for all its characters together; by whichever run is on then.
    if (std::exchange(m_replaced, m_replaced + count) == 0 && !native::PostWork([] {
            if (CWinApp* app = AfxGetApp(); app && app->LayerRun())
                app->LayerRun()->ShowReplacedNote();
        }))
        m_replaced = 0;
}

void AppRun::ShowReplacedNote() {
    const std::size_t count = std::exchange(m_replaced, 0);
    native::StatusBarWindow* bar = MainStatusBar(m_app);
    if (!bar || count == 0)
        return;
    CString text;
    AfxFormatString1(text, IDS_LAYER_REPLACED_CHARACTERS, std::to_string(count));
    // Over the idle text for a while, as a status-bar message.
    constexpr int kShownFor = 15000; // ms
    bar->ShowMessage(text.View(), {}, kShownFor);
}

} // namespace platform

void NoteReplacedCharacters(std::size_t count) {
    if (CWinApp* app = AfxGetApp(); app && app->LayerRun())
        app->LayerRun()->NoteReplaced(count);
}
