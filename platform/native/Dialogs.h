#pragma once
// The seam for dialogs: windows laid out by a dialog template (the layer makes their controls,
// in dialog units of the template's font), a modal dialog's window, and the toolkit's own modal
// dialogs (message boxes, file dialogs, the print dialogs, the progress box, the preview).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/native/Window.h"

namespace platform::native {

class Printer;
class PrintDevice;
class PreviewModel;

// A dialog template's font.
struct DialogFont {
    std::string_view face; // ASCII; empty or unknown: the toolkit's dialog font
    int pointSize = 0;     // 0: the toolkit's size
    int weight = 400;
    bool italic = false;
};

// The base units of a font: the average width of its Latin letters and its height, in pixels.
struct BaseUnits {
    int x = 0;
    int y = 0;
};

// Gives container (a dialog's or a dialog bar's window) the font, for it and its controls, and
// tells its base units; without a font, the container's own.
BaseUnits UseDialogFont(Window& container, const std::optional<DialogFont>& font);
// The controls of a template in its order, which is their tab order; the first lies on top.
void OrderControls(std::span<Window* const> controls);

// A modal dialog's window, over the window it is made for (CreateParams' owner); Esc and the
// close box are Send(WM_COMMAND, IDCANCEL).
class DialogWindow : public Window {
public:
    virtual void SetClientSize(int width, int height) = 0;
    // Centred over the window it is modal over (the screen without one) until End; that window
    // takes the input again afterwards.
    virtual void RunModal() = 0;
    virtual void End() = 0;
};

// The texts of the print setup dialog.
struct PrintSetupTexts {
    std::string caption, printer, name, paper, size, orientation, portrait, landscape;
};

// The toolkit's modal dialogs, over the main window (or none). Texts are code page 932 bytes;
// paths are the system's own bytes.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // type: MB_* buttons and icon; returns IDOK, IDCANCEL, IDYES or IDNO, and what closing the
    // box gives when it was closed. "%1" in text stands for fileName, shown as the file system
    // names it.
    virtual int Ask(std::string_view text, std::string_view caption, std::uint32_t type,
                    std::string_view fileName, Window* over) = 0;
    // Every file, shown under filterName; open: an existing file, else a name to save as (a
    // question before replacing a file). The path proposed keeps its own bytes where the user
    // keeps it. nullopt: cancelled.
    virtual std::optional<std::string> ChooseFile(bool open, std::string_view title,
                                                  std::string_view proposed,
                                                  std::string_view filterName, Window* over) = 0;
    // The print dialog on the printer (setup: the printer and its paper only); true when the
    // user took the choice, which the printer then holds.
    virtual bool ChoosePrinter(Printer& printer, bool setup, const PrintSetupTexts& texts,
                               Window* over) = 0;
    // The printing progress box, shown after a moment, with a Cancel; false once the user
    // cancelled. CloseProgress takes it away.
    virtual bool ShowProgress(std::string_view caption, std::string_view label, int done, int total,
                              Window* over) = 0;
    virtual void CloseProgress() = 0;
    // The preview window, modally: the model's pages drawn on the device's paper (drawPage(n)
    // draws page n on the device, which draws onto the preview's page meanwhile); true when it
    // ended with the model's Print.
    virtual bool RunPreview(PreviewModel& model, PrintDevice& device,
                            const std::function<void(int page)>& drawPage, Window* over) = 0;
};

std::unique_ptr<Dialogs> MakeDialogs();
// Whether a dialog shown now could be seen by anybody (not on a platform without a screen).
bool CanShowDialogs();

} // namespace platform::native
