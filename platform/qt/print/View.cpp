// The view's printing on Qt's print support: the printer, the job page by page with its progress
// box, and the print preview. (The rest of the view is portable, in platform/View.cpp.)

#include "platform/View.h"

#include <QCoreApplication>
#include <QPainter>

#include "platform/Document.h"
#include "platform/FileErrors.h"
#include "platform/FrameWnd.h"
#include "platform/Print.h"
#include "platform/WinApp.h"
#include "platform/qt/dialogs/DialogNative.h"
#include "platform/qt/print/PreviewWindow.h"
#include "platform/qt/print/PrintNative.h"
#include "platform/qt/window/RunningResources.h"

using namespace platform::qt;

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
    CWinApp* app = AfxGetApp();
    if (!app || !pInfo)
        return FALSE;
    if (pInfo->m_bPreview) {
        pInfo->m_pPrinter = RunPrinter();
        return TRUE;
    }
    if (pInfo->m_bDirect) {
        // While start-up prints, the printer the command line names, if it names one.
        const CCommandLineInfo* cmd = app->m_pCmdInfo;
        if (cmd && cmd->m_nShellCommand == CCommandLineInfo::FilePrintTo) {
            pInfo->m_strPrinterName = cmd->m_strPrinterName;
            pInfo->m_strDriverName = cmd->m_strDriverName;
            pInfo->m_strPortName = cmd->m_strPortName;
            pInfo->m_pPrinter = PrinterFor(cmd->m_strPrinterName.View(), cmd->m_strPortName.View());
        } else {
            pInfo->m_pPrinter = RunPrinter();
        }
        return TRUE;
    }
    pInfo->m_pPrinter = RunPrinter();
    if (!pInfo->m_pPrinter)
        return TRUE;
    Printer& printer = *pInfo->m_pPrinter;
    // Each job starts with all its pages.
    printer.ChooseAllPages();
    if (app->Dialogs().PrintDialog(printer, false) != IDOK)
        return FALSE;
    if (const auto pages = printer.ChosenPages()) {
        pInfo->m_nFromPage = static_cast<UINT>(std::max(0, pages->first));
        pInfo->m_nToPage = static_cast<UINT>(std::max(0, pages->second));
    }
    return TRUE;
}

namespace {

// The run is ending without asking (a signal, the desktop session): no job goes on.
bool RunEnding() {
    // A hidden frame runs no loop while it prints: the signal's notice is read here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const CWinApp* app = AfxGetApp();
    return app && app->IsRunEnding();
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
    PrintDevice device(*info.m_pPrinter);
    CDC dc(&device);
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
        if (const auto& failure = device.Failure(); failure && failure->file)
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

    PrintDevice device(*info.m_pPrinter);
    CDC dc(&device);
    info.m_rectDraw = CRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    OnBeginPrinting(&dc, &info);
    const auto prompt = LayerString(AFX_IDS_PREVIEW_CLOSE);
    int result = IDCANCEL;
    {
        PreviewWindow preview(
            device.Geometry(), static_cast<int>(info.GetMaxPage()),
            static_cast<int>(info.m_nNumPreviewPages),
            [&](QPainter& painter, int page) {
                device.DrawOn(&painter);
                info.m_nCurPage = static_cast<UINT>(page);
                OnPrint(&dc, &info);
                device.DrawOn(nullptr);
            },
            prompt ? *prompt : std::string_view{}, MainWidget());
        result = app->Dialogs().PrintPreview(preview);
        if (preview.PagesSwitched())
            app->SetPreviewPages(preview.PagesShown());
    }
    OnEndPrinting(&dc, &info);
    // Print from the preview: the print dialog, as the Print command.
    if (result == IDOK)
        SendMessage(WM_COMMAND, ID_FILE_PRINT);
}
