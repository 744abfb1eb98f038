#pragma once
// The document: it holds no data of its own but the form of its file; the text lives in the edit
// view, which shows it as code page 932 with CR LF line breaks whatever the file's form.

#include "platform/Document.h"
#include "platform/text/TextForm.h"

class CranvelDoc : public CDocument {
public:
    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;
    // Asks before Save replaces what another program wrote.
    BOOL ConfirmReplaceChanged(const std::string& path) override;
    BOOL OnOpenDocument(const char* lpszPathName) override;
    // The view's text as it stands, code page 932 with CR LF line breaks.
    std::optional<std::string> GetRecoveryData() override;
    // The form the file had; Save and Save As write it again.
    const textform::Form& GetForm() const { return m_form; }

    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

protected:
    // The form pane: empty for the editor's own form.
    void OnUpdateIndicatorForm(CCmdUI* pCmdUI);

private:
    void Load(CArchive& ar);
    void Store(CArchive& ar);

    textform::Form m_form;
    // Why the file last loaded kept its bytes or its line ends, told once it is open.
    CString m_strKeptNote;
};
