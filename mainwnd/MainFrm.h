#pragma once
// The main frame: toolbar with the count labels, status bar, limit panel, around the edit view.

#include "mainwnd/MyToolbar.h"
#include "mainwnd/Panel.h"
#include "platform/Controls.h"
#include "platform/FrameWnd.h"
#include "platform/StatusBar.h"

class CMainFrame : public CFrameWnd {
public:
    CMainFrame() = default;
    ~CMainFrame() override = default;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    void LoadSettings();
    void SaveSettings();
    void UpdateCountLabels();
    void SetPanelMessage(CString text, COLORREF colour);

    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnCopyAll();

private:
    CStatic m_staticHalf;
    CStatic m_staticFull;
    CStatusBar m_wndStatusBar;
    CMyToolbar m_wndToolBar;
    CPanel m_wndPanel;
    // The panel's boxes hold the settings only once they have been shown there; a frame whose
    // creation failed before that must not store the empty boxes over the user's settings.
    bool m_bSettingsShown = false;
};
