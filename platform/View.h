#pragma once
// A view: the window inside a frame that shows the frame's document, and the second stop of
// command routing, before its document.

#include "platform/Wnd.h"

class CDocument;

class CView : public CWnd {
public:
    ~CView() override;
    CDocument* GetDocument() const { return m_pDocument; }
    virtual void OnInitialUpdate();
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, UINT nCode, CCmdUI* pCmdUI) override;

    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

protected:
    // Invalidates the whole view, background included.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    int OnCreate(LPCREATESTRUCT lpcs); // joins the document of the create context
    void OnDestroy();
    // F6 and Shift+F6 switch panes only inside a splitter window, which the layer has not.
    void OnUpdateNextPaneMenu(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

private:
    void JoinDocument(CDocument* pDocument);
    CDocument* m_pDocument = nullptr;
    friend class CDocument;
    friend class CFrameWnd;
};
