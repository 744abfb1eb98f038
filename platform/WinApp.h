#pragma once
// The application object: start-up, the message loop, command routing's last stop, the profile
// store, the document template, the command line and the dialog service.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/CommandLineInfo.h"
#include "platform/DialogService.h"
#include "platform/DocTemplate.h"
#include "platform/ResourceTables.h"

class CDialog;
class CFrameWnd;
class AppProfile;
namespace platform {
class AppRun;
}
namespace platform::native {
class Printer;
class Session;
} // namespace platform::native

class CWinApp : public CCmdTarget {
public:
    // No name: the application name comes from string AFX_IDS_APP_TITLE.
    explicit CWinApp(const char* lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    virtual int Run();

    // Profile store: after SetRegistryKey the values live under software\<key>\<app name>.
    void SetRegistryKey(std::string_view key);
    std::int32_t GetProfileInt(std::string_view section, std::string_view entry, int nDefault);
    CString GetProfileString(std::string_view section, std::string_view entry,
                             std::string_view lpszDefault = {});
    BOOL WriteProfileInt(std::string_view section, std::string_view entry, int nValue);
    BOOL WriteProfileString(std::string_view section, std::string_view entry,
                            std::string_view value);
    BOOL DeleteProfileValue(std::string_view section, std::string_view entry);
    // The recent-file list (section "Recent File List") and "PreviewPages" (section "Settings");
    // ExitInstance writes them back.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    // The pages the print preview shows side by side; 0 before the user ever switched.
    int GetPreviewPages() const { return m_nPreviewPages; }
    void SetPreviewPages(int nPages) { m_nPreviewPages = nPages; }
    // Puts the path at the head of the recent-file list.
    void AddToRecentFileList(const std::string& path);
    const std::vector<std::string>& RecentFiles() const { return m_recentFiles; }

    void AddDocTemplate(std::unique_ptr<CDocTemplate> pTemplate);
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    CDocument* OpenDocumentFile(const char* lpszFileName);
    // Whether the last OpenDocumentFile that gave null did so because the user cancelled the
    // save prompt before it.
    bool LastOpenCancelled() const;

    BOOL OnCmdMsg(UINT nID, UINT nCode, CCmdUI* pCmdUI) override;
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

    // The layer's services.
    const res::ResourceSet& Resources() const { return *m_pResources; }
    bool HasResources() const { return m_pResources != nullptr; }
    // The application's string nID, else the layer's own.
    std::optional<std::string_view> LoadString(UINT nID) const;
    DialogResponder& Dialogs();
    void SetDialogResponder(DialogResponder* pResponder); // null: the real dialogs
    // A message box captioned with the application name; while start-up prints from the
    // command line, also one line on stderr, for a shell that may have no window to show.
    int ShowMessage(std::string_view text, UINT nType, std::string_view fileName = {});
    // A brush of the system colour nIndex (COLOR_*), following the palette; alive as long as the
    // application object.
    HBRUSH SysColorBrush(int nIndex);
    // The printer Print Setup chose for the run, the desktop's default until then; made when
    // first needed, null where nothing can print.
    std::shared_ptr<platform::native::Printer> RunPrinter();
    // While start-up prints to the printer the command line names ("pt"): that command line.
    const CCommandLineInfo* PrintToCommand() const {
        return m_pCmdInfo && m_pCmdInfo->m_nShellCommand == CCommandLineInfo::FilePrintTo
                   ? m_pCmdInfo
                   : nullptr;
    }
    // The run is ending without asking (a signal, the desktop session, the display gone): no
    // dialog is answered and no print job goes on.
    bool EndingWithoutAsking() const;
    // The layer's side of the run the toolkit tells (idle time, the ends that cannot ask); null
    // outside a run. For the layer and a test session.
    platform::AppRun* LayerRun() const { return m_pRun.get(); }
    // The display has gone: native windows are left as they are, since destroying them would
    // talk to a display that is not there.
    bool IsDisplayLost() const;
    // The frames of the run: the main window and the templates'.
    std::vector<CFrameWnd*> Frames() const;

    // A run on a toolkit that is up (the program's or a test session's): resources, command
    // line, name, the layer's run and the toolkit's session begun; configure then runs (a test
    // session's settings of the realisation); then StartInstance. FALSE when InitInstance
    // fails. Either way EndRun ends it, leaving the object ready for another run.
    BOOL StartRun(const res::ResourceSet& resources, std::vector<std::string> argv,
                  const std::function<void()>& configure = {});
    void EndRun();

    CWnd* m_pMainWnd = nullptr;
    CString m_pszAppName;
    // The program's name, from its version resource ("ranvel"): the folder of its settings.
    std::string m_pszExeName;
    std::vector<std::string> m_argv; // the command line, program first
    int m_nCmdShow = SW_SHOW;
    int m_nExitStatus = 0; // what the program returns when start-up ends it

protected:
    void OnFileNew();
    // The open dialog, then the chosen file opened as a named file.
    void OnFileOpen();
    // The printer set-up dialog; the printer chosen holds for the run and is not stored.
    void OnFilePrintSetup();
    void OnAppExit();
    void OnOpenRecentFile(UINT nID);
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);

private:
    friend int AfxWinMain(int argc, char** argv, const res::ResourceSet& resources);
    // A run of the application: resources, command line, name and the layer's services; and
    // its end, which leaves the object ready for another run.
    void BeginSession(const res::ResourceSet& resources, std::vector<std::string> argv);
    void EndSession();
    // The start of a begun session: InitInstance, then what is left of earlier runs noted (the
    // recovered texts); FALSE when InitInstance fails.
    BOOL StartInstance();
    // The command line's arguments (program first) into rCmdInfo.
    static void ParseArguments(const std::vector<std::string>& argv, CCommandLineInfo& rCmdInfo);
    // Whether the command line asks for windows: all but printing and the registration
    // switches that say nothing.
    static bool OpensWindows(const std::vector<std::string>& argv);

    const res::ResourceSet* m_pResources = nullptr;
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    std::unique_ptr<AppProfile> m_pProfile;
    std::unique_ptr<DialogResponder> m_pRealDialogs;
    DialogResponder* m_pDialogs = nullptr;
    std::unique_ptr<platform::AppRun> m_pRun;
    std::unique_ptr<platform::native::Session> m_pSession;    // ends before m_pRun
    std::shared_ptr<platform::native::Printer> m_pRunPrinter; // for the session
    std::vector<std::string> m_recentFiles;
    std::array<HBRUSH__, 32> m_brushes{};
    UINT m_nMaxMRU = 0;
    int m_nPreviewPages = 0;
    bool m_bStdProfileLoaded = false; // written back at ExitInstance
    CString m_strGivenName;           // the name the constructor was given
    // While start-up prints the file it names: the command line, for the printer it names.
    const CCommandLineInfo* m_pCmdInfo = nullptr;
    bool m_bPrintingFromShell = false; // "p" or "pt": messages go to stderr too
};

CWinApp* AfxGetApp();

// The program's entry: creates the desktop application, runs InitInstance and the message loop
// of the one CWinApp object, then ExitInstance; returns the exit code.
int AfxWinMain(int argc, char** argv, const res::ResourceSet& resources);

// Stand-ins for the Windows start-up calls: the common controls and the control container need
// nothing here; AfxOleInit starts the layer's desktop services (clipboard, drag and drop) and
// reports whether they came up.
void InitCommonControls();
BOOL AfxOleInit();
void AfxEnableControlContainer();

// String nID of the running application, else the layer's own (platform/LayerStrings.h), or the
// fallback where neither has it.
CString AfxLoadString(UINT nID, std::string_view fallback = {});
// String nIDS with every "%1" replaced by lpsz1 (and "%2" by lpsz2).
void AfxFormatString1(CString& rString, UINT nIDS, std::string_view lpsz1);
void AfxFormatString2(CString& rString, UINT nIDS, std::string_view lpsz1, std::string_view lpsz2);

// A modal message box captioned with the application name.
int AfxMessageBox(std::string_view text, UINT nType = MB_OK);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK);
// The message of string nIDPrompt with its "%1" standing for a file's name or path, shown as the
// file system names it (never through code page 932).
int AfxFileMessageBox(UINT nIDPrompt, std::string_view fileName, UINT nType = MB_OK);

// The wait cursor over the application while it lives.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
