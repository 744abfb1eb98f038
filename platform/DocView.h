#pragma once
// Document, views and the single-document template.

#include <memory>

#include "platform/FrameWnd.h"

class CView;
class CEditView;

class CDocument : public CCmdTarget {
public:
    ~CDocument() override;

    virtual BOOL OnNewDocument();
    // Reads the file at the path (the system's own bytes) into the view; FALSE after a failure,
    // which has been reported.
    virtual BOOL OnOpenDocument(const char* lpszPathName);
    // Writes the view's text to the path; FALSE after a failure, which has been reported.
    virtual BOOL OnSaveDocument(const char* lpszPathName);
    virtual void DeleteContents() {}
    // Offers to save unsaved changes; FALSE when the user cancels.
    virtual BOOL SaveModified();
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified != 0; }
    BOOL IsModified() const { return m_bModified; }
    virtual void SetTitle(std::string_view title);
    const CString& GetTitle() const { return m_strTitle; }
    const std::string& GetPathName() const { return m_strPathName; } // the system's own bytes
    // The path, and the file's name (for display, in code page 932) as the title.
    virtual void SetPathName(const char* lpszPathName);
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
    CView* GetFirstView() const { return m_pView; }
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

protected:
    // Save: to the document's path, or as Save As when it has none or cannot be written there.
    BOOL DoFileSave();
    // Save As: asks for a path when lpszPathName is null.
    BOOL DoSave(const char* lpszPathName);
    void OnFileSave() { DoFileSave(); }
    void OnFileSaveAs() { DoSave(nullptr); }

    CString m_strTitle;
    std::string m_strPathName;
    bool m_bModified = false;

private:
    CView* m_pView = nullptr;
    CDocTemplate* m_pDocTemplate = nullptr;
    friend class CView;
    friend class CSingleDocTemplate;
};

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

// A view that is the edit control: the text as code page 932 bytes, a limit in bytes, the edit
// commands Undo, Cut, Copy and Paste with their update handlers.
class CEditView : public CView {
public:
    CEditView();
    ~CEditView() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Bytes of the text up to its terminating zero: one pass over the buffer, nothing allocated.
    UINT GetBufferLength() const;
    // The whole text / replace the whole text, as code page 932 bytes (CR LF line breaks).
    CString GetText() const;
    void SetText(std::string_view bytes);

    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

    static constexpr UINT nMaxSize = 0xFFFFF;

protected:
    int OnCreate(LPCREATESTRUCT lpcs); // text limit, tab stops
    void OnEditUndo();
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditClear();
    void OnUpdateNeedSel(CCmdUI* pCmdUI);
    void OnUpdateNeedClip(CCmdUI* pCmdUI);
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnEditChange(); // EN_CHANGE: the document's modified flag
};

class CDocTemplate : public CCmdTarget {
public:
    CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                 const CRuntimeClass* pViewClass);
    ~CDocTemplate() override;
    // Field n of the template's string (fields separated by line breaks).
    CString GetDocString(int nField) const;
    virtual CDocument* OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    virtual CDocument* GetOnlyDocument() const = 0;
    UINT GetResourceId() const { return m_nIDResource; }

protected:
    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
};

// The one document, its frame and its view; the template owns all three.
class CSingleDocTemplate : public CDocTemplate {
public:
    using CDocTemplate::CDocTemplate;
    ~CSingleDocTemplate() override;
    // Null lpszPathName: a new document (created with its frame and view the first time).
    CDocument* OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible = TRUE) override;
    CDocument* GetOnlyDocument() const override { return m_pOnlyDoc.get(); }
    CFrameWnd* GetFrame() const { return m_pFrame.get(); }
    // The frame is gone (its window destroyed): release it and the view.
    void OnFrameDestroyed();

private:
    CFrameWnd* CreateNewFrame(CDocument* pDoc);
    void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible);

    std::unique_ptr<CDocument> m_pOnlyDoc;
    std::unique_ptr<CFrameWnd> m_pFrame;
    // A frame whose window is gone, kept until no code of it can be running any more.
    std::unique_ptr<CFrameWnd> m_pDeadFrame;
};
