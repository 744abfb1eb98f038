#pragma once
// Document templates: what New and Open create, and the single-document template that owns its
// one document, frame and view.

#include <memory>

#include "platform/CmdTarget.h"

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
public:
    CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                 const CRuntimeClass* pViewClass);
    ~CDocTemplate() override;
    // Field n of the template's string (fields separated by line breaks).
    CString GetDocString(int nField) const;
    virtual CDocument* OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    virtual CDocument* GetOnlyDocument() const = 0;
    // Whether the last OpenDocumentFile that gave null did so because the user cancelled the
    // save prompt, rather than because the file could not be opened.
    bool LastOpenCancelled() const { return m_bLastOpenCancelled; }

protected:
    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    bool m_bLastOpenCancelled = false;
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
    // "Untitled", or the template's own name for a document.
    void SetDefaultTitle(CDocument& doc) const;
    void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible);

    std::unique_ptr<CDocument> m_pOnlyDoc;
    std::unique_ptr<CFrameWnd> m_pFrame;
    // A frame whose window is gone, kept until no code of it can be running any more.
    std::unique_ptr<CFrameWnd> m_pDeadFrame;
};
