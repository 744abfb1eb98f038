#pragma once
// The limit panel: the limit box, the mode box and the message line.

#include "platform/DialogBar.h"

class CPanel : public CDialogBar {
public:
    CPanel();

    // The message line's text colour; the frame sets it before each new message.
    COLORREF m_crText;

    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

protected:
    void OnLimitChanged();
    void OnOK();
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

private:
    CBrush m_brWhite;
};
