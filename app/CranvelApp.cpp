/*
 * Brings the application up and answers its About command. InitInstance starts OLE, the profile
 * and the document template, then lets the command line open the first document, which creates the
 * main window that the last steps show. Commands arrive through the message map and fall back to
 * CWinApp's map when they are not listed here.
 */
#include "app/CranvelApp.h"

#include "app/AboutDlg.h"
#include "core/LimitSettings.h"
#include "editing/CranvelDoc.h"
#include "editing/CranvelView.h"
#include "mainwnd/MainFrm.h"
#include "res/Resources.h"

CranvelApp theApp;

const MessageMap* CranvelApp::GetThisMessageMap() {
    static constexpr MessageEntry kEntries[] = {
        msgmap::Command<ID_APP_ABOUT, &CranvelApp::OnAppAbout>(),
        msgmap::Command<ID_FILE_NEW, &CranvelApp::OnFileNew>(),
        msgmap::Command<ID_FILE_OPEN, &CranvelApp::OnFileOpen>(),
        msgmap::Command<ID_FILE_PRINT_SETUP, &CranvelApp::OnFilePrintSetup>(),
    };
    static constexpr MessageMap kMap{&CWinApp::GetThisMessageMap, kEntries};
    return &kMap;
}

BOOL CranvelApp::InitInstance() {
    InitCommonControls();
    CWinApp::InitInstance();
    m_nLimit = 0;
    m_nCount = 0;
    m_pMainFrame = nullptr;

    if (!AfxOleInit()) {
        AfxMessageBox(IDS_STARTUP_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    AfxEnableControlContainer();

    // The key must be set before the standard settings are loaded, since they are read from under
    // it.
    SetRegistryKey(kRegistryKey);
    LoadStdProfileSettings(4);

    AddDocTemplate(std::make_unique<CSingleDocTemplate>(IDR_MAINFRAME, RuntimeClass<CranvelDoc>(),
                                                        RuntimeClass<CMainFrame>(),
                                                        RuntimeClass<CranvelView>()));

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // This opens the document through the template added above and so sets m_pMainWnd, which the
    // following lines use.
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;

    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    m_pMainFrame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    m_pMainWnd->DragAcceptFiles(TRUE);
    return TRUE;
}

void CranvelApp::OnAppAbout() {
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
