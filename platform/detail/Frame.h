#pragma once
// The native sides of the frame window and its bars, for the layer and its test support.

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <QAction>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "platform/Resource.h"
#include "platform/detail/DialogUnits.h"
#include "platform/detail/NativeWindow.h"
#include "platform/detail/Services.h"

namespace platform::detail {

class FrameWidget;
class ToolBarNative;
class StatusBarNative;

// The frame on a QMainWindow: menu bar, accelerators, bars, the view as central widget.
class FrameNative : public NativeWindow {
public:
    FrameNative(CWnd& owner, QWidget* parent);
    ~FrameNative() override;
    QWidget* Widget() const override;
    QMainWindow* Window() const;
    void SetText(std::string_view bytes) override;
    CString Text() const override { return m_title; }

    // Menu items carry their key texts after the tab for show only; no Qt shortcut is set.
    void BuildMenu(const res::Menu& menu);
    void SetAccelerators(std::span<const res::Accel> accelerators) { m_accels = accelerators; }
    std::optional<UINT> FindAccelerator(UINT vk, Qt::KeyboardModifiers modifiers) const;
    void SetClient(QWidget* client);

    QAction* MenuAction(UINT nID) const;
    QMenu* MenuOf(UINT nID) const;
    // Runs the update handlers of the menu's items: enabled, checked.
    void UpdateMenu(QMenu& menu);
    // Toolbar buttons and status-bar indicators, when the loop runs out of work.
    void IdleUpdate(const LockKeys& locks);

    void AddToolBar(ToolBarNative* bar) { m_toolBars.push_back(bar); }
    void RemoveToolBar(ToolBarNative* bar);
    void SetStatusBar(StatusBarNative* bar) { m_statusBar = bar; }
    const std::vector<ToolBarNative*>& ToolBars() const { return m_toolBars; }
    StatusBarNative* StatusBar() const { return m_statusBar; }

private:
    void AddMenuItems(QMenu& menu, std::span<const res::MenuItem> items);

    QPointer<FrameWidget> m_window;
    CString m_title;
    std::span<const res::Accel> m_accels;
    std::vector<ToolBarNative*> m_toolBars;
    StatusBarNative* m_statusBar = nullptr;
    std::vector<QMenu*> m_menus;
};

// A control bar docks in a frame: at an edge its alignment allows, or floating.
class BarNative : public NativeWindow {
public:
    using NativeWindow::NativeWindow;
    void ApplyCreateGeometry(const CREATESTRUCT&) override {} // the frame lays bars out
    // CBRS_ALIGN_* bits: the edges the bar may dock at (0: not dockable).
    virtual void SetDockable(UINT alignments) { (void)alignments; }
    // Docks at the edge named by one CBRS_ALIGN_* bit.
    virtual void Dock(UINT alignment) { (void)alignment; }
    virtual bool IsFloating() const { return false; }
};

class ToolBarNative : public BarNative {
public:
    ToolBarNative(CWnd& owner, const CREATESTRUCT& cs, QWidget* parent, FrameNative* frame);
    ~ToolBarNative() override;
    QWidget* Widget() const override;
    QWidget* ChildParent() const override;
    void SetDockable(UINT alignments) override;
    void Dock(UINT alignment) override;
    bool IsFloating() const override;

    void SetFlat(bool flat) { m_flat = flat; }
    // Buttons and separators laid end to end from the left of the client area.
    bool Load(const res::Toolbar& toolbar, const QImage& images);
    int Count() const { return static_cast<int>(m_items.size()); }
    UINT ItemId(int index) const;
    CRect ItemRect(int index) const;
    QToolButton* Button(UINT nID) const;
    void UpdateButtons(CWnd& target);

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
    bool m_flat = false;
};

class StatusBarNative : public BarNative {
public:
    StatusBarNative(CWnd& owner, QWidget* parent, FrameNative* frame);
    ~StatusBarNative() override;
    QWidget* Widget() const override { return m_bar; }
    bool SetIndicators(std::span<const UINT> ids);
    void UpdateIndicators(const LockKeys& locks);
    // What pane nIndex shows: for the message pane the prompt, else the idle text.
    QString PaneText(int nIndex) const;
    int PaneCount() const { return static_cast<int>(m_panes.size()); }

private:
    struct Pane {
        UINT id = 0;
        QLabel* label = nullptr;
        QString text;
    };
    FrameNative* m_frame;
    QPointer<QStatusBar> m_bar;
    std::vector<Pane> m_panes;
};

class DialogBarNative : public BarNative {
public:
    DialogBarNative(CWnd& owner, QWidget* parent, FrameNative* frame);
    ~DialogBarNative() override;
    QWidget* Widget() const override { return m_bar; }
    void SetShown(bool shown) override;
    bool IsShown() const override;
    void SetDockable(UINT alignments) override;
    void Dock(UINT alignment) override;
    bool IsFloating() const override;
    QDockWidget* DockWidget() const { return m_dock; }

    // The controls in template order, then the list items; false when any step fails.
    bool CreateControls(const res::DialogTemplate& dialog, const res::DialogInitData* init,
                        CSize& sizeInPixels);

private:
    FrameNative* m_frame;
    QPointer<QDockWidget> m_dock;
    QPointer<QWidget> m_bar;
    std::vector<std::unique_ptr<CWnd>> m_controls;
};

// The frame native of a window, or null.
FrameNative* FrameNativeOf(CWnd* wnd);

// Builds a modal dialog from a template around a CDialog, the controls as its children.
bool CreateTemplateControls(CWnd& parent, const res::DialogTemplate& dialog,
                            const DialogBaseUnits& base,
                            std::vector<std::unique_ptr<CWnd>>& controls);
// Runs a dialog template's initialisation data on the created controls.
bool RunDialogInit(CWnd& parent, const res::DialogInitData& init);

} // namespace platform::detail
