#pragma once
// The status bar's native side on a QStatusBar: the message pane and the indicator panes.

#include <memory>
#include <span>
#include <vector>

#include <QLabel>
#include <QPointer>
#include <QStatusBar>

#include "platform/qt/bars/BarNative.h"

namespace platform::qt {

class FrameNative;

class StatusBarNative : public BarNative {
public:
    StatusBarNative(CWnd& owner, QWidget* parent, FrameNative* frame);
    ~StatusBarNative() override;
    QWidget* Widget() const override { return m_bar; }
    native::Window& Seam() override;
    // native::StatusBarWindow's.
    void SetPanes(std::span<const native::StatusPane> panes);
    void SetPaneText(int index, std::string_view bytes);
    void ShowMessage(std::string_view bytes, std::string_view path, int milliseconds);
    bool ShowsMessage() const;
    // What pane nIndex shows: for the message pane the prompt, else the idle text.
    QString PaneText(int nIndex) const;
    QWidget* PaneWidget(int nIndex) const;
    int PaneCount() const { return static_cast<int>(m_panes.size()); }

private:
    struct Pane {
        native::StatusPane::Kind kind = native::StatusPane::Kind::Message;
        QLabel* label = nullptr;
    };
    FrameNative* m_frame;
    QPointer<QStatusBar> m_bar;
    std::vector<Pane> m_panes;
    std::unique_ptr<native::StatusBarWindow> m_seam;
};

std::unique_ptr<NativeWindow> CreateStatusBarWindow(CWnd& owner, const CREATESTRUCT& cs,
                                                    QWidget* parent);

} // namespace platform::qt
