// Dialogs on Win32: a dialog template's font and its base units, the controls' tab order, a
// modal dialog's window with its own loop (IsDialogMessage gives its keys), and the system's
// own modal dialogs: MessageBox and the common file dialogs; the print dialogs, the progress box
// and the preview are printing's (print/PrintDialogs.h), handed their owner.

#include <windows.h>

#include <commdlg.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/native/Desktop.h"
#include "platform/native/Dialogs.h"
#include "platform/win32/NativeWindow.h"
#include "platform/win32/Utf16.h"
#include "platform/win32/print/PrintDialogs.h"

namespace win32 {

namespace platn = platform::native;

namespace {

// A modal dialog's window, run by RunModal in a message loop nested inside the caller's and left
// through End. The window answers for itself what the system's keyboard handling for dialogs asks
// of it, namely the default button and the commands that come from no control.
class DialogControl final : public Native<platn::DialogWindow> {
public:
    using Native::Native;
    ~DialogControl() override {
        if (m_font)
            DeleteObject(m_font);
    }

    // The size given is that of the client area, so the frame and caption are added from the
    // window's current styles. Position and stacking stay as they are, and RunModal does the
    // centring from the size it finds.
    void SetClientSize(int width, int height) override {
        RECT r{0, 0, width, height};
        AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongW(Handle(), GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongW(Handle(), GWL_EXSTYLE)));
        SetWindowPos(Handle(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Blocks until End stops the nested loop or WM_QUIT ends every loop. The owner is disabled
    // meanwhile, which is what makes the dialog modal.
    void RunModal() override {
        HWND over = GetWindow(Handle(), GW_OWNER);
        RECT area{};
        if (over)
            GetWindowRect(over, &area);
        else
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        RECT own{};
        GetWindowRect(Handle(), &own);
        // Centred over the owner, or over the work area without one: an owner at 100 and 800 wide
        // with a dialog 300 wide gives 100 + (800 - 300) / 2 = 350.
        const int x = area.left + (area.right - area.left - (own.right - own.left)) / 2;
        const int y = area.top + (area.bottom - area.top - (own.bottom - own.top)) / 2;
        SetWindowPos(Handle(), HWND_TOP, std::max(x, 0), std::max(y, 0), 0, 0, SWP_NOSIZE);
        // An owner that was already disabled, by an outer dialog for instance, must stay so
        // afterwards; only what is disabled here is enabled again.
        const bool overEnabled = over && IsWindowEnabled(over);
        if (overEnabled)
            EnableWindow(over, FALSE);
        ::ShowWindow(Handle(), SW_SHOW);
        if (HWND first = GetNextDlgTabItem(Handle(), nullptr, FALSE))
            SetFocus(first);
        m_running = true;
        // The handle is copied because the window may be destroyed while the loop runs; IsWindow
        // then tests the copy.
        HWND self = Handle();
        platn::RunLoop();
        // The owner is enabled before the dialog is hidden. With the owner still disabled, the
        // system would look elsewhere for a window to activate, and another program could come to
        // the front.
        if (overEnabled)
            EnableWindow(over, TRUE);
        if (IsWindow(self))
            ::ShowWindow(self, SW_HIDE);
        if (over)
            SetActiveWindow(over);
    }
    // QuitLoop stops the innermost loop, whichever that is. The flag lets one call through for
    // each RunModal, so a second End, or one before the loop starts, does not stop the loop of the
    // caller.
    void End() override {
        if (m_running) {
            m_running = false;
            platn::QuitLoop();
        }
    }

    LRESULT Proc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // A zero lParam means that no control sent the command. Notifications of controls carry
        // their window handle and go on to NativeBase.
        if (message == WM_COMMAND && !lParam) {
            // Enter and Esc through IsDialogMessage, the close box.
            Owner().Send(WM_COMMAND, wParam, 0);
            return 0;
        }
        if (message == DM_GETDEFID)
            return DefaultButton();
        return NativeBase::Proc(message, wParam, lParam);
    }

    void KeepFont(HFONT font) {
        if (m_font)
            DeleteObject(m_font);
        m_font = font;
    }

private:
    // The answer to DM_GETDEFID, by which Enter finds its button: the id in the low word and
    // DC_HASDEFID in the high word, or 0 if no direct child reports itself as the default push
    // button.
    LRESULT DefaultButton() const {
        for (HWND child = GetWindow(Handle(), GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT))
            if (::SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
                return MAKELRESULT(GetDlgCtrlID(child), DC_HASDEFID);
        return 0;
    }

    HFONT m_font = nullptr;
    bool m_running = false;
};

// A font made for a container lives as long as the process: containers are few.
std::vector<HFONT>& MadeFonts() {
    static std::vector<HFONT> fonts;
    return fonts;
}

class SystemDialogs final : public platn::Dialogs {
public:
    int Ask(std::string_view text, std::string_view caption, std::uint32_t type,
            std::string_view fileName, platn::Window* over) override {
        std::wstring body = WideOf(text);
        const std::wstring name = Wide(fileName).value_or(WideOf(fileName));
        // The search resumes behind the inserted name, so a name that itself contains %1 is not
        // expanded again and the loop ends.
        for (std::size_t at = body.find(L"%1"); at != std::wstring::npos;
             at = body.find(L"%1", at + name.size()))
            body.replace(at, 2, name);
        return MessageBoxW(Over(over), body.c_str(), WideOf(caption).c_str(),
                           static_cast<UINT>(type) | MB_SETFOREGROUND);
    }

    std::optional<std::string> ChooseFile(bool open, std::string_view title,
                                          std::string_view proposed, std::string_view filterName,
                                          platn::Window* over) override {
        // The filter is a pair of zero-terminated strings, the shown name and the pattern, closed
        // by one more zero, which c_str() supplies.
        std::wstring filter = WideOf(filterName);
        filter.push_back(L'\0');
        filter += L"*.*";
        filter.push_back(L'\0');
        const std::wstring caption = WideOf(title);
        // Long paths: the dialog writes at most this many units.
        std::wstring file(32768, L'\0');
        // At most size - 1 units are copied, so a zero always ends the proposed name. If it cannot
        // be converted, the field starts empty.
        if (const std::optional<std::wstring> start = Wide(proposed))
            std::copy_n(start->begin(), std::min(start->size(), file.size() - 1), file.begin());
        OPENFILENAMEW ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = Over(over);
        ofn.lpstrFilter = filter.c_str();
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file.data();
        ofn.nMaxFile = static_cast<DWORD>(file.size());
        ofn.lpstrTitle = caption.empty() ? nullptr : caption.c_str();
        ofn.Flags = OFN_EXPLORER | OFN_LONGNAMES | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
                    OFN_HIDEREADONLY |
                    (open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN);
        const BOOL chosen = open ? GetOpenFileNameW(&ofn) : GetSaveFileNameW(&ofn);
        // Zero stands for a cancelled dialog and for a failed one alike; the caller gets no name
        // in either case.
        if (!chosen)
            return std::nullopt;
        // The buffer keeps its full 32768 units after the call, so it is cut at the first zero
        // before conversion.
        file.resize(file.find(L'\0'));
        return Utf8(file);
    }

    // The system's print dialogs have their own texts.
    bool ChoosePrinter(platn::Printer& printer, bool setup, const platn::PrintSetupTexts&,
                       platn::Window* over) override {
        return win32::ChoosePrinter(printer, setup, Owner(over));
    }
    bool ShowProgress(std::string_view caption, std::string_view label, int done, int total,
                      platn::Window* over) override {
        return m_progress.Show(caption, label, done, total, Owner(over));
    }
    void CloseProgress() override { m_progress.Close(); }
    bool RunPreview(platn::PreviewModel& model, platn::PrintDevice& device,
                    const std::function<void(int)>& drawPage, platn::Window* over) override {
        return win32::RunPreview(model, device, drawPage, Owner(over));
    }

private:
    // Without a window of the layer, the thread's active window becomes the owner, which may be
    // null.
    static HWND Over(platn::Window* over) {
        NativeBase* base = over ? BaseOf(over) : nullptr;
        return base ? base->Handle() : GetActiveWindow();
    }
    static std::uintptr_t Owner(platn::Window* over) {
        return reinterpret_cast<std::uintptr_t>(Over(over));
    }

    // Kept between calls, so that CloseProgress closes the box that ShowProgress put up.
    ProgressBox m_progress;
};

} // namespace

std::unique_ptr<platn::Window>
MakeDialogWindow(platn::WindowOwner& owner, const platn::CreateParams& params, NativeBase* parent) {
    platn::CreateParams dialog = params;
    // A child window cannot have an owner, and RunModal finds the window to disable through
    // GW_OWNER, so the template's child style gives way to a popup.
    dialog.style = (dialog.style & ~WS_CHILD) | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    dialog.exStyle |= WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    auto window = std::make_unique<DialogControl>(owner, dialog);
    if (!window->Create(nullptr, dialog, parent))
        return nullptr;
    return window;
}

} // namespace win32

namespace platform::native {

BaseUnits UseDialogFont(Window& container, const std::optional<DialogFont>& font) {
    win32::NativeBase* base = win32::BaseOf(&container);
    if (!base || !base->Handle())
        return {};
    HWND hwnd = base->Handle();
    HFONT made = nullptr;
    if (font && !font->face.empty()) {
        HDC screen = GetDC(nullptr);
        // A negative height asks for the character height without internal leading: 9 points at 96
        // dots per inch give -12. A point size of 0 leaves the height to the system.
        const int height =
            font->pointSize ? -MulDiv(font->pointSize, GetDeviceCaps(screen, LOGPIXELSY), 72) : 0;
        ReleaseDC(nullptr, screen);
        const std::wstring face(font->face.begin(), font->face.end());
        LOGFONTW lf{};
        lf.lfHeight = height;
        lf.lfWeight = font->weight;
        lf.lfItalic = font->italic;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfQuality = DEFAULT_QUALITY;
        // The structure is zeroed, so copying at most LF_FACESIZE - 1 units leaves the face name
        // terminated.
        face.copy(lf.lfFaceName, std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
        made = CreateFontIndirectW(&lf);
        if (made)
            win32::MadeFonts().push_back(made);
    }
    // The stock font serves when no face is given or the font cannot be made. WM_SETFONT does not
    // pass ownership, so a made font must outlive the controls that use it.
    HFONT used = made ? made : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    base->SetChildFont(used);
    ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(used), FALSE);

    // The average width of the Latin letters, rounded as the system's dialogs do, and the height.
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, used);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE letters{};
    GetTextExtentPoint32W(dc, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52,
                          &letters);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    // 52 letters divided by 26 give twice the average width, and adding 1 before halving rounds
    // it: 312 gives 12 and then 6, 338 gives 13 and then 7.
    return {(letters.cx / 26 + 1) / 2, metrics.tmHeight};
}

// The system's Tab order follows the stacking order of sibling windows. The first control goes to
// the top and each later one directly behind the one before; entries without a window are skipped
// and do not break the chain.
void OrderControls(std::span<Window* const> controls) {
    HWND previous = HWND_TOP;
    for (Window* control : controls) {
        win32::NativeBase* base = control ? win32::BaseOf(control) : nullptr;
        if (!base || !base->Handle())
            continue;
        SetWindowPos(base->Handle(), previous, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = base->Handle();
    }
}

std::unique_ptr<Dialogs> MakeDialogs() {
    return std::make_unique<win32::SystemDialogs>();
}

bool CanShowDialogs() {
    return GetSystemMetrics(SM_CXSCREEN) > 0;
}

} // namespace platform::native
