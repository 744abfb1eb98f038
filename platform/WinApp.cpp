// The application object: the profile, the command line and the shell's commands, the recent
// files, the strings and the message boxes, the dialog service. Its start on a toolkit and its
// message loop are the realisation's.

#include "platform/WinApp.h"

#include <algorithm>

#include "platform/DocTemplate.h"
#include "platform/Document.h"
#include "platform/FrameWnd.h"
#include "platform/LayerStrings.h"
#include "platform/RunningResources.h"
#include "platform/file/TextFile.h"
#include "platform/native/Desktop.h"
#include "platform/profile/AppProfile.h"

namespace {

constexpr std::string_view kRecentFileSection = "Recent File List";
constexpr std::string_view kSettingsSection = "Settings";
constexpr std::string_view kPreviewPages = "PreviewPages";

std::string RecentEntryName(std::size_t i) {
    return "File" + std::to_string(i + 1);
}

} // namespace

bool CWinApp::OpensWindows(const std::vector<std::string>& argv) {
    CCommandLineInfo info;
    ParseArguments(argv, info);
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
    case CCommandLineInfo::AppRegister:
        return false;
    case CCommandLineInfo::AppUnregister:
        return !info.m_bRunEmbedded; // the message box that says it is done
    default:
        return true;
    }
}

const MessageMap* CWinApp::GetThisMessageMap() {
    static constexpr MessageEntry kEntries[] = {
        msgmap::Command<ID_APP_EXIT, &CWinApp::OnAppExit>(),
        msgmap::CommandRange<ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, &CWinApp::OnOpenRecentFile>(),
        msgmap::UpdateCommand<ID_FILE_MRU_FIRST, &CWinApp::OnUpdateRecentFileMenu>(),
    };
    static constexpr MessageMap kMap{&CCmdTarget::GetThisMessageMap, kEntries};
    return &kMap;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    if (m_bStdProfileLoaded) {
        // The whole list in one change: copies of the program ending together leave one
        // program's list, never a mix.
        std::vector<AppProfile::Entry> entries;
        for (std::size_t i = 0; i < m_nMaxMRU; ++i)
            entries.push_back({RecentEntryName(i), i < m_recentFiles.size()
                                                       ? std::optional(m_recentFiles[i])
                                                       : std::nullopt});
        m_pProfile->WriteProfileStrings(kRecentFileSection, entries);
        if (m_nPreviewPages != 0)
            WriteProfileInt(kSettingsSection, kPreviewPages, m_nPreviewPages);
        m_bStdProfileLoaded = false;
    }
    return 0;
}

void CWinApp::SetRegistryKey(std::string_view key) {
    m_pProfile->SetAppName(m_pszAppName.View());
    m_pProfile->SetRegistryKey(key);
}

std::int32_t CWinApp::GetProfileInt(std::string_view section, std::string_view entry,
                                    int nDefault) {
    return m_pProfile->GetProfileInt(section, entry, nDefault);
}

CString CWinApp::GetProfileString(std::string_view section, std::string_view entry,
                                  std::string_view lpszDefault) {
    return m_pProfile->GetProfileString(section, entry, lpszDefault);
}

BOOL CWinApp::WriteProfileInt(std::string_view section, std::string_view entry, int nValue) {
    return m_pProfile->WriteProfileInt(section, entry, nValue) ? TRUE : FALSE;
}

BOOL CWinApp::WriteProfileString(std::string_view section, std::string_view entry,
                                 std::string_view value) {
    return m_pProfile->WriteProfileString(section, entry, value) ? TRUE : FALSE;
}

BOOL CWinApp::DeleteProfileValue(std::string_view section, std::string_view entry) {
    return m_pProfile->DeleteProfileValue(section, entry) ? TRUE : FALSE;
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
    m_nMaxMRU = nMaxMRU;
    m_recentFiles.clear();
    for (std::size_t i = 0; i < nMaxMRU; ++i) {
        const CString path = GetProfileString(kRecentFileSection, RecentEntryName(i), {});
        if (!path.IsEmpty())
            m_recentFiles.push_back(path.Bytes());
    }
    m_nPreviewPages = GetProfileInt(kSettingsSection, kPreviewPages, 0);
    m_bStdProfileLoaded = true;
}

void CWinApp::AddToRecentFileList(const std::string& path) {
    if (m_nMaxMRU == 0 || path.empty())
        return;
    // The same file under another name (a link, another spelling of the path) moves up too;
    // two names that differ only in case are two files here.
    std::erase_if(m_recentFiles, [&](const std::string& p) { return textfile::SameFile(p, path); });
    m_recentFiles.insert(m_recentFiles.begin(), path);
    if (m_recentFiles.size() > m_nMaxMRU)
        m_recentFiles.resize(m_nMaxMRU);
}

void CWinApp::AddDocTemplate(std::unique_ptr<CDocTemplate> pTemplate) {
    if (pTemplate)
        m_templates.push_back(std::move(pTemplate));
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    ParseArguments(m_argv, rCmdInfo);
}

void CWinApp::ParseArguments(const std::vector<std::string>& argv, CCommandLineInfo& rCmdInfo) {
    // Every absolute path begins with "/" here, so only "-" begins a switch; after "--" every
    // argument is plain, so that a file's name may begin with "-" too.
    bool switches = true;
    for (std::size_t i = 1; i < argv.size(); ++i) {
        const std::string& arg = argv[i];
        const BOOL last = i + 1 == argv.size() ? TRUE : FALSE;
        if (switches && arg == "--") {
            switches = false;
            if (last)
                rCmdInfo.ParseParam("", TRUE, TRUE);
            continue;
        }
        const bool flag = switches && !arg.empty() && arg[0] == '-';
        rCmdInfo.ParseParam(flag ? arg.c_str() + 1 : arg.c_str(), flag ? TRUE : FALSE, last);
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
    case CCommandLineInfo::FileDDE: // no DDE here: a new document, so that start-up has a window
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr))
            OnFileNew();
        return m_pMainWnd ? TRUE : FALSE;
    case CCommandLineInfo::FileOpen:
        if (OpenDocumentFile(rCmdInfo.m_strFileName.c_str()))
            return TRUE;
        // The reason has been told; the program ends without a window.
        m_nExitStatus = 1;
        return FALSE;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        m_nCmdShow = SW_HIDE;
        m_bPrintingFromShell = true;
        if (OpenDocumentFile(rCmdInfo.m_strFileName.c_str()) && m_pMainWnd) {
            m_pCmdInfo = &rCmdInfo;
            m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
            m_pCmdInfo = nullptr;
        } else {
            m_nExitStatus = 1;
        }
        m_bPrintingFromShell = false;
        return FALSE;
    case CCommandLineInfo::AppRegister:
        // Nothing to register; nothing is written back at the end either.
        m_bStdProfileLoaded = false;
        return FALSE;
    case CCommandLineInfo::AppUnregister:
        m_pProfile->Unregister();
        m_bStdProfileLoaded = false;
        if (!rCmdInfo.m_bRunEmbedded)
            AfxMessageBox(AFX_IDS_UNREG_DONE, MB_OK);
        return FALSE;
    default:
        return TRUE;
    }
}

CDocument* CWinApp::OpenDocumentFile(const char* lpszFileName) {
    if (m_templates.empty() || !lpszFileName || !*lpszFileName)
        return nullptr;
    std::string name = lpszFileName;
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    // ".." is the kernel's to resolve: after a link to a folder it is not the folder before it.
    name = textfile::FullPath(name);
    CDocTemplate& docTemplate = *m_templates.front();
    // The file that is open already: its window comes to the front, nothing is read or asked. A
    // name that leads to another file now (a link pointed elsewhere) opens that file.
    if (CDocument* open = docTemplate.GetOnlyDocument(); open && open->HoldsFile(name)) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
            frame->ActivateFrame();
        return open;
    }
    return docTemplate.OpenDocumentFile(name.c_str());
}

BOOL CWinApp::OnCmdMsg(UINT nID, UINT nCode, CCmdUI* pCmdUI) {
    return CCmdTarget::OnCmdMsg(nID, nCode, pCmdUI);
}

std::optional<std::string_view> CWinApp::LoadString(UINT nID) const {
    const res::StringEntry* entry = m_pResources ? res::Find(m_pResources->strings, nID) : nullptr;
    if (!entry)
        return platform::LayerString(nID);
    return entry->text;
}

DialogResponder& CWinApp::Dialogs() {
    if (m_pDialogs)
        return *m_pDialogs;
    if (!m_pRealDialogs)
        m_pRealDialogs = MakeDesktopDialogs();
    return *m_pRealDialogs;
}

void CWinApp::SetDialogResponder(DialogResponder* pResponder) {
    m_pDialogs = pResponder;
}

void CWinApp::OnFileNew() {
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
    const auto title = LoadString(AFX_IDS_OPENFILE);
    // The dialog starts in the open file's folder.
    std::string folder;
    if (CDocument* doc = m_templates.empty() ? nullptr : m_templates.front()->GetOnlyDocument();
        doc && !doc->GetPathName().empty())
        folder = doc->GetPathName().substr(0, doc->GetPathName().rfind('/') + 1);
    const auto path = Dialogs().FileDialog(true, title ? *title : std::string_view{}, folder);
    if (path)
        OpenDocumentFile(path->c_str());
}

void CWinApp::OnAppExit() {
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::OnOpenRecentFile(UINT nID) {
    const std::size_t i = nID - ID_FILE_MRU_FIRST;
    if (i >= m_recentFiles.size())
        return;
    const std::string path = m_recentFiles[i];
    // A file that cannot be opened leaves the list; an open the user cancelled does not.
    if (!OpenDocumentFile(path.c_str()) && !LastOpenCancelled())
        std::erase(m_recentFiles, path);
}

bool CWinApp::LastOpenCancelled() const {
    return !m_templates.empty() && m_templates.front()->LastOpenCancelled();
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!m_recentFiles.empty());
}

CString AfxLoadString(UINT nID, std::string_view fallback) {
    CWinApp* app = AfxGetApp();
    const auto text = app ? app->LoadString(nID) : platform::LayerString(nID);
    return CString(text ? *text : fallback);
}

void AfxFormatString2(CString& rString, UINT nIDS, std::string_view lpsz1, std::string_view lpsz2) {
    const std::string_view args[] = {lpsz1, lpsz2};
    rString = platform::FormatString(nIDS, args);
}

void AfxFormatString1(CString& rString, UINT nIDS, std::string_view lpsz1) {
    AfxFormatString2(rString, nIDS, lpsz1, {});
}

int AfxMessageBox(std::string_view text, UINT nType) {
    CWinApp* app = AfxGetApp();
    return app ? app->ShowMessage(text, nType) : IDCANCEL;
}

int AfxFileMessageBox(UINT nIDPrompt, std::string_view fileName, UINT nType) {
    CWinApp* app = AfxGetApp();
    if (!app)
        return IDCANCEL;
    const auto text = app->LoadString(nIDPrompt);
    return app->ShowMessage(text ? *text : std::string_view{}, nType, fileName);
}

CWaitCursor::CWaitCursor() {
    platform::native::BeginWaitCursor();
}

CWaitCursor::~CWaitCursor() {
    platform::native::EndWaitCursor();
}

int AfxMessageBox(UINT nIDPrompt, UINT nType) {
    CWinApp* app = AfxGetApp();
    const auto text = app ? app->LoadString(nIDPrompt) : std::nullopt;
    return AfxMessageBox(text ? *text : std::string_view{}, nType);
}

HBRUSH CWinApp::SysColorBrush(int nIndex) {
    if (nIndex < 0 || nIndex >= static_cast<int>(m_brushes.size()))
        nIndex = COLOR_BTNFACE;
    HBRUSH__& brush = m_brushes[static_cast<std::size_t>(nIndex)];
    brush.colour = GetSysColor(nIndex); // follows the palette
    return &brush;
}

void InitCommonControls() {}

void AfxEnableControlContainer() {}

const res::ResourceSet* platform::RunningResources() {
    CWinApp* app = AfxGetApp();
    return app && app->HasResources() ? &app->Resources() : nullptr;
}

std::optional<std::string_view> platform::AppString(UINT nID) {
    CWinApp* app = AfxGetApp();
    return app ? app->LoadString(nID) : std::nullopt;
}
