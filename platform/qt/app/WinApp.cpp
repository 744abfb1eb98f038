// Print Setup for the run, on the Qt printer the run keeps.

#include "platform/WinApp.h"

#include "platform/qt/print/Printer.h"

using namespace platform::qt;

void CWinApp::OnFilePrintSetup() {
    // The choice holds for the run's printer and is not stored.
    if (const auto printer = RunPrinter())
        Dialogs().PrintDialog(*printer, true);
    else
        AfxMessageBox(AFX_IDS_FAILED_TO_START_PRINT, MB_OK | MB_ICONEXCLAMATION);
}
