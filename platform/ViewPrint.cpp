// Printing: the run's printer and Print Setup, the view's print job page by page with its
// progress box, and the print preview, over the printers and dialogs of the realisation
// (platform/native/Print.h, Dialogs.h).

#include <algorithm>
#include <string>

#include "platform/Document.h"
#include "platform/FileErrors.h"
#include "platform/FrameWnd.h"
#include "platform/Print.h"
#include "platform/View.h"
#include "platform/WinApp.h"
#include "platform/native/Desktop.h"
#include "platform/native/Preview.h"
#include "platform/native/Print.h"

std::shared_ptr<platform::native::Printer> CWinApp::RunPrinter() {
    if (!m_pRunPrinter)
        m_pRunPrinter = platform::native::MakeDefaultPrinter();
    return m_pRunPrinter;
}

void CWinApp::OnFilePrintSetup() {
    // The choice holds for the run's printer and is not stored.
    if (const auto printer = RunPrinter())
        Dialogs().PrintDialog(*printer, true);
    else
        AfxMessageBox(AFX_IDS_FAILED_TO_START_PRINT, MB_OK | MB_ICONEXCLAMATION);
}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
    CWinApp* app = AfxGetApp();
    if (!app || !pInfo)
        return FALSE;
    if (pInfo->m_bPreview) {
        pInfo->m_pPrinter = app->RunPrinter();
        return TRUE;
    }
    if (pInfo->m_bDirect) {
        // While start-up prints, the printer the command line names, if it names one.
        if (const CCommandLineInfo* cmd = app->PrintToCommand()) {
            pInfo->m_strPrinterName = cmd->m_strPrinterName;
            pInfo->m_strDriverName = cmd->m_strDriverName;
            pInfo->m_strPortName = cmd->m_strPortName;
            pInfo->m_pPrinter = platform::native::MakeNamedPrinter(cmd->m_strPrinterName.View(),
                                                                   cmd->m_strPortName.View());
        } else {
            pInfo->m_pPrinter = app->RunPrinter();
        }
        return TRUE;
    }
    pInfo->m_pPrinter = app->RunPrinter();
    if (!pInfo->m_pPrinter)
        return TRUE;
    platform::native::Printer& printer = *pInfo->m_pPrinter;
    // Each job starts with all its pages.
    printer.ChooseAllPages();
    if (app->Dialogs().PrintDialog(printer, false) != IDOK)
        return FALSE;
    if (const auto pages = printer.ChosenPages()) {
        pInfo->m_nFromPage = pages->first;
        pInfo->m_nToPage = pages->second;
    }
    return TRUE;
}

namespace {

// The run is ending without asking (a signal, the desktop session): no job goes on.
bool RunEnding() {
    // A hidden frame runs no loop while it prints: the notice of a signal is read here.
    platform::native::ProcessPendingWork();
    const CWinApp* app = AfxGetApp();
    return app && app->EndingWithoutAsking();
}

} // namespace

CView::JobEnd CView::PrintPages(CDC& dc, CPrintInfo& info, std::string_view docName,
                                bool progress) {
    CWinApp* app = AfxGetApp();
    const UINT first = std::max(info.GetFromPage(), info.GetMinPage());
    const UINT last = std::min(info.GetToPage(), info.GetMaxPage());
    const UINT pages = last >= first ? last - first + 1 : 0;
    // A queue makes the copies itself; a PDF file holds them.
    const UINT copies = static_cast<UINT>(info.m_pPrinter->FileCopies());
    const bool collate = info.m_pPrinter->Collate();
    JobEnd end = JobEnd::Printed;
    for (UINT i = 0; i < pages * copies && info.m_bContinuePrinting; ++i) {
        const UINT page = first + (collate ? i % pages : i / copies);
        info.m_nCurPage = page;
        if (RunEnding() || (progress && !app->Dialogs().PrintProgress(docName, page, last))) {
            end = JobEnd::Cancelled;
            break;
        }
        if (dc.StartPage() <= 0) {
            end = JobEnd::Failed;
            break;
        }
        OnPrint(&dc, &info);
        if (dc.EndPage() <= 0) {
            end = JobEnd::Failed;
            break;
        }
    }
    if (progress)
        app->Dialogs().PrintProgress(docName, 0, last);
    return end;
}

void CView::OnFilePrint(UINT nID) {
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    CPrintInfo info;
    info.m_bDirect = nID == ID_FILE_PRINT_DIRECT ? TRUE : FALSE;
    // Cancelled in the print dialog: no job, nothing to report.
    if (!OnPreparePrinting(&info))
        return;
    if (!info.m_pPrinter) {
        // No print support to print with.
        app->m_nExitStatus = 1;
        AfxMessageBox(AFX_IDS_FAILED_TO_START_PRINT, MB_OK | MB_ICONEXCLAMATION);
        return;
    }

    const std::string docName(m_pDocument ? m_pDocument->GetTitle().View()
                                          : app->m_pszAppName.View());
    const auto device = info.m_pPrinter->MakeDevice();
    CDC dc(device.get());
    info.m_rectDraw = CRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    OnBeginPrinting(&dc, &info);
    JobEnd end = JobEnd::Failed;
    if (info.m_pPrinter->Available() && dc.StartDoc(docName) > 0) {
        // A hidden frame (printing from the command line) shows no window at all.
        const CFrameWnd* frame = GetParentFrame();
        end = PrintPages(dc, info, docName, frame && frame->IsWindowVisible());
        if (end == JobEnd::Printed && dc.EndDoc() <= 0)
            end = JobEnd::Failed;
        // A job that did not finish leaves nothing, and nothing of it reaches the printer.
        if (end != JobEnd::Printed)
            dc.AbortDoc();
    }
    OnEndPrinting(&dc, &info);
    if (end == JobEnd::Failed) {
        app->m_nExitStatus = 1;
        if (const auto& failure = device->Failure(); failure && failure->file)
            ReportFileError(*failure->file, failure->path);
        else
            AfxMessageBox(AFX_IDS_FAILED_TO_START_PRINT, MB_OK | MB_ICONEXCLAMATION);
    } else if (end == JobEnd::Cancelled && RunEnding()) {
        app->m_nExitStatus = 1;
    }
}

void CView::OnFilePrintPreview() {
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!OnPreparePrinting(&info))
        return;
    if (!info.m_pPrinter) {
        AfxMessageBox(AFX_IDS_FAILED_TO_START_PRINT, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    info.m_nNumPreviewPages = app->GetPreviewPages() == 2 ? 2 : 1;

    const auto device = info.m_pPrinter->MakeDevice();
    CDC dc(device.get());
    info.m_rectDraw = CRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    OnBeginPrinting(&dc, &info);
    platform::native::PreviewModel model(device->Geometry(), static_cast<int>(info.GetMaxPage()),
                                         static_cast<int>(info.m_nNumPreviewPages));
    const int result = app->Dialogs().PrintPreview(model, *device, [&](int page) {
        info.m_nCurPage = static_cast<UINT>(page);
        OnPrint(&dc, &info);
    });
    if (model.PagesSwitched())
        app->SetPreviewPages(model.PagesShown());
    OnEndPrinting(&dc, &info);
    // Print from the preview: the print dialog, as the Print command.
    if (result == IDOK)
        SendMessage(WM_COMMAND, ID_FILE_PRINT);
}
