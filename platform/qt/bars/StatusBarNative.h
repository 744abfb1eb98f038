#pragma once
// The status bar's native side on a QStatusBar: the message pane and the indicator panes.

#include <memory>
#include <span>
#include <vector>

#include <QLabel>
#include <QPointer>
#include <QStatusBar>

#include "platform/qt/bars/BarNative.h"
#include "platform/qt/input/LockKeys.h"

namespace platform::qt {

class FrameNative;

class StatusBarNative : public BarNative {
public:
    StatusBarNative(CWnd& owner, QWidget* parent, FrameNative* frame);
    ~StatusBarNative() override;
    QWidget* Widget() const override { return m_bar; }
    bool SetIndicators(std::span<const UINT> ids);
    // The lock keys' panes, and the application's panes as their update handlers say.
    void UpdateIndicators(const LockKeys& locks);
    // A message over the idle text; empty: the idle text again.
    void ShowMessage(const QString& text);
    // What pane nIndex shows: for the message pane the prompt, else the idle text.
    QString PaneText(int nIndex) const;
    QWidget* PaneWidget(int nIndex) const;
    int PaneCount() const { return static_cast<int>(m_panes.size()); }

private:
    struct Pane {
        UINT id = 0;
        QLabel* label = nullptr;
        QString text;     // a lock key's, shown while it is on
        bool own = false; // the application's: its update handler gives the text
    };
    QString OwnPaneText(const Pane& pane) const;
    FrameNative* m_frame;
    QPointer<QStatusBar> m_bar;
    std::vector<Pane> m_panes;
};

std::unique_ptr<NativeWindow> CreateStatusBarWindow(CWnd& owner, const CREATESTRUCT& cs,
                                                    QWidget* parent);

} // namespace platform::qt
