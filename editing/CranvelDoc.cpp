#include "editing/CranvelDoc.h"

#include "platform/View.h"

BOOL CranvelDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return FALSE;
    if (CView* view = GetFirstView())
        view->SetWindowText({});
    return TRUE;
}
