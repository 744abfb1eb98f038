#pragma once
// The frame window: menu, accelerators, icon and title from its resources, the view as its
// client, docking sites for its control bars, and the first stop of command routing.

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/ControlBar.h"

namespace platform::native {
struct Modifiers;
}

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

struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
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
    // The command of the frame's accelerator for a virtual key with these modifiers, if any.
    std::optional<UINT> FindAccelerator(UINT vk,
                                        const platform::native::Modifiers& modifiers) const;

    // The title: document title, " - ", the frame's title (field 0 of string nIDResource).
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    // Shown, restored when minimised, raised and activated.
    void ActivateFrame();
    // A message over the status bar's idle text (code page 932), until a prompt replaces it;
    // empty: the idle text again.
    void SetMessageText(std::string_view text);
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
