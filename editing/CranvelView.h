#pragma once
// The counting edit view: the text, its count at every input, and the stop-mode gate.

#include "platform/EditView.h"

class CranvelView : public CEditView {
public:
    CranvelView() = default;
    ~CranvelView() override = default;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnInitialUpdate() override;
    // Copy All: the whole text selected and copied; it stays selected.
    void SelectAllAndCopy();

    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

protected:
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);

private:
    // Counts the text, keeps the count in the application state and shows it on the labels.
    std::int32_t TakeCount();
};
