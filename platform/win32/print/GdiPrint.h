#pragma once
// Printing on GDI: the seam's Printer (a queue of the system's spooler, with the DEVMODE the
// print dialogs choose) and PrintDevice (a printer's device context, in the printer's default
// Japanese font). Plain types: no header of the system shows here (see ARCHITECTURE.md, Windows
// names); handles are integers.
//
// Texts reach GDI as UTF-16 from the project's codec, never through the system's code page, so
// that a page prints the same on a Japanese and on a Western system. Names of queues and files
// are the layer's UTF-8.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/native/Print.h"

namespace win32 {

// The margin around the text, unless the printer needs a wider one.
inline constexpr double kPageMarginMillimetres = 20;
// The size plain text prints in.
inline constexpr int kPrintPointSize = 10;

class GdiPrinter final : public platform::native::Printer {
public:
    // The queue of that name (UTF-16), or none.
    explicit GdiPrinter(std::wstring queue);

    bool Available() const override;
    int FileCopies() const override { return m_copies; }
    bool Collate() const override { return m_collate; }
    std::optional<std::pair<unsigned, unsigned>> ChosenPages() const override { return m_pages; }
    void ChooseAllPages() override { m_pages.reset(); }
    void SetCopies(int copies, bool collate) override;
    void SelectQueue(std::string_view name) override;
    // The queue's driver writes its output (a PDF printer's: a PDF) into the file at path.
    void SelectPdfFile(std::string_view path) override;
    std::unique_ptr<platform::native::PrintDevice> MakeDevice() override;

    // For the print dialogs.
    const std::wstring& Queue() const { return m_queue; }
    const std::wstring& OutputFile() const { return m_outputFile; }
    // The queue's DEVMODE as chosen (paper, orientation, the driver's copies); empty: its own.
    const std::vector<std::byte>& DevMode() const { return m_devMode; }
    // What a print dialog chose: the queue, its DEVMODE, the copies the program makes itself
    // (the driver's are in the DEVMODE), and the pages (nullopt: all).
    void TakeChoice(std::wstring queue, std::vector<std::byte> devMode, int copies, bool collate,
                    std::optional<std::pair<unsigned, unsigned>> pages);

private:
    std::wstring m_queue;
    std::wstring m_outputFile;
    std::vector<std::byte> m_devMode;
    int m_copies = 1;
    bool m_collate = false;
    std::optional<std::pair<unsigned, unsigned>> m_pages;
};

// The device over a device context (an HDC): a printer's, whose job goes to its queue, and
// output to the file named when one is; or any other (a metafile's, a memory DC's), which
// measures and draws on an A4 page at its resolution and starts no job. ownsDc: deleted with
// the device.
std::unique_ptr<platform::native::PrintDevice> MakeGdiDevice(std::uintptr_t dc, bool ownsDc,
                                                             std::wstring outputFile = {});

// While a preview draws: the device draws on target (an HDC whose units are the device's, a
// metafile made on its DC) with the paper's top left at the origin, instead of on its own
// DC; 0 ends that. False for a device that is not a GDI one.
bool DrawDeviceOn(platform::native::PrintDevice& device, std::uintptr_t target);
// The device's own DC, for a metafile of its pages.
std::uintptr_t DeviceDc(const platform::native::PrintDevice& device);

// The system's default queue (UTF-16), empty without one.
std::wstring DefaultQueue();

} // namespace win32
