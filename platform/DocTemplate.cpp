// The single-document template: it creates the one document, then the frame with its view, and
// opens files into that document.

#include "platform/DocTemplate.h"

#include "platform/Document.h"
#include "platform/FrameWnd.h"
#include "platform/View.h"
#include "platform/WinApp.h"

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                           const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass) {}

CDocTemplate::~CDocTemplate() = default;

CString CDocTemplate::GetDocString(int nField) const {
    return CString(res::FieldOf(AfxLoadString(m_nIDResource).View(), nField));
}

CSingleDocTemplate::~CSingleDocTemplate() {
    // The frame first: its view leaves the document as it goes.
    m_pDeadFrame.reset();
    m_pFrame.reset();
    m_pOnlyDoc.reset();
}

void CSingleDocTemplate::OnFrameDestroyed() {
    // Called from the frame's own code: keep the object until that has returned.
    m_pDeadFrame = std::move(m_pFrame);
}

CFrameWnd* CSingleDocTemplate::CreateNewFrame(CDocument* pDoc) {
    CObject* object = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    auto* frame = dynamic_cast<CFrameWnd*>(object);
    if (!frame) {
        delete object;
        return nullptr;
    }
    m_pFrame.reset(frame);
    CCreateContext context{m_pViewClass, pDoc, this};
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        // Whatever window came up is gone again; no code of the frame runs any more.
        if (m_pFrame.get() == frame)
            m_pFrame.reset();
        m_pDeadFrame.reset();
        return nullptr;
    }
    return frame;
}

void CSingleDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
    if (!pFrame->GetActiveView() && pDoc->GetFirstView())
        pFrame->SetActiveView(pDoc->GetFirstView());
    if (CView* view = pFrame->GetActiveView())
        view->OnInitialUpdate();
    if (bMakeVisible && !pFrame->IsWindowVisible()) {
        CWinApp* app = AfxGetApp();
        pFrame->ShowWindow(app ? app->m_nCmdShow : SW_SHOW);
    }
    pFrame->OnUpdateFrameTitle(TRUE);
}

void CSingleDocTemplate::SetDefaultTitle(CDocument& doc) const {
    const CString name = GetDocString(1);
    doc.SetTitle(name.IsEmpty() ? AfxLoadString(AFX_IDS_UNTITLED).View() : name.View());
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible) {
    m_pDeadFrame.reset();
    m_bLastOpenCancelled = false;
    bool docCreated = false;
    CDocument* doc = m_pOnlyDoc.get();
    if (doc) {
        if (!doc->SaveModified()) {
            m_bLastOpenCancelled = true;
            return nullptr;
        }
    } else {
        CObject* object = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
        doc = dynamic_cast<CDocument*>(object);
        if (!doc) {
            delete object;
            AfxMessageBox(AFX_IDS_FAILED_TO_CREATE_DOC, MB_OK | MB_ICONEXCLAMATION);
            return nullptr;
        }
        m_pOnlyDoc.reset(doc);
        docCreated = true;
    }

    bool frameCreated = false;
    if (!m_pFrame) {
        if (!CreateNewFrame(doc)) {
            AfxMessageBox(AFX_IDS_FAILED_TO_CREATE_DOC, MB_OK | MB_ICONEXCLAMATION);
            if (docCreated)
                m_pOnlyDoc.reset();
            return nullptr;
        }
        frameCreated = true;
    }
    CFrameWnd* frame = m_pFrame.get();

    if (!lpszPathName) {
        SetDefaultTitle(*doc);
        if (!doc->OnNewDocument()) {
            if (frameCreated)
                frame->DestroyWindow();
            return nullptr;
        }
    } else {
        const BOOL wasModified = doc->IsModified();
        doc->SetModifiedFlag(FALSE);
        if (!doc->OnOpenDocument(lpszPathName)) {
            // The reason has been told. A new frame goes again (start-up then ends); an old
            // document that the load never touched keeps its text, path, title and flag; one it
            // spoilt half way becomes a new, empty one, without a further prompt.
            if (frameCreated) {
                frame->DestroyWindow();
            } else if (!doc->IsModified()) {
                doc->SetModifiedFlag(wasModified);
            } else {
                doc->OnNewDocument();
                SetDefaultTitle(*doc);
            }
            return nullptr;
        }
        doc->SetPathName(lpszPathName);
    }

    if (CWinApp* app = AfxGetApp(); frameCreated && app && !app->m_pMainWnd)
        app->m_pMainWnd = frame;
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}
