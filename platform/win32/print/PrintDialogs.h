#pragma once
// The print dialogs of the Windows realisation, for its Dialogs (platform/native/Dialogs.h) to
// hand on to: the system's print dialog and Print Setup on a GdiPrinter, the printing progress
// box with its Cancel, and the preview window that draws the layer's PreviewModel. Plain types:
// windows are HWNDs as integers, texts code page 932 bytes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/native/Preview.h"
#include "platform/native/Print.h"

namespace win32 {

// The system's print dialog over owner (setup: Print Setup, the printer and its paper only), on
// a GdiPrinter; true when the user took the choice, which the printer then holds. Any other
// printer: false.
bool ChoosePrinter(platform::native::Printer& printer, bool setup, std::uintptr_t owner);

// The printing progress box: a caption, a label, a bar and the system's Cancel, over owner,
// which takes no input meanwhile. It shows itself once a job has lasted a moment.
class ProgressBox {
public:
    ProgressBox();
    ~ProgressBox();
    ProgressBox(const ProgressBox&) = delete;
    ProgressBox& operator=(const ProgressBox&) = delete;

    // done of total pages; handles what waits for the box (a click on Cancel, Esc, the close
    // box). False once the user cancelled.
    bool Show(std::string_view caption, std::string_view label, int done, int total,
              std::uintptr_t owner);
    void Close();
    // The box's window (0 when it is closed), and its Cancel button's id.
    std::uintptr_t Handle() const;
    static constexpr int kCancelId = 2;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The preview, modally over owner: the model's pages drawn by drawPage(n) on the device (a GDI
// one), which draws onto the preview's page meanwhile; its bar's buttons and status line
// follow the model. True when it ended with the model's Print.
bool RunPreview(platform::native::PreviewModel& model, platform::native::PrintDevice& device,
                const std::function<void(int page)>& drawPage, std::uintptr_t owner);

// The preview's window, for RunPreview and for tests, which drive it by its buttons.
class PreviewWindow {
public:
    PreviewWindow(platform::native::PreviewModel& model, platform::native::PrintDevice& device,
                  std::function<void(int page)> drawPage, std::uintptr_t owner);
    ~PreviewWindow();
    PreviewWindow(const PreviewWindow&) = delete;
    PreviewWindow& operator=(const PreviewWindow&) = delete;

    std::uintptr_t Handle() const;
    // The bar's button for one of the model's (its control id is its place in kButtons + 1).
    std::uintptr_t ButtonHandle(platform::native::PreviewModel::Button button) const;
    // The status line's window.
    std::uintptr_t StatusHandle() const;
    // Whether the model has ended the preview, and how.
    std::optional<platform::native::PreviewModel::Outcome> Ended() const;
    // The pages as shown now, drawn on dc (an HDC): the window's own painting.
    void PaintPages(std::uintptr_t dc) const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace win32
