#pragma once
// The application object: the state the other classes share, start-up and About.

#include <cstdint>

#include "platform/WinApp.h"

class CMainFrame;
class CranvelView;

class CranvelApp : public CWinApp {
public:
    CranvelApp() = default;
    ~CranvelApp() override = default;

    BOOL InitInstance() override;

    std::int32_t m_nLimit = 0;
    std::int32_t m_nCount = 0;
    CString m_strLimitMode;
    CMainFrame* m_pMainFrame = nullptr; // set once the frame is on the screen
    CranvelView* m_pView = nullptr;

    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

protected:
    void OnAppAbout();
};

extern CranvelApp theApp;
