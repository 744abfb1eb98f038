// For the Windows programs that run the layer's pieces (the preview model among them) without an
// application: there is none to ask for strings, so the texts are the layer's own.

#include "platform/LayerStrings.h"
#include "platform/WinApp.h"

CWinApp* AfxGetApp() {
    return nullptr;
}

CString AfxLoadString(UINT nID, std::string_view fallback) {
    return CString(platform::LayerString(nID).value_or(fallback));
}
