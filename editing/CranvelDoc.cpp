#include "editing/CranvelDoc.h"

BOOL CranvelDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return FALSE;
    if (CView* view = GetFirstView())
        view->SetWindowText({});
    return TRUE;
}
