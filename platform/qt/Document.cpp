// The document, the view, and the single-document template that owns them with the frame.

#include "platform/Document.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/EditView.h"
#include "platform/FrameWnd.h"
#include "platform/View.h"
#include "platform/WinApp.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RunningResources.h"

using namespace platform::native;

namespace {

// The fallback serves when the running resources have no string of this number.
CString LoadOr(UINT nID, std::string_view fallback) {
    const auto text = LayerString(nID);
    return CString(text ? *text : fallback);
}

// The framework's message with %1 replaced by the name.
std::string Formatted(UINT nID, std::string_view fallback, std::string_view name) {
    std::string text(LoadOr(nID, fallback).View());
    // Only the first %1 is replaced, and the inserted name is not searched again, so a file called
    // "%1" does no harm.
    if (const auto at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

// A file's name as the user sees it, in code page 932.
CString DisplayName(const std::string& path) {
    return FromQString(QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).fileName());
}

} // namespace

// ---- CDocument

CDocument::~CDocument() {
    // The view may belong to another document by now; its pointer is cleared only if it still
    // leads here. The view itself is not deleted.
    if (m_pView && m_pView->m_pDocument == this)
        m_pView->m_pDocument = nullptr;
}

const MessageMap* CDocument::GetThisMessageMap() {
    static constexpr MessageEntry kEntries[] = {
        msgmap::Command<ID_FILE_SAVE, &CDocument::OnFileSave>(),
        msgmap::Command<ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs>(),
    };
    // Links to the base class's map, where commands not listed here are looked up next. Both
    // tables are static, so the returned pointer stays valid.
    static constexpr MessageMap kMap{&CCmdTarget::GetThisMessageMap, kEntries};
    return &kMap;
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.clear();
    // Cleared after the contents have gone, so that a change noted while emptying them does not
    // count as the user's.
    SetModifiedFlag(FALSE);
    return TRUE;
}

// The checks that can refuse the file come before DeleteContents, so a refused file leaves the
// present text alone. The path is not recorded here; that is SetPathName's part.
BOOL CDocument::OnOpenDocument(const char* lpszPathName) {
    const std::string path = lpszPathName ? lpszPathName : "";
    QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!file.open(QIODevice::ReadOnly)) {
        AfxMessageBox(Formatted(AFX_IDS_FILE_NOT_FOUND, "%1 could not be found.", path),
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Asked before reading, so that an oversized file is never loaded into memory.
    if (file.size() > static_cast<qint64>(CEditView::nMaxSize)) {
        AfxMessageBox(LoadOr(AFX_IDS_FILE_TOO_LARGE, "The file is too large to open.").View(),
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    QByteArray bytes = file.readAll();
    // The text is a zero-terminated string: it ends at the first zero byte.
    if (const auto zero = bytes.indexOf('\0'); zero >= 0)
        bytes.truncate(zero);
    DeleteContents();
    if (m_pView)
        m_pView->SetWindowText(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* lpszPathName) {
    const CString text = m_pView ? m_pView->GetWindowText() : CString();
    // QSaveFile writes to a temporary file, and commit puts it in place of the old one. If
    // opening, writing in full or committing fails, the old file stays as it was.
    QSaveFile file(QFile::decodeName(QByteArray(lpszPathName ? lpszPathName : "")));
    const bool ok = file.open(QIODevice::WriteOnly) &&
                    file.write(text.GetString(), text.GetLength()) == text.GetLength() &&
                    file.commit();
    if (!ok) {
        AfxMessageBox(LoadOr(AFX_IDS_FAILED_TO_SAVE_DOC, "Failed to save document.").View(),
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Reached only after the commit: a failed save leaves the document marked as changed.
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::SetPathName(const char* lpszPathName) {
    m_strPathName = lpszPathName ? lpszPathName : "";
    SetTitle(DisplayName(m_strPathName).View());
}

// Turns into Save As when there is no path yet, when the file has disappeared since, or when it
// cannot be written.
BOOL CDocument::DoFileSave() {
    const QFileInfo info(QFile::decodeName(QByteArray::fromStdString(m_strPathName)));
    if (m_strPathName.empty() || !info.exists() || !info.isWritable())
        return DoSave(nullptr);
    return DoSave(m_strPathName.c_str());
}

BOOL CDocument::DoSave(const char* lpszPathName) {
    // A copy, because DoFileSave passes the buffer of m_strPathName and SetPathName below assigns
    // to that same string.
    std::string path = lpszPathName ? lpszPathName : "";
    if (path.empty()) {
        CWinApp* app = AfxGetApp();
        if (!app)
            return FALSE;
        std::string proposed = m_strPathName;
        if (proposed.empty()) {
            // The title up to the first character a file name cannot hold.
            const std::string_view title = m_strTitle.View();
            // "Notes: draft" proposes "Notes". A title without such a character is taken whole, as
            // find_first_of then gives npos.
            proposed = std::string(title.substr(0, title.find_first_of(":/\\")));
        }
        const auto chosen =
            app->Dialogs().FileDialog(false, LoadOr(AFX_IDS_SAVEFILE, "Save As").View(), proposed);
        if (!chosen)
            return FALSE;
        path = *chosen;
    }
    // Path and title change only after a successful save, so a failed Save As leaves the document
    // under its old name.
    if (!OnSaveDocument(path.c_str()))
        return FALSE;
    SetPathName(path.c_str());
    return TRUE;
}

// TRUE means that the caller may drop the document. Answering Yes passes on the result of the
// save, so cancelling the file dialog, or a write that fails, also keeps the document open.
BOOL CDocument::SaveModified() {
    if (!IsModified())
        return TRUE;
    CString name = m_strPathName.empty() ? m_strTitle : DisplayName(m_strPathName);
    if (name.IsEmpty())
        name = LoadOr(AFX_IDS_UNTITLED, "Untitled");
    const std::string prompt = Formatted(AFX_IDS_ASK_TO_SAVE, "Save changes to %1?", name.View());
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;
    }
}

void CDocument::SetTitle(std::string_view title) {
    m_strTitle = CString(title);
    // Without a view there is no frame to reach, and the title is just stored.
    if (m_pView)
        if (CFrameWnd* frame = m_pView->GetParentFrame())
            frame->OnUpdateFrameTitle(TRUE);
}
