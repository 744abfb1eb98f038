#pragma once
// Modal dialogs from dialog templates, centred over the main window.

#include "platform/Wnd.h"

class CDataExchange;

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;
    // Through the application's dialog service; IDOK or IDCANCEL.
    virtual int DoModal();
    UINT GetTemplateId() const { return m_nIDTemplate; }
    void EndDialog(int nResult);

    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

protected:
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange*) {}
    virtual void OnOK();
    virtual void OnCancel();

private:
    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    int m_nResult = IDCANCEL;
    friend class DialogRunner;
};
