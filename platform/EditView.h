#pragma once
// The edit view: a view that is the edit control, with the text as code page 932 bytes.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/View.h"

class CArchive;

// A view that is the edit control: the text as code page 932 bytes, a limit in bytes, the edit
// commands Undo, Cut, Copy and Paste with their update handlers.
class CEditView : public CView {
public:
    CEditView();
    ~CEditView() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Bytes of the text up to its terminating zero: one pass over the buffer, nothing allocated.
    UINT GetBufferLength() const;
    // The whole text / replace the whole text, as code page 932 bytes (CR LF line breaks).
    CString GetText() const;
    void SetText(std::string_view bytes);
    // The plain-text file: loading makes the file's bytes the whole text (up to a zero byte),
    // a file longer than the text limit is refused with a message and no byte read; storing
    // writes the text's bytes and nothing else.
    void SerializeRaw(CArchive& ar);
    // Loading's reading: the file's bytes whole, refused as above when the file is too long;
    // nullopt after a failure, which the archive keeps.
    std::optional<std::string> ReadFromArchive(CArchive& ar);

    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

    static constexpr UINT nMaxSize = 0xFFFFF;

protected:
    // Printing: the whole text from its first byte, laid out once for the printer's page and
    // font, lines wrapped at the page width, tab stops every 8 average character widths.
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    int OnCreate(LPCREATESTRUCT lpcs); // text limit, tab stops
    void OnEditUndo();
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditClear();
    void OnUpdateNeedSel(CCmdUI* pCmdUI);
    void OnUpdateNeedClip(CCmdUI* pCmdUI);
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnEditChange(); // EN_CHANGE: the document's modified flag

private:
    struct PrintJob;
    std::unique_ptr<PrintJob> m_pPrintJob; // between OnBeginPrinting and OnEndPrinting
};
