// Pages drawn into metafiles and read back from their text records.

#include "tests/platform/print/GdiPrintFixture.h"

#include <windows.h>

#include "platform/win32/print/GdiPrint.h"

namespace {

// The text must be the one the layout was made from, since the lines are looked up in it, and n
// must be below PageCount(). Lines are placed from the top down: with a line height of 17 they
// start at y 0, 17 and 34.
void PutRuns(platform::native::PrintDevice& device, std::string_view text,
             const printing::TextLayout& layout, const printing::PageMetrics& page,
             printing::CharWidths& widths, std::size_t n) {
    double y = 0;
    for (const printing::TextLine& line : layout.Page(n)) {
        printing::ForEachRun(text, line, page, widths, [&](double x, std::string_view bytes) {
            device.PutText(x, y, bytes);
        });
        y += page.lineHeight;
    }
}

// The lambda keeps a reference to the device, so the widths must not outlive it.
printing::CharWidths WidthsOf(const platform::native::PrintDevice& device) {
    return printing::CharWidths([&device](std::uint16_t code) { return device.CharWidth(code); });
}

} // namespace

// The height of a line includes the font's external leading: 16 and 1 give 17. Layout and drawing
// both take their measures from here, so lines land where the layout counted them.
printing::PageMetrics PageMetricsOf(const platform::native::PrintDevice& device) {
    const auto metrics = device.Metrics();
    const auto geometry = device.Geometry();
    return {geometry.paintWidth, geometry.paintHeight, metrics.height + metrics.externalLeading,
            8 * metrics.averageWidth};
}

std::vector<DrawnRun> RunsOfMetafile(std::uintptr_t metafile) {
    const auto handle = reinterpret_cast<HENHMETAFILE>(metafile);
    // Called without a buffer, this only tells the size in bytes; the second call fills the
    // buffer.
    const UINT size = GetEnhMetaFileBits(handle, 0, nullptr);
    std::vector<BYTE> bits(size);
    GetEnhMetaFileBits(handle, size, bits.data());
    std::vector<DrawnRun> runs;
    // Records differ in length and each states its own, so the walk goes from one to the next by
    // nSize. A size of 0 would keep it on the same record for good, hence the break.
    for (std::size_t at = 0; at + sizeof(ENHMETARECORD) <= bits.size();) {
        const auto* record = reinterpret_cast<const ENHMETARECORD*>(bits.data() + at);
        if (record->nSize == 0)
            break;
        if (record->iType == EMR_EXTTEXTOUTW) {
            const auto* out = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
            // offString counts bytes from the start of the record. The text is not taken as ending
            // in a zero, so nChars sets its length.
            const auto* chars = reinterpret_cast<const char16_t*>(
                reinterpret_cast<const BYTE*>(record) + out->emrtext.offString);
            runs.push_back({std::u16string(chars, out->emrtext.nChars), out->emrtext.ptlReference.x,
                            out->emrtext.ptlReference.y});
        }
        at += record->nSize;
    }
    return runs;
}

Printed PrintThroughMetafiles(platform::native::PrintDevice& device, std::string_view text) {
    Printed printed;
    const printing::PageMetrics page = PageMetricsOf(device);
    printing::CharWidths widths = WidthsOf(device);
    printed.layout = printing::LayOutText(text, page, widths);
    const HDC reference = reinterpret_cast<HDC>(win32::DeviceDc(device));
    for (std::size_t n = 0; n < printed.layout.PageCount(); ++n) {
        // Without a file name the metafile stays in memory. The device's own context serves as
        // reference, so the recording has its resolution.
        const HDC dc = CreateEnhMetaFileW(reference, nullptr, nullptr, nullptr);
        win32::DrawDeviceOn(device, reinterpret_cast<std::uintptr_t>(dc));
        PutRuns(device, text, printed.layout, page, widths, n);
        // Drawing is turned away from the metafile before it is closed, because closing makes dc
        // invalid.
        win32::DrawDeviceOn(device, 0);
        const HENHMETAFILE metafile = CloseEnhMetaFile(dc);
        // The runs are copied out as strings, so the metafile can be deleted right after.
        printed.pages.push_back(RunsOfMetafile(reinterpret_cast<std::uintptr_t>(metafile)));
        DeleteEnhMetaFile(metafile);
    }
    return printed;
}

// Neither begins nor finishes a page: that is left to the caller, unlike in PutPages.
void PutPage(platform::native::PrintDevice& device, std::string_view text,
             const printing::TextLayout& layout, std::size_t n) {
    printing::CharWidths widths = WidthsOf(device);
    PutRuns(device, text, layout, PageMetricsOf(device), widths, n);
}

// Stops at the first page that cannot be begun or finished and leaves the rest undrawn. A layout
// without pages succeeds without touching the device.
bool PutPages(platform::native::PrintDevice& device, std::string_view text,
              const printing::TextLayout& layout) {
    const printing::PageMetrics page = PageMetricsOf(device);
    printing::CharWidths widths = WidthsOf(device);
    for (std::size_t n = 0; n < layout.PageCount(); ++n) {
        if (!device.BeginPage())
            return false;
        PutRuns(device, text, layout, page, widths, n);
        if (!device.FinishPage())
            return false;
    }
    return true;
}

std::uintptr_t ThreadWindowOfClass(const wchar_t* className) {
    struct Search {
        const wchar_t* className;
        HWND found = nullptr;
    } search{className};
    // Windows wants a plain function, so the lambda captures nothing and gets the search through
    // the LPARAM. Only top-level windows of the calling thread are looked at; if none fits, the
    // result is 0.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            // TRUE asks for the next window and FALSE ends the search, so the first visible match
            // is taken. The buffer holds 63 characters and the closing zero.
            if (!IsWindowVisible(window) || wcscmp(name, s.className) != 0)
                return TRUE;
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return reinterpret_cast<std::uintptr_t>(search.found);
}
