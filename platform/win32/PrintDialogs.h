#pragma once
// The print dialogs of the Windows realisation, for the toolkit's modal dialogs of the seam
// (platform/native/Dialogs.h): the print dialog and Print Setup, the progress box with its
// Cancel, the preview window. They belong with the printer and its device (platform/native/
// Print.h), which PrintDialogs.cpp realises beside them; over is the window they are modal over.

#include <windows.h>

#include <functional>
#include <string_view>

#include "platform/native/Dialogs.h"

namespace win32 {

bool ChoosePrinter(platform::native::Printer& printer, bool setup,
                   const platform::native::PrintSetupTexts& texts, HWND over);
bool ShowPrintProgress(std::string_view caption, std::string_view label, int done, int total,
                       HWND over);
void ClosePrintProgress();
bool RunPrintPreview(platform::native::PreviewModel& model, platform::native::PrintDevice& device,
                     const std::function<void(int page)>& drawPage, HWND over);

} // namespace win32
