#pragma once
// The toolbar that carries the two count labels and draws them in blue (a light blue where the
// desktop's button face is dark).

#include "platform/ToolBar.h"

class CMyToolbar : public CToolBar {
public:
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

protected:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
};
