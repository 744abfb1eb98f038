// The floor of the editor's start on Windows: a bare Win32 program with the controls of the
// editor's main window (its menus and accelerators, the comctl32 toolbar with its bitmap, the two
// count labels on it, the limit panel from an in-memory dialog template, the status bar with its
// panes, a Unicode EDIT), taken from the same resource tables, and nothing else.
//
//   floor_window.exe [--quit]
//
// Once the window is shown and every control has painted (the first time the queue is empty), it
// prints "start_to_window_ms N" on stdout: the time since the process was created. --quit then
// closes it, so that a script can time runs one after another.

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "bench/windows/FloorLayout.h"

namespace {

// Bound during static initialization, so the tables are read and decoded before wWinMain runs, and
// that work is part of the time printed.
const bare::MainWindow& kWindow = bare::EditorMainWindow();

// The cast relies on wchar_t having 16 bits, as on Windows. The pointer leads into s, which must
// outlive its use.
const wchar_t* W(const std::u16string& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}

// Returns the menu it was given, so that a popup is created, filled by the recursive call and
// attached in one expression. Popups are tested first because their id parameter carries the
// submenu's handle instead of a command.
HMENU BuildMenu(const std::vector<bare::MenuEntry>& entries, HMENU menu) {
    for (const bare::MenuEntry& e : entries) {
        if (e.flags & MF_POPUP)
            AppendMenuW(menu, MF_POPUP | MF_STRING,
                        reinterpret_cast<UINT_PTR>(BuildMenu(e.items, CreatePopupMenu())),
                        W(e.text));
        else if (e.flags & MF_SEPARATOR)
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuW(menu, MF_STRING | (e.flags & MF_GRAYED), e.id, W(e.text));
    }
    return menu;
}

// Bit 0x80 marks the last entry of an accelerator resource and is no flag of ACCEL, so it is
// cleared: 0x89 becomes 0x09, Ctrl with a virtual key.
HACCEL BuildAccelerators() {
    std::vector<ACCEL> table;
    for (const bare::Accelerator& a : kWindow.accelerators)
        table.push_back({static_cast<BYTE>(a.virt & ~0x80), a.key, a.cmd});
    return CreateAcceleratorTableW(table.data(), static_cast<int>(table.size()));
}

// file must hold a whole BMP: the file header, the info header with its colours, and the pixels at
// bfOffBits. CBM_INIT fills the new bitmap from those pixels. width receives the width of the
// whole strip, from which the caller works out the number of images.
HBITMAP BitmapFromFile(HDC dc, std::span<const std::uint8_t> file, int& width) {
    BITMAPFILEHEADER head;
    std::memcpy(&head, file.data(), sizeof head);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(file.data() + sizeof head);
    width = info->bmiHeader.biWidth;
    return CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, file.data() + head.bfOffBits, info,
                          DIB_RGB_COLORS);
}

HWND CreateToolBar(HWND frame) {
    HWND bar =
        CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                        WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_TOP, 0, 0, 0,
                        0, frame, reinterpret_cast<HMENU>(kWindow.toolbarId), nullptr, nullptr);
    // The structure size has to be known before buttons are added, and the image size before the
    // bitmap is.
    SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(bar, TB_SETBITMAPSIZE, 0, MAKELONG(kWindow.imageWidth, kWindow.imageHeight));
    HDC dc = GetDC(bar);
    int width = 0;
    HBITMAP bitmap = BitmapFromFile(dc, kWindow.bitmap, width);
    ReleaseDC(bar, dc);
    // With a null instance, the second field is taken as a bitmap handle and not as a resource id.
    TBADDBITMAP images{nullptr, reinterpret_cast<UINT_PTR>(bitmap)};
    // The count is the strip's width over one image's: 160 pixels of 16-pixel images make 10.
    SendMessageW(bar, TB_ADDBITMAP, width / kWindow.imageWidth, reinterpret_cast<LPARAM>(&images));

    std::vector<TBBUTTON> buttons;
    // Images are numbered over the real buttons alone: the ids 5, 0, 7 give image 0, a separator,
    // image 1.
    int image = 0;
    for (std::uint16_t id : kWindow.buttons) {
        TBBUTTON b{};
        b.idCommand = id;
        if (id == 0) {
            b.fsStyle = TBSTYLE_SEP;
        } else {
            b.iBitmap = image++;
            // The buttons under the count labels have no tooltip and do nothing.
            b.fsState = kWindow.tooltips[buttons.size()].empty() ? 0 : TBSTATE_ENABLED;
            b.fsStyle = TBSTYLE_BUTTON;
        }
        // Pushed last, because until then buttons.size() is this button's own index into the
        // tooltips.
        buttons.push_back(b);
    }
    SendMessageW(bar, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    SendMessageW(bar, TB_AUTOSIZE, 0, 0);

    // The labels are children of the toolbar, so LayOut does not place them. The first covers x
    // 400 to 500 and the second starts at 502, which leaves 2 pixels between them.
    CreateWindowExW(0, L"STATIC", W(kWindow.halfLabel),
                    WS_CHILD | WS_VISIBLE | SS_SUNKEN | SS_CENTERIMAGE, 400, 3, 100, 31, bar,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kWindow.halfId)), nullptr,
                    nullptr);
    CreateWindowExW(0, L"STATIC", W(kWindow.fullLabel),
                    WS_CHILD | WS_VISIBLE | SS_SUNKEN | SS_CENTERIMAGE, 502, 3, 100, 31, bar,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kWindow.fullId)), nullptr,
                    nullptr);
    return bar;
}

HWND CreateStatusBar(HWND frame) {
    HWND bar = CreateWindowExW(0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP,
                               0, 0, 0, 0, frame, reinterpret_cast<HMENU>(kWindow.statusBarId),
                               nullptr, nullptr);
    return bar;
}

// The panes after the message pane keep the width of their text; the message pane takes the rest.
void LayOutPanes(HWND bar, int width) {
    // Texts are measured in the bar's own font; the previous font is selected back before the
    // context is released.
    HDC dc = GetDC(bar);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(bar, WM_GETFONT, 0, 0)));
    // SB_SETPARTS takes the right edge of each pane, so the edges are worked out from the right.
    // With a width of 600 and a scroll bar of 17, the last pane ends at 583; if its text is 30
    // wide, the pane before it ends at 583 - 38 = 545. An empty text counts as 40, which makes its
    // pane 48 wide.
    std::vector<int> rights(kWindow.indicators.size() + 1);
    int right = width - GetSystemMetrics(SM_CXVSCROLL);
    for (std::size_t i = kWindow.indicators.size(); i > 0; --i) {
        rights[i] = right;
        const std::u16string& text = kWindow.indicators[i - 1];
        SIZE extent{};
        GetTextExtentPoint32W(dc, W(text), static_cast<int>(text.size()), &extent);
        right -= (extent.cx > 0 ? extent.cx : 40) + 8;
    }
    rights[0] = right;
    SelectObject(dc, old);
    ReleaseDC(bar, dc);
    SendMessageW(bar, SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
    SendMessageW(bar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(W(kWindow.idleMessage)));
    // Pane 0 is the message, so indicator i belongs in pane i + 1.
    for (std::size_t i = 0; i < kWindow.indicators.size(); ++i)
        SendMessageW(bar, SB_SETTEXTW, i + 1, reinterpret_cast<LPARAM>(W(kWindow.indicators[i])));
}

// An in-memory dialog template of the panel, as the resource compiler would lay it out.
class Template {
public:
    void Word(std::uint16_t w) { words_.push_back(w); }
    // Low word first, as a DWORD lies in memory: 0x50010000 goes in as 0x0000, 0x5001.
    void Dword(std::uint32_t d) {
        Word(static_cast<std::uint16_t>(d & 0xFFFF));
        Word(static_cast<std::uint16_t>(d >> 16));
    }
    // The closing zero is written for an empty text too, which then takes exactly one word.
    void Text(const std::u16string& s) {
        words_.insert(words_.end(), s.begin(), s.end());
        Word(0);
    }
    // An odd number of words ends between two DWORD boundaries: 13 words end at byte 26, and one
    // zero word brings the next entry to byte 28.
    void AlignDword() {
        if (words_.size() % 2)
            Word(0);
    }
    // Points into words_, so it holds only until the next append and while the Template lives.
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    std::vector<std::uint16_t> words_;
};

// The order of the calls is the binary format: the header first, then one record per control. A
// field added, dropped or moved shifts everything the dialog manager reads after it.
Template PanelTemplate() {
    const bare::Panel& p = kWindow.panel;
    Template t;
    t.Dword(p.style);
    t.Dword(0);
    // Must equal the number of records the loop below appends.
    t.Word(static_cast<std::uint16_t>(p.controls.size()));
    for (std::int16_t v : {std::int16_t{0}, std::int16_t{0}, p.cx, p.cy})
        t.Word(static_cast<std::uint16_t>(v));
    t.Word(0); // no menu
    t.Word(0); // the dialog class
    t.Word(0); // no caption
    // The point size and the font name belong to the header only when the style has DS_SETFONT, so
    // the panel's style must carry it.
    t.Word(p.pointSize);
    t.Text(p.font);
    for (const bare::Control& c : p.controls) {
        // Each record has to start on a DWORD boundary, and the texts before it may end on an odd
        // word.
        t.AlignDword();
        t.Dword(c.style);
        t.Dword(c.exStyle);
        for (std::int16_t v : {c.x, c.y, c.cx, c.cy, c.id})
            t.Word(static_cast<std::uint16_t>(v));
        t.Text(c.windowClass);
        t.Text(c.text);
        t.Word(0); // no creation data
    }
    return t;
}

INT_PTR CALLBACK PanelProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    // For this message a dialog procedure returns the brush itself, not TRUE. A stock brush needs
    // no deleting. FALSE leaves the other controls in their default colours.
    case WM_CTLCOLORSTATIC:
        // The message line's colour on white, as the editor gives it.
        if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == kWindow.panel.messageId) {
            SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 255));
            SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
            return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
        }
        return FALSE;
    }
    return FALSE;
}

HWND CreatePanel(HWND frame) {
    const Template t = PanelTemplate();
    HWND panel = CreateDialogIndirectParamW(nullptr, t.Get(), frame, PanelProc, 0);
    // The entries go in before the selection, as CB_SETCURSEL can choose only among those already
    // in the list.
    for (const bare::ListEntry& e : kWindow.panel.lists)
        SendDlgItemMessageW(panel, e.controlId, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(W(e.text)));
    SetDlgItemTextW(panel, kWindow.panel.limitId, W(kWindow.limitText));
    SendDlgItemMessageW(panel, kWindow.panel.modeId, CB_SETCURSEL, kWindow.modeIndex, 0);
    ShowWindow(panel, SW_SHOW);
    return panel;
}

struct Frame {
    HWND toolBar = nullptr;
    HWND statusBar = nullptr;
    HWND panel = nullptr;
    HWND edit = nullptr;
};
// Filled during WM_CREATE, then read by the layout, the focus handling and the message loop. One
// set is enough for the program's single frame.
Frame frame;

// The two bars size themselves first, and the rest is placed from their heights: the panel sits on
// the status bar and the edit takes what is left. In a client area 300 high, with a toolbar of 40,
// a status bar of 20 and a panel of 50, the panel starts at 230 and the edit runs from 40 for 190.
void LayOut(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    SendMessageW(frame.toolBar, TB_AUTOSIZE, 0, 0);
    // The status bar works out its place from its parent on WM_SIZE, so zeros will do as
    // parameters.
    SendMessageW(frame.statusBar, WM_SIZE, 0, 0);
    LayOutPanes(frame.statusBar, client.right);
    RECT bar, status, panel;
    // These are screen coordinates, so only differences between them are used below.
    GetWindowRect(frame.toolBar, &bar);
    GetWindowRect(frame.statusBar, &status);
    GetWindowRect(frame.panel, &panel);
    const int top = bar.bottom - bar.top;
    const int statusHeight = status.bottom - status.top;
    const int panelHeight = panel.bottom - panel.top;
    const int panelTop = client.bottom - statusHeight - panelHeight;
    MoveWindow(frame.panel, 0, panelTop, client.right, panelHeight, TRUE);
    MoveWindow(frame.edit, 0, top, client.right, panelTop - top, TRUE);
}

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Arrives before the first WM_SIZE, so LayOut finds the four handles set. The edit starts with
    // no size and gets it there.
    case WM_CREATE:
        frame.toolBar = CreateToolBar(window);
        frame.statusBar = CreateStatusBar(window);
        frame.panel = CreatePanel(window);
        frame.edit = CreateWindowExW(
            WS_EX_CLIENTEDGE, L"EDIT", L"",
            WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL, 0, 0,
            0, 0, window, reinterpret_cast<HMENU>(kWindow.editId), nullptr, nullptr);
        // Zero raises the limit from the control's default to its maximum.
        SendMessageW(frame.edit, EM_SETLIMITTEXT, 0, 0);
        return 0;
    case WM_SIZE:
        LayOut(window);
        return 0;
    // The frame takes no typing itself; focus given to it, as on activation, moves on to the edit.
    case WM_SETFOCUS:
        SetFocus(frame.edit);
        return 0;
    // Other notifications arrive here too, so the code is checked before the tooltip fields are
    // touched. The text is handed over by pointer, which stays valid because kWindow lasts as long
    // as the program.
    case WM_NOTIFY: {
        auto* tip = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        if (tip->hdr.code == TTN_GETDISPINFOW) {
            for (std::size_t i = 0; i < kWindow.buttons.size(); ++i)
                if (kWindow.buttons[i] == tip->hdr.idFrom)
                    tip->lpszText = const_cast<wchar_t*>(W(kWindow.tooltips[i]));
        }
        return 0;
    }
    // Menu choices, accelerators and toolbar buttons all come here with their id in the low word;
    // only the exit command has an effect.
    case WM_COMMAND:
        if (LOWORD(wParam) == kWindow.exitCommand)
            DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Both times are in units of 100 ns from the same origin. The halves are joined to 64 bits before
// subtracting, so that a borrow crosses them correctly. 10,000 units make a millisecond: a
// difference of 2,500,000 gives 250.0.
double MillisecondsSinceProcessStart() {
    FILETIME created, exited, kernel, user, now;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimePreciseAsFileTime(&now);
    auto ticks = [](FILETIME t) {
        return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(ticks(now) - ticks(created)) / 1e4;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int show) {
    const bool quit = std::wstring(commandLine).find(L"--quit") != std::wstring::npos;
    // The toolbar and status bar classes must be registered before WM_CREATE makes windows of
    // them.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = FrameProc;
    cls.hInstance = instance;
    cls.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // the arrow
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    cls.lpszClassName = L"ranvel_floor";
    RegisterClassExW(&cls);

    // The window takes over the menu and destroys it with itself; the accelerator table stays with
    // the program and is freed at the end.
    HMENU menu = BuildMenu(kWindow.menu, CreateMenu());
    HACCEL accelerators = BuildAccelerators();
    constexpr int kWidth = 675;
    constexpr int kHeight = 370;
    // Placed against the right edge of the screen: x is 1245 on one 1920 wide. The controls are
    // created inside this call, through WM_CREATE.
    HWND window = CreateWindowExW(0, cls.lpszClassName, W(kWindow.title), WS_OVERLAPPEDWINDOW,
                                  GetSystemMetrics(SM_CXSCREEN) - kWidth, 0, kWidth, kHeight,
                                  nullptr, menu, instance, nullptr);
    if (!window)
        return 1;
    // A hidden window would not paint, and the time would leave the painting out, so SW_HIDE is
    // replaced.
    ShowWindow(window, show == SW_HIDE ? SW_SHOWNORMAL : show);
    UpdateWindow(window);
    SetFocus(frame.edit);

    bool shown = false;
    MSG msg;
    for (;;) {
        // The peek leaves any message in the queue for GetMessageW. Pending paints count as
        // messages, so an empty queue means they are done. It has to come before GetMessageW,
        // which would block on that empty queue.
        if (!shown && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            shown = true;
            std::printf("start_to_window_ms %.1f\n", MillisecondsSinceProcessStart());
            // Output to a pipe is buffered; the flush lets a script read the figure while the
            // window is still open.
            std::fflush(stdout);
            if (quit)
                PostMessageW(window, WM_CLOSE, 0, 0);
        }
        // Zero is WM_QUIT and -1 an error; both end the loop.
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0)
            break;
        // Accelerators come first, then the panel's dialog keys such as Tab. A message that either
        // has handled must not be dispatched a second time.
        if (TranslateAcceleratorW(window, accelerators, &msg) ||
            IsDialogMessageW(frame.panel, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    DestroyAcceleratorTable(accelerators);
    // After WM_QUIT, wParam is the value given to PostQuitMessage, here 0.
    return static_cast<int>(msg.wParam);
}
