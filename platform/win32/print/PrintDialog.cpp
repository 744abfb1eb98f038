// The system's print dialog and Print Setup on a GdiPrinter: the queue, its DEVMODE, copies,
// collation and the page range go in and come back.

#include <windows.h>

#include <commdlg.h>

#include <cstring>

#include "platform/win32/print/GdiPrint.h"
#include "platform/win32/print/PrintDialogs.h"

namespace win32 {

namespace {

// A movable global block holding bytes, as the dialog takes its DEVMODE and DEVNAMES.
HGLOBAL GlobalOf(const void* bytes, std::size_t size) {
    // The caller owns the block; ChoosePrinter frees it at its end.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block)
        return nullptr;
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    return block;
}

// DEVNAMES for a queue of the spooler.
HGLOBAL DevNamesOf(const std::wstring& queue) {
    const std::wstring driver = L"winspool";
    // Room for the header, counted in characters: its four 16-bit fields take 4 elements.
    std::vector<wchar_t> block(sizeof(DEVNAMES) / sizeof(wchar_t));
    // Appends a string with its null and returns where it starts, in characters from the start of
    // the block. For a queue "PDF" the driver is at 4, the queue at 13 and the output at 17.
    auto offset = [&block](const std::wstring& s) {
        const auto at = static_cast<WORD>(block.size());
        block.insert(block.end(), s.begin(), s.end());
        block.push_back(L'\0');
        return at;
    };
    DEVNAMES names{};
    names.wDriverOffset = offset(driver);
    names.wDeviceOffset = offset(queue);
    names.wOutputOffset = offset(L"");
    // The header goes in last, once the offsets are known and the vector no longer grows.
    std::memcpy(block.data(), &names, sizeof names);
    return GlobalOf(block.data(), block.size() * sizeof(wchar_t));
}

std::wstring QueueOf(HGLOBAL devNames) {
    if (!devNames)
        return {};
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(devNames));
    // The offset counts characters, not bytes, so the pointer is cast before adding.
    std::wstring queue(reinterpret_cast<const wchar_t*>(names) + names->wDeviceOffset);
    GlobalUnlock(devNames);
    return queue;
}

std::vector<std::byte> BytesOf(HGLOBAL devMode) {
    if (!devMode)
        return {};
    const auto* mode = static_cast<const DEVMODEW*>(GlobalLock(devMode));
    const auto* first = reinterpret_cast<const std::byte*>(mode);
    // The driver's private data follows the public part. Copying only sizeof(DEVMODEW) would lose
    // the driver's own settings.
    std::vector<std::byte> bytes(first, first + mode->dmSize + mode->dmDriverExtra);
    GlobalUnlock(devMode);
    return bytes;
}

} // namespace

// Shows the dialog and hands its result to the printer through TakeChoice. Cancelling leaves the
// printer as it was, and a printer that is not a GdiPrinter gives false without a dialog.
bool ChoosePrinter(platform::native::Printer& printer, bool setup, std::uintptr_t owner) {
    auto* gdi = dynamic_cast<GdiPrinter*>(&printer);
    if (!gdi)
        return false;
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = reinterpret_cast<HWND>(owner);
    // Without a queue both handles stay null and the dialog starts with the default printer.
    if (!gdi->Queue().empty()) {
        dialog.hDevNames = DevNamesOf(gdi->Queue());
        if (!gdi->DevMode().empty())
            dialog.hDevMode = GlobalOf(gdi->DevMode().data(), gdi->DevMode().size());
    }
    if (setup) {
        dialog.Flags = PD_PRINTSETUP;
    } else {
        // The driver makes the copies where it can; the program where it cannot.
        dialog.Flags = PD_ALLPAGES | PD_NOSELECTION | PD_HIDEPRINTTOFILE |
                       PD_USEDEVMODECOPIESANDCOLLATE | (printer.Collate() ? PD_COLLATE : 0);
        dialog.nCopies = static_cast<WORD>(printer.FileCopies());
        dialog.nMinPage = 1;
        // The largest a WORD holds, so the dialog accepts any page number it can express.
        dialog.nMaxPage = 0xFFFF;
        dialog.nFromPage = 1;
        dialog.nToPage = 0xFFFF;
        if (const auto pages = printer.ChosenPages()) {
            // The two flags exclude each other: a stored range replaces "all pages".
            dialog.Flags = (dialog.Flags & ~PD_ALLPAGES) | PD_PAGENUMS;
            dialog.nFromPage = static_cast<WORD>(pages->first);
            dialog.nToPage = static_cast<WORD>(pages->second);
        }
    }
    const bool taken = PrintDlgW(&dialog) != FALSE;
    if (taken) {
        // Print Setup asks for neither pages nor copies, so the present values go back unchanged.
        std::optional<std::pair<unsigned, unsigned>> pages = printer.ChosenPages();
        int copies = printer.FileCopies();
        bool collate = printer.Collate();
        if (!setup) {
            pages.reset();
            if (dialog.Flags & PD_PAGENUMS)
                pages.emplace(dialog.nFromPage, dialog.nToPage);
            // Only the copies left to the program: 1 when the driver makes them.
            copies = dialog.nCopies;
            collate = (dialog.Flags & PD_COLLATE) != 0;
        }
        gdi->TakeChoice(QueueOf(dialog.hDevNames), BytesOf(dialog.hDevMode), copies, collate,
                        pages);
    }
    // The dialog may have replaced or created these blocks, so whatever it holds now is freed,
    // even after a cancel. TakeChoice has its own copies by then.
    if (dialog.hDevMode)
        GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames)
        GlobalFree(dialog.hDevNames);
    return taken;
}

} // namespace win32
