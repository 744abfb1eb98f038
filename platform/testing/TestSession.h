#pragma once
// Running the one application object in a test: offscreen desktop, real key events, a scripted
// dialog service, and a view of what a person would see. Qt-free so tests read like the program.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/WinApp.h"
#include "platform/Wnd.h"
#include "platform/testing/ScriptedDialogs.h"

// Modifier bits for key events.
inline constexpr unsigned kShift = 1;
inline constexpr unsigned kCtrl = 2;
inline constexpr unsigned kAlt = 4;

class TestSession {
public:
    // Makes sure one offscreen QApplication exists; configHome empty: a fresh temporary
    // XDG_CONFIG_HOME for this session (kept on disk until the session ends). XDG_STATE_HOME is
    // its folder "state", XDG_RUNTIME_DIR its folder "runtime".
    explicit TestSession(const res::ResourceSet& resources, std::filesystem::path configHome = {});
    ~TestSession(); // closes the application if it still runs

    const std::filesystem::path& ConfigHome() const { return m_configHome; }
    std::filesystem::path StateHome() const { return m_configHome / "state"; }
    std::filesystem::path RuntimeHome() const { return m_configHome / "runtime"; }
    ScriptedDialogs& Dialogs() { return m_dialogs; }

    // InitInstance of the one CWinApp, with args after the program name, then what the program
    // does once it has started (the note of recovery files).
    BOOL Start(std::vector<std::string> args = {});
    // Processes events until no posted event is left.
    void Pump();
    // WM_CLOSE to the main window, Pump, ExitInstance; the CWinApp can start again afterwards.
    void Close();
    // The desktop session ends; interaction: whether the session manager lets the program ask.
    // FALSE when the program asks to cancel the ending.
    BOOL EndDesktopSession(bool interaction);
    // The session manager's last word (the Quit event a desktop sends).
    void SendQuit();
    // Forces AfxOleInit to fail at the next Start.
    void FailDesktopServices(bool fail);
    // Where the next Start finds the print module; the build's by default.
    void UsePrintModule(std::filesystem::path module) { m_printModule = std::move(module); }

    // Real key events to the focus widget (or to the given window's widget). An auto-repeated
    // release is one of those X11 sends before each repeat of a held key.
    void KeyPress(UINT vk, unsigned modifiers = 0, CWnd* target = nullptr, bool autoRepeat = false);
    void KeyRelease(UINT vk, unsigned modifiers = 0, CWnd* target = nullptr,
                    bool autoRepeat = false);
    void KeyClick(UINT vk, unsigned modifiers = 0, CWnd* target = nullptr);
    // Each character (UTF-8) pressed and released.
    void TypeText(std::string_view utf8, CWnd* target = nullptr);
    // An input method's commit of the text to the focus widget.
    void CommitInputMethodText(std::string_view utf8, CWnd* target = nullptr);
    void SetFocus(CWnd& wnd);

    // A click on the toolbar button of the command; FALSE when it is disabled or missing.
    BOOL ClickToolbarButton(UINT nID);
    // Files (paths in the system's bytes) dragged from a file manager and dropped on the
    // window, over the given window's middle (the text area by default); other URLs beside them.
    void DropFiles(const std::vector<std::string>& paths, CWnd* over = nullptr,
                   const std::vector<std::string>& otherUrls = {});
    // A text, not a file, dragged and dropped over the given window; true when it was taken.
    bool DropText(std::string_view utf8, CWnd& over);
    // Drags a control bar by its background (a point no control covers) by dx, dy pixels.
    void DragBarBackground(CWnd& bar, int dx, int dy);
    // Chooses item nIndex of a combo box as a user would (CBN_SELCHANGE follows).
    void ChooseComboItem(CWnd& combo, int nIndex);
    // Types into the editable field of a combo box, replacing what was there.
    void TypeIntoCombo(CWnd& combo, std::string_view utf8);
    // Triggers a menu item as a user would (only if enabled); FALSE when disabled or missing.
    BOOL ChooseMenuItem(UINT nID);
    // The pointer rests on the command's toolbar button (0: leaves it), or its menu item is
    // highlighted: what the status bar shows then.
    void HoverToolbarButton(UINT nID);
    // The pointer rests on status-bar pane nPane (-1: leaves it).
    void HoverStatusBarPane(int nPane);
    void HighlightMenuItem(UINT nID);

    void SetClipboardText(std::string_view utf8);
    std::string ClipboardText() const;

    // What an assistive client (a screen reader, an on-screen keyboard, dictation) does through
    // the window's accessible editable text; offsets count characters of its text as the
    // client is told it. FALSE when the window offers no editable text.
    BOOL AccessibleInsert(CWnd& wnd, int offset, std::string_view utf8);
    BOOL AccessibleDelete(CWnd& wnd, int start, int end);
    BOOL AccessibleReplace(CWnd& wnd, int start, int end, std::string_view utf8);

    // What a person sees.
    std::string WindowText(const CWnd& wnd) const; // UTF-8
    // What a screen reader is told of the window: its accessible name, else its value (UTF-8).
    std::string AccessibleText(const CWnd& wnd) const;
    // The accessible name of a toolbar button (UTF-8).
    std::string ToolbarButtonAccessibleName(UINT nID) const;
    std::string StatusBarText(int nPane = 0) const;          // UTF-8, pane 0: the message pane
    std::optional<std::string> MenuItemText(UINT nID) const; // UTF-8, as shown
    bool MenuItemEnabled(UINT nID) const;
    bool MenuItemChecked(UINT nID) const;
    bool ToolbarButtonEnabled(UINT nID) const;
    std::string ToolbarButtonTooltip(UINT nID) const;  // UTF-8; empty for none
    std::string StatusBarPaneTooltip(int nPane) const; // UTF-8; empty for none
    // The colours a static control paints its text and background with.
    COLORREF StaticTextColour(const CWnd& wnd) const;
    COLORREF StaticBackgroundColour(const CWnd& wnd) const;
    // The pixels a static control shows inside its frame, row by row.
    std::vector<COLORREF> StaticPixels(const CWnd& wnd) const;
    // The desktop's colours as a theme sets them before the program starts: windows and buttons
    // in face, their texts in text; the usual ones come back when the session ends.
    void SetDesktopColours(COLORREF face, COLORREF text);
    CRect WindowRect(const CWnd& wnd) const; // screen coordinates
    bool IsVisible(const CWnd& wnd) const;

private:
    // Destroys what is left of the main window and ends the application's run.
    void Finish();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::filesystem::path m_configHome;
    std::filesystem::path m_printModule;
    ScriptedDialogs m_dialogs;
};
