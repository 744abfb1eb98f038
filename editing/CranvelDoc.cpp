#include "editing/CranvelDoc.h"

#include "platform/EditView.h"

BOOL CranvelDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return FALSE;
    if (CView* view = GetFirstView())
        view->SetWindowText({});
    return TRUE;
}

void CranvelDoc::Serialize(CArchive& ar) {
    if (auto* view = dynamic_cast<CEditView*>(GetFirstView()))
        view->SerializeRaw(ar);
}
