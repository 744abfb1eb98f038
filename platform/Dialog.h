#pragma once
// Modal dialogs from dialog templates, centred over the main window.

#include <memory>
#include <vector>

#include "platform/Wnd.h"

class CDialog : public CWnd {
public:
    // The dialog is modal over the main window, whatever parent it is given.
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;
    // Through the application's dialog service; IDOK or IDCANCEL.
    virtual int DoModal();
    // What the desktop's dialog service does for DoModal: the window and its controls from the
    // template, run modally; -1 when the template cannot be built.
    int RunModal();
    UINT GetTemplateId() const { return m_nIDTemplate; }
    void EndDialog(int nResult);

    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

private:
    UINT m_nIDTemplate;
    int m_nResult = IDCANCEL;
    bool m_ended = false;
    // The template's controls, while the window exists.
    std::vector<std::unique_ptr<CWnd>> m_controls;
};
