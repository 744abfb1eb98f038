#pragma once
// A view: the window inside a frame that shows the frame's document, and the second stop of
// command routing, before its document.

#include "platform/Wnd.h"

class CDocument;
class CPrintInfo;

class CView : public CWnd {
public:
    ~CView() override;
    CDocument* GetDocument() const { return m_pDocument; }
    virtual void OnInitialUpdate();
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, UINT nCode, CCmdUI* pCmdUI) override;

    // Print (ID_FILE_PRINT, with the print dialog) and print without it (ID_FILE_PRINT_DIRECT):
    // the pages from OnPrint, on the printer OnPreparePrinting chose, in a job named after the
    // document's title. A job that cannot start is reported; a cancelled one is not.
    void OnFilePrint(UINT nID);
    // The pages as they would print, one or two side by side; Print there prints them.
    void OnFilePrintPreview();

    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

protected:
    // The printer: the print dialog for Print; for print without it the printer the command line
    // names, else the run's printer; the run's printer for the preview. FALSE: cancelled.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
    virtual void OnBeginPrinting(CDC*, CPrintInfo*) {}
    virtual void OnPrint(CDC*, CPrintInfo*) {}
    virtual void OnEndPrinting(CDC*, CPrintInfo*) {}

    // Invalidates the whole view, background included.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    int OnCreate(LPCREATESTRUCT lpcs); // joins the document of the create context
    void OnDestroy();
    // F6 and Shift+F6 switch panes only inside a splitter window, which the layer has not.
    void OnUpdateNextPaneMenu(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

private:
    void JoinDocument(CDocument* pDocument);
    // The pages from the first to the last of pInfo, and how the job ended.
    enum class JobEnd { Printed, Cancelled, Failed };
    JobEnd PrintPages(CDC& dc, CPrintInfo& info, std::string_view docName, bool progress);
    CDocument* m_pDocument = nullptr;
    friend class CDocument;
    friend class CFrameWnd;
};
