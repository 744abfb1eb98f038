#pragma once
// The document: its path, title and modified flag, the save prompt, Save and Save As.

#include <optional>
#include <string>
#include <string_view>

#include "platform/CmdTarget.h"
#include "platform/file/TextFile.h"

class CArchive;
class CView;

class CDocument : public CCmdTarget {
public:
    ~CDocument() override;

    virtual BOOL OnNewDocument();
    // Loads the file at the path (the system's own bytes) through Serialize. FALSE after a
    // failure, which has been reported: with the modified flag clear when the file could not be
    // opened (the document is untouched), set when the load failed half way.
    virtual BOOL OnOpenDocument(const char* lpszPathName);
    // Stores through Serialize, then replaces the file at the path with what was stored, keeping
    // what the file was; FALSE after a failure, which has been reported, and the file is as it
    // was. The document's own file, when another program has changed it since it was read or
    // saved, is replaced only once ConfirmReplaceChanged agrees.
    virtual BOOL OnSaveDocument(const char* lpszPathName);
    // Whether to replace the file at the path (the system's own bytes), which another program has
    // changed since the document read or saved it. The layer's own documents leave it.
    virtual BOOL ConfirmReplaceChanged(const std::string& path) {
        (void)path;
        return FALSE;
    }
    // Loads or stores the document's data; a failure is kept in the archive.
    virtual void Serialize(CArchive& ar) { (void)ar; }
    virtual void DeleteContents() {}
    // What of the modified document to keep in a recovery file when the run ends without asking
    // (a signal, the end of the desktop session); nullopt, the default: nothing.
    virtual std::optional<std::string> GetRecoveryData() { return std::nullopt; }
    // Offers to save unsaved changes; FALSE when the user cancels.
    virtual BOOL SaveModified();
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified != 0; }
    BOOL IsModified() const { return m_bModified; }
    virtual void SetTitle(std::string_view title);
    const CString& GetTitle() const { return m_strTitle; }
    // The title, or "Untitled" for a document without one.
    CString GetNameOrUntitled() const;
    const std::string& GetPathName() const { return m_strPathName; } // the system's own bytes
    // The path, the file's name as the title, and the path at the head of the recent files.
    virtual void SetPathName(const char* lpszPathName);
    CView* GetFirstView() const { return m_pView; }
    // Whether the file the path names now is the one the document read or last saved, which its
    // own path still names.
    bool HoldsFile(const std::string& path) const;

    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

protected:
    // Save: to the document's path, or as Save As when it has none or cannot be written there.
    BOOL DoFileSave();
    // Save As: asks for a path when lpszPathName is null.
    BOOL DoSave(const char* lpszPathName);
    void OnFileSave() { DoFileSave(); }
    void OnFileSaveAs() { DoSave(nullptr); }

    CString m_strTitle;
    std::string m_strPathName;
    bool m_bModified = false;
    // The file as the document last read or saved it; none for a new document.
    std::optional<textfile::Identity> m_fileIdentity;

private:
    CView* m_pView = nullptr;
    friend class CView;
    friend class CSingleDocTemplate;
};
