/*
 * Moves a document between its file and the edit view, and remembers the file's form so that a
 * save can write it back. Serialize passes the archive to Load or Store: Load converts the bytes
 * and sets m_form, and Store later picks its path by that form. What Load has to tell the user
 * waits in m_strKeptNote until OnOpenDocument shows it in the frame.
 */
#include "editing/CranvelDoc.h"

#include <variant>

#include "platform/Archive.h"
#include "platform/EditView.h"
#include "platform/FrameWnd.h"
#include "platform/WinApp.h"
#include "res/Resources.h"

namespace {

// Words the note for one opened file. An ordinary file (Nothing) gives an empty note; longest is
// quoted only when the text is too long with CR LF line breaks.
CString KeptNote(const textform::Opened& opened, std::size_t longest) {
    CString note;
    const std::string character = textform::CharacterName(opened.character);
    const std::string line = std::to_string(opened.line);
    switch (opened.kept) {
    case textform::Kept::Nothing:
        break;
    case textform::Kept::NotUtf8:
        note = AfxLoadString(IDS_KEPT_NOT_UTF8);
        break;
    case textform::Kept::MissingCharacter:
        AfxFormatString2(note, IDS_KEPT_MISSING_CHARACTER, line, character);
        break;
    case textform::Kept::ApproximateCharacter:
        AfxFormatString2(note, IDS_KEPT_APPROXIMATE_CHARACTER, line, character);
        break;
    case textform::Kept::StrayCr:
        AfxFormatString1(note, IDS_KEPT_STRAY_CR, line);
        break;
    case textform::Kept::TooLongWithCrLf:
        AfxFormatString1(note, IDS_KEPT_TOO_LONG_WITH_CR_LF, std::to_string(longest));
        break;
    }
    return note;
}

} // namespace

const MessageMap* CranvelDoc::GetThisMessageMap() {
    static constexpr MessageEntry kEntries[] = {
        msgmap::UpdateCommand<ID_INDICATOR_FORM, &CranvelDoc::OnUpdateIndicatorForm>(),
    };
    static constexpr MessageMap kMap{&CDocument::GetThisMessageMap, kEntries};
    return &kMap;
}

BOOL CranvelDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return FALSE;
    // Without this reset, a new text would be saved in the form of the file opened before it.
    m_form = textform::kOwnForm;
    if (CView* view = GetFirstView())
        view->SetWindowText({});
    return TRUE;
}

BOOL CranvelDoc::OnOpenDocument(const char* lpszPathName) {
    // Cleared before the base class opens the file: Load can return early without setting a note,
    // and the old one would then be shown for the new file.
    m_strKeptNote = CString();
    if (!CDocument::OnOpenDocument(lpszPathName))
        return FALSE;
    // Over the idle text once, and a note about the file before this one goes.
    if (CView* view = GetFirstView())
        if (CFrameWnd* frame = view->GetParentFrame())
            frame->SetMessageText(m_strKeptNote.View());
    return TRUE;
}

void CranvelDoc::Serialize(CArchive& ar) {
    if (ar.IsLoading())
        Load(ar);
    else
        Store(ar);
}

void CranvelDoc::Load(CArchive& ar) {
    auto* view = dynamic_cast<CEditView*>(GetFirstView());
    if (!view)
        return;
    // Without bytes the view's text, the form and the note all stay as they were.
    std::optional<std::string> bytes = view->ReadFromArchive(ar);
    if (!bytes)
        return;
    // The edit control's own limit decides what Open may produce, and the note quotes the same
    // number.
    const auto longest = static_cast<std::size_t>(view->SendMessage(EM_GETLIMITTEXT));
    textform::Opened opened = textform::Open(std::move(*bytes), longest);
    view->SetText(opened.text);
    view->Invalidate();
    // Form and note come from the same result as the text just shown, so a later save matches what
    // the view holds.
    m_form = opened.form;
    m_strKeptNote = KeptNote(opened, longest);
}

void CranvelDoc::Store(CArchive& ar) {
    auto* view = dynamic_cast<CEditView*>(GetFirstView());
    if (!view)
        return;
    // The editor's own form needs no conversion, so the view writes its text straight to the
    // archive.
    if (m_form == textform::kOwnForm) {
        view->SerializeRaw(ar);
        return;
    }
    const CString text = view->GetText();
    auto saved = textform::Save(text.View(), m_form);
    // Save yields either the finished bytes or the line it could not write. Nothing has gone into
    // the archive at this point; the abort is silent because the message box has already told the
    // user.
    if (const auto* unwritable = std::get_if<textform::Unwritable>(&saved)) {
        CString message;
        AfxFormatString1(message, IDS_UTF8_UNWRITABLE, std::to_string(unwritable->line));
        AfxMessageBox(message.View(), MB_OK | MB_ICONEXCLAMATION);
        ar.Abort(CArchive::Failure::Silent);
        return;
    }
    const std::string& bytes = std::get<std::string>(saved);
    ar.Write(bytes.data(), bytes.size());
}

void CranvelDoc::OnUpdateIndicatorForm(CCmdUI* pCmdUI) {
    CString text;
    // The editor's own form leaves the text empty. UTF-8 with LF line ends gives the UTF-8 name, a
    // space and the LF name.
    if (m_form != textform::kOwnForm) {
        switch (m_form.encoding) {
        case textform::Encoding::Cp932:
            text = AfxLoadString(IDS_FORM_CP932);
            break;
        case textform::Encoding::Utf8:
            text = AfxLoadString(IDS_FORM_UTF8);
            break;
        case textform::Encoding::Utf8WithBom:
            text = AfxLoadString(IDS_FORM_UTF8_BOM);
            break;
        }
        if (m_form.lineEnds == textform::LineEnds::Lf)
            text += " " + AfxLoadString(IDS_FORM_LF).Bytes();
    }
    pCmdUI->SetText(text.View());
}

std::optional<std::string> CranvelDoc::GetRecoveryData() {
    auto* view = dynamic_cast<CEditView*>(GetFirstView());
    // No value means there is no edit view to ask; an empty text still comes back as an empty
    // string.
    if (!view)
        return std::nullopt;
    return view->GetText().Bytes();
}

BOOL CranvelDoc::ConfirmReplaceChanged(const std::string& path) {
    return AfxFileMessageBox(IDS_FILE_CHANGED, path, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}
