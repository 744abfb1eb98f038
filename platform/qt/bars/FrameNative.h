#pragma once
// The frame window's native side on a QMainWindow: menu bar, accelerators, the bars it lays out
// and the view as its central widget.

#include <memory>
#include <span>
#include <vector>

#include <QAction>
#include <QMainWindow>
#include <QMenu>

#include "platform/native/Bars.h"
#include "platform/qt/window/NativeWindow.h"

namespace platform::qt {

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
    // A title whose shown form holds more than its code page 932 bytes can (a file's name).
    void SetTitle(CString bytes, const QString& shown);

    native::Window& Seam() override;

    // Menu items carry their key texts after the tab for show only; no Qt shortcut is set.
    void BuildMenu(std::span<const native::MenuItem> bar);
    void SetClient(QWidget* client);

    QAction* MenuAction(UINT nID) const;
    // Runs the update handlers of the menu's items: enabled, checked; the recent files.
    void UpdateMenu(QMenu& menu);
    void UpdateAllMenus();

    void AddToolBar(ToolBarNative* bar) { m_toolBars.push_back(bar); }
    void RemoveToolBar(ToolBarNative* bar);
    void SetStatusBar(StatusBarNative* bar) { m_statusBar = bar; }
    const std::vector<ToolBarNative*>& ToolBars() const { return m_toolBars; }
    StatusBarNative* StatusBar() const { return m_statusBar; }

private:
    void AddMenuItems(QMenu& menu, std::span<const native::MenuItem> items);
    // An item that runs command id, before the given action (null: at the end).
    QAction* AddCommandItem(QMenu& menu, UINT id, const QString& text, const QString& prompt,
                            QAction* before);

    QPointer<FrameWidget> m_window;
    CString m_title;
    std::vector<ToolBarNative*> m_toolBars;
    StatusBarNative* m_statusBar = nullptr;
    std::vector<QMenu*> m_menus;
    QString m_recentFilePlaceholder; // the item's text while no file is in the list
    UINT m_recentFilesFirst = 0;     // the id of the item that shows the first recent file
    std::unique_ptr<native::FrameWindow> m_seam;
};

// The frame native of a window, or null.
FrameNative* FrameNativeOf(CWnd* wnd);

std::unique_ptr<NativeWindow> CreateFrameWindow(CWnd& owner, const CREATESTRUCT& cs,
                                                QWidget* parent);

} // namespace platform::qt
