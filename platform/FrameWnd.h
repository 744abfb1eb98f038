#pragma once
// The frame window and its control bars: toolbar, status bar and dialog bar, with docking.

#include <memory>
#include <span>
#include <vector>

#include "platform/Controls.h"

class CView;
class CDocument;
class CDocTemplate;

inline constexpr UINT FWS_ADDTOTITLE = 0x00008000;
// Docking-site ids, for DockControlBar.
inline constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
inline constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
inline constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
inline constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
// The window id of a frame's view.
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
// The control-bar bits of a bar's style (the rest is the window's style).
inline constexpr UINT CBRS_ALL = 0x0040FFFF;

struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
};

class CControlBar : public CWnd {
public:
    // Where the bar may dock: CBRS_ALIGN_* bits.
    void EnableDocking(UINT dwDockStyle);
    UINT GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(UINT dwStyle) { m_dwStyle = dwStyle; }
    BOOL IsFloating() const;
    // What the bar does not handle itself (commands and colours of its controls) goes to the
    // frame that owns it.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    UINT m_dwStyle = 0;
    UINT m_dwDockStyle = 0;
    friend class CFrameWnd;
};

class CToolBar : public CControlBar {
public:
    using CWnd::CreateEx;
    BOOL CreateEx(CWnd* pParentWnd, UINT dwCtrlStyle, UINT dwStyle, const CRect& rcBorders,
                  UINT nID);
    // Buttons, separators, images (system colours mapped), tooltips and prompts from the
    // toolbar, bitmap and string resources of nIDResource.
    BOOL LoadToolBar(UINT nIDResource);
    // The rectangle of item nIndex in the toolbar's client area.
    void GetItemRect(int nIndex, CRect* lpRect) const;
    int GetCount() const;
    UINT GetItemID(int nIndex) const;
};

class CStatusBar : public CControlBar {
public:
    BOOL Create(CWnd* pParentWnd, UINT dwStyle, UINT nID);
    // Pane 0 (ID_SEPARATOR) is the message pane; the others show their string while active.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    CString GetPaneText(int nIndex) const;
};

class CDialogBar : public CControlBar {
public:
    // The bar's window from dialog template nIDTemplate, its controls and list items from the
    // dialog's resources; fixed size; FALSE when a list item cannot be added.
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);
    CSize m_sizeDefault;
};

class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Menu, accelerators, icon and title from the resources of nIDResource, then the window.
    virtual BOOL LoadFrame(UINT nIDResource,
                           UINT dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, UINT nCode, CCmdUI* pCmdUI) override;

    CView* GetActiveView() const;
    void SetActiveView(CView* pView);
    CDocument* GetActiveDocument() const;

    // Docking sites on the edges named by CBRS_ALIGN_* bits; bars may float as well.
    void EnableDocking(UINT dwDockStyle);
    // Docks the bar at the edge its alignment style names.
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, const CRect* lpRect = nullptr);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    CControlBar* GetControlBar(UINT nID) const;
    void RecalcLayout();

    // The title: document title, " - ", the frame's title (field 0 of string nIDResource).
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    CString GetTitle() const { return m_strTitle; }

    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnClose();
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    // The View menu's bar toggles (ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR).
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    BOOL OnBarCheck(UINT nID);
    void OnDropFiles(std::span<const std::string> paths);
    // Releases the frame from its document template once the window is gone.
    void PostNcDestroy() override;

    CString m_strTitle;
    UINT m_nIDResource = 0;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
