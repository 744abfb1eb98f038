// The print dialogs on Windows. Printing on Windows is realised apart (the printer, its device
// and these dialogs together); until it is, no printer is ever chosen, so that nothing is
// printed or previewed, and a job's progress box is never shown.

#include "platform/win32/PrintDialogs.h"

namespace win32 {

bool ChoosePrinter(platform::native::Printer&, bool, const platform::native::PrintSetupTexts&,
                   HWND) {
    return false;
}

bool ShowPrintProgress(std::string_view, std::string_view, int, int, HWND) {
    return false;
}

void ClosePrintProgress() {}

bool RunPrintPreview(platform::native::PreviewModel&, platform::native::PrintDevice&,
                     const std::function<void(int)>&, HWND) {
    return false;
}

} // namespace win32
