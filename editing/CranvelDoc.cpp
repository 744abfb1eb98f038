#include "editing/CranvelDoc.h"

#include "platform/EditView.h"
#include "platform/WinApp.h"
#include "res/Resources.h"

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

BOOL CranvelDoc::ConfirmReplaceChanged(const std::string& path) {
    return AfxFileMessageBox(IDS_FILE_CHANGED, path, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}
