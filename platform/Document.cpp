// The document's files: opening, loading through Serialize, storing to a path, Save, Save As and
// the save prompt; every failure reported once, with the file's name as the file system has it.

#include "platform/Document.h"

#include <ctime>
#include <iterator>

#include "platform/Archive.h"
#include "platform/FileErrors.h"
#include "platform/FrameWnd.h"
#include "platform/LayerStrings.h"
#include "platform/RecoveryFile.h"
#include "platform/View.h"
#include "platform/WinApp.h"
#include "platform/text/Cp932.h"

namespace {

using textfile::Cause;

struct FileError {
    Cause cause;
    UINT nIDS;
};

// Every cause in its order, with its string.
constexpr FileError kFileErrors[] = {
    {Cause::Generic, AFX_IDS_FILE_GENERIC},
    {Cause::NotFound, AFX_IDS_FILE_NOT_FOUND},
    {Cause::BadPath, AFX_IDS_FILE_BAD_PATH},
    {Cause::TooManyOpenFiles, AFX_IDS_FILE_TOO_MANY_OPEN},
    {Cause::AccessDenied, AFX_IDS_FILE_ACCESS_DENIED},
    {Cause::InvalidFile, AFX_IDS_FILE_INVALID_FILE},
    {Cause::RemoveCurrentDir, AFX_IDS_FILE_REMOVE_CURRENT},
    {Cause::DirectoryFull, AFX_IDS_FILE_DIR_FULL},
    {Cause::BadSeek, AFX_IDS_FILE_BAD_SEEK},
    {Cause::HardIO, AFX_IDS_FILE_HARD_IO},
    {Cause::SharingViolation, AFX_IDS_FILE_SHARING},
    {Cause::LockViolation, AFX_IDS_FILE_LOCKING},
    {Cause::DiskFull, AFX_IDS_FILE_DISK_FULL},
    {Cause::EndOfFile, AFX_IDS_FILE_EOF},
};

constexpr bool EveryCauseInOrder() {
    for (std::size_t i = 0; i < std::size(kFileErrors); ++i)
        if (static_cast<std::size_t>(kFileErrors[i].cause) !=
            static_cast<std::size_t>(Cause::Generic) + i)
            return false;
    return kFileErrors[std::size(kFileErrors) - 1].cause == Cause::EndOfFile;
}
static_assert(EveryCauseInOrder(), "a cause without its string");

} // namespace

UINT FileErrorString(textfile::Cause cause) {
    const auto i = static_cast<std::size_t>(cause) - static_cast<std::size_t>(Cause::Generic);
    return i < std::size(kFileErrors) ? kFileErrors[i].nIDS : AFX_IDS_FILE_GENERIC;
}

// Named after the file the failure concerns: the document's, or the copy of its old bytes.
void ReportFileError(const textfile::Failure& failure, const std::string& path) {
    AfxFileMessageBox(FileErrorString(failure.cause), failure.where.empty() ? path : failure.where,
                      MB_OK | MB_ICONEXCLAMATION);
    if (!failure.keptCopy.empty())
        platform::SayOnStderr(IDS_LAYER_FILE_MAY_BE_DAMAGED, path, failure.keptCopy);
}

// The old bytes of a file about to be written in place, kept in a private file among the
// recovered texts until the save is done.
std::variant<std::string, textfile::Failure> KeepOldBytes(const std::string& path,
                                                          std::string_view bytes) {
    CWinApp* app = AfxGetApp();
    const platform::RecoveryWrite kept =
        platform::WriteRecoveryFile(platform::RecoveryFolders(app ? app->m_pszExeName : "ranvel"),
                                    textfile::FileNameOf(path), std::time(nullptr), bytes);
    if (!kept.file.empty())
        return platform::PathText(kept.file);
    return textfile::Failure{textfile::CauseOfSystemError(kept.osError),
                             kept.osError,
                             platform::PathText(kept.failed),
                             {}};
}

namespace {

// What went wrong in Serialize, told once; a silent failure has been told already.
void ReportArchiveFailure(const CArchive& ar, const std::string& path, UINT otherwise) {
    switch (ar.GetFailure()) {
    case CArchive::Failure::None:
    case CArchive::Failure::Silent:
        return;
    case CArchive::Failure::File:
        ReportFileError(ar.FileFailure(), path);
        return;
    case CArchive::Failure::EndOfFile:
        AfxMessageBox(AFX_IDS_UNEXPECTED_FORMAT, MB_OK | MB_ICONEXCLAMATION);
        return;
    case CArchive::Failure::NoMemory:
        AfxMessageBox(otherwise, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
}

} // namespace

CDocument::~CDocument() {
    if (m_pView && m_pView->m_pDocument == this)
        m_pView->m_pDocument = nullptr;
}

const MessageMap* CDocument::GetThisMessageMap() {
    static constexpr MessageEntry kEntries[] = {
        msgmap::Command<ID_FILE_SAVE, &CDocument::OnFileSave>(),
        msgmap::Command<ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs>(),
    };
    static constexpr MessageMap kMap{&CCmdTarget::GetThisMessageMap, kEntries};
    return &kMap;
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.clear();
    m_fileIdentity.reset();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const char* lpszPathName) {
    const std::string path = lpszPathName ? lpszPathName : "";
    auto opened = textfile::Reader::Open(path);
    if (const auto* failure = std::get_if<textfile::Failure>(&opened)) {
        // The document is untouched: its modified flag tells the template so.
        ReportFileError(*failure, path);
        return FALSE;
    }
    textfile::Reader& file = std::get<textfile::Reader>(opened);
    CWaitCursor wait;
    DeleteContents();
    // Modified while it loads: a load that fails half way has spoilt the old text.
    SetModifiedFlag(TRUE);
    CArchive ar(file);
    Serialize(ar);
    if (auto failure = file.Close())
        ar.Abort(*failure);
    if (ar.GetFailure() != CArchive::Failure::None) {
        ReportArchiveFailure(ar, path, AFX_IDS_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    m_fileIdentity = file.FileIdentity();
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* lpszPathName) {
    const std::string path = lpszPathName ? lpszPathName : "";
    CWaitCursor wait;
    CArchive ar;
    Serialize(ar);
    if (ar.GetFailure() != CArchive::Failure::None) {
        ReportArchiveFailure(ar, path, AFX_IDS_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    textfile::SaveOptions options;
    // The document's own file is replaced only while it is what the document read or saved.
    if (m_fileIdentity && path == m_strPathName)
        options.expected = &*m_fileIdentity;
    options.keepCopy = [&](std::string_view old) { return KeepOldBytes(path, old); };
    textfile::SaveResult saved = textfile::Save(path, ar.Stored(), options);
    if (std::holds_alternative<textfile::Changed>(saved)) {
        if (!ConfirmReplaceChanged(path))
            return FALSE;
        options.expected = nullptr;
        saved = textfile::Save(path, ar.Stored(), options);
    }
    if (const auto* failure = std::get_if<textfile::Failure>(&saved)) {
        ReportFileError(*failure, path);
        return FALSE;
    }
    m_fileIdentity = std::get<textfile::Identity>(saved);
    SetModifiedFlag(FALSE);
    return TRUE;
}

bool CDocument::HoldsFile(const std::string& path) const {
    if (!m_fileIdentity)
        return false;
    // Only while the document's own name still leads to that file: once it is gone, another
    // file may have been given its inode.
    const auto own = textfile::IdentityOf(m_strPathName);
    const auto now = textfile::IdentityOf(path);
    return own && now && own->IsSameFile(*m_fileIdentity) && now->IsSameFile(*m_fileIdentity);
}

void CDocument::SetPathName(const char* lpszPathName) {
    m_strPathName = lpszPathName ? lpszPathName : "";
    // Code page 932 cannot hold every name; the frame shows the file system's own.
    SetTitle(cp932::EncodeUtf8(textfile::FileNameOf(m_strPathName)));
    if (CWinApp* app = AfxGetApp())
        app->AddToRecentFileList(m_strPathName);
}

BOOL CDocument::DoFileSave() {
    // No path, a file that is gone, or one this user may not write: ask for a new place.
    if (m_strPathName.empty() || !textfile::IsWritableFile(m_strPathName))
        return DoSave(nullptr);
    return DoSave(m_strPathName.c_str());
}

BOOL CDocument::DoSave(const char* lpszPathName) {
    std::string path = lpszPathName ? lpszPathName : "";
    if (path.empty()) {
        CWinApp* app = AfxGetApp();
        if (!app)
            return FALSE;
        std::string proposed = m_strPathName;
        if (proposed.empty()) {
            // The title up to the first character a file name cannot hold.
            const std::string_view title = m_strTitle.View();
            const std::string_view name = title.substr(0, title.find_first_of(":/\\"));
            proposed = cp932::ToUtf8(name).value_or(std::string(name));
        }
        const auto chosen =
            app->Dialogs().FileDialog(false, AfxLoadString(AFX_IDS_SAVEFILE).View(), proposed);
        if (!chosen)
            return FALSE;
        path = *chosen;
    }
    if (!OnSaveDocument(path.c_str()))
        return FALSE;
    SetPathName(path.c_str());
    return TRUE;
}

BOOL CDocument::SaveModified() {
    if (!IsModified())
        return TRUE;
    int answer;
    if (!m_strPathName.empty()) {
        answer = AfxFileMessageBox(AFX_IDS_ASK_TO_SAVE, textfile::FileNameOf(m_strPathName),
                                   MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    } else {
        CString prompt;
        AfxFormatString1(prompt, AFX_IDS_ASK_TO_SAVE, GetNameOrUntitled().View());
        answer = AfxMessageBox(prompt.View(), MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    }
    switch (answer) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;
    }
}

CString CDocument::GetNameOrUntitled() const {
    return m_strTitle.IsEmpty() ? AfxLoadString(AFX_IDS_UNTITLED) : m_strTitle;
}

void CDocument::SetTitle(std::string_view title) {
    m_strTitle = CString(title);
    if (m_pView)
        if (CFrameWnd* frame = m_pView->GetParentFrame())
            frame->OnUpdateFrameTitle(TRUE);
}
