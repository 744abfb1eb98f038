#pragma once
// The toolbar's native side on a QToolBar: buttons and separators at the Windows fixed sizes,
// laid end to end, over a client area where child windows (the count labels) keep their places.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <QImage>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

#include "platform/qt/bars/BarNative.h"

namespace platform::qt {

class FrameNative;

class ToolBarNative : public BarNative {
public:
    ToolBarNative(CWnd& owner, const CREATESTRUCT& cs, QWidget* parent, FrameNative* frame);
    ~ToolBarNative() override;
    QWidget* Widget() const override;
    QWidget* ChildParent() const override;
    void SetDockable(UINT alignments) override;
    void Dock(UINT alignment) override;
    bool IsFloating() const override;

    native::Window& Seam() override;

    // Buttons and separators laid end to end from the left of the client area
    // (native::ToolBarWindow::Load).
    bool Load(std::span<const std::uint8_t> bitmap, int imageWidth, int imageHeight,
              std::span<const native::ToolButton> buttons, bool flat, bool showTips,
              bool showPrompts);
    native::Rect ItemRect(int index) const;
    void SetButtonState(int index, const native::CommandState& state);
    QToolButton* Button(UINT nID) const;

    static constexpr int kButtonExtra = 7; // a button is its image plus 7 pixels each way
    static constexpr int kSeparatorWidth = 6;

private:
    struct Item {
        UINT id = 0;
        QToolButton* button = nullptr;
        QWidget* separator = nullptr;
    };
    void Layout(Qt::Orientation orientation);

    FrameNative* m_frame;
    QPointer<QToolBar> m_bar;
    QWidget* m_client = nullptr;
    std::vector<Item> m_items;
    QSize m_buttonSize;
    std::unique_ptr<native::ToolBarWindow> m_seam;
};

std::unique_ptr<NativeWindow> CreateToolBarWindow(CWnd& owner, const CREATESTRUCT& cs,
                                                  QWidget* parent);

} // namespace platform::qt
