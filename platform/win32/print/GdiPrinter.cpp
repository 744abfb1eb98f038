// A printer of the system's spooler: the queue, its DEVMODE as chosen, copies and pages; and the
// seam's default and named printers.

#include <windows.h>

#include <winspool.h>

#include "platform/win32/Utf16.h"
#include "platform/win32/print/GdiPrint.h"

namespace win32 {

namespace {

// "C:\...", "C:/..." or "\\server\...".
bool IsAbsolutePath(std::wstring_view path) {
    // Both slashes count. "C:/a.pdf" passes here. "C:a.pdf" has no separator third and fails the
    // last test too, as does a port such as "LPT1:".
    const auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    if (path.size() >= 3 && path[1] == L':' && separator(path[2]))
        return (path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z');
    return path.size() >= 3 && separator(path[0]) && separator(path[1]);
}

bool EndsWithPdf(std::wstring_view path) {
    // Keeps size() - 4 from wrapping below zero on a short name.
    if (path.size() < 4)
        return false;
    std::wstring end(path.substr(path.size() - 4));
    // Folds only A to Z, whatever the locale, so "Report.PDF" is compared as ".pdf".
    for (wchar_t& c : end)
        c = static_cast<wchar_t>(c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c);
    return end == L".pdf";
}

} // namespace

GdiPrinter::GdiPrinter(std::wstring queue) : m_queue(std::move(queue)) {}

bool GdiPrinter::Available() const {
    if (m_queue.empty())
        return false;
    HANDLE handle = nullptr;
    // OpenPrinterW takes a pointer to writable characters, so it gets a copy.
    std::wstring name = m_queue;
    if (!OpenPrinterW(name.data(), &handle, nullptr))
        return false;
    ClosePrinter(handle);
    return true;
}

void GdiPrinter::SetCopies(int copies, bool collate) {
    // 0 or a negative count becomes one copy.
    m_copies = std::max(1, copies);
    m_collate = collate;
}

void GdiPrinter::SelectQueue(std::string_view name) {
    // A name that cannot be converted leaves the queue empty, and Available() then says false.
    m_queue = Wide(name).value_or(std::wstring());
    // The file and the DEVMODE went with the former queue. Copies, collation and pages stay.
    m_outputFile.clear();
    m_devMode.clear();
}

void GdiPrinter::SelectPdfFile(std::string_view path) {
    m_outputFile = Wide(path).value_or(std::wstring());
    // A file needs a queue whose driver writes it, so the default one steps in when none is
    // selected.
    if (m_queue.empty())
        m_queue = DefaultQueue();
}

void GdiPrinter::TakeChoice(std::wstring queue, std::vector<std::byte> devMode, int copies,
                            bool collate, std::optional<std::pair<unsigned, unsigned>> pages) {
    // Compared before m_queue is overwritten below. Choosing the same queue again keeps the output
    // file.
    if (queue != m_queue)
        m_outputFile.clear();
    m_queue = std::move(queue);
    m_devMode = std::move(devMode);
    SetCopies(copies, collate);
    m_pages = pages;
}

std::unique_ptr<platform::native::PrintDevice> GdiPrinter::MakeDevice() {
    HDC dc = nullptr;
    if (!m_queue.empty()) {
        // A block too short to hold a DEVMODEW is not passed on. With null the driver uses its own
        // settings.
        const auto* mode = m_devMode.size() >= sizeof(DEVMODEW)
                               ? reinterpret_cast<const DEVMODEW*>(m_devMode.data())
                               : nullptr;
        dc = CreateDCW(L"WINSPOOL", m_queue.c_str(), nullptr, mode);
    }
    // Without a printer the pages are still laid out, on a page of the screen's, and no job
    // starts.
    if (!dc)
        dc = CreateCompatibleDC(nullptr);
    // true hands the DC over: the device deletes it.
    return MakeGdiDevice(reinterpret_cast<std::uintptr_t>(dc), true, m_outputFile);
}

std::wstring DefaultQueue() {
    DWORD size = 0;
    // Called without a buffer to learn the size, which counts the terminating null.
    GetDefaultPrinterW(nullptr, &size);
    if (size == 0)
        return {};
    std::wstring name(size, L'\0');
    if (!GetDefaultPrinterW(name.data(), &size))
        return {};
    // Cuts the null off: for "Abc" the size is 4 and the name ends up 3 long.
    name.resize(wcsnlen(name.c_str(), name.size()));
    return name;
}

} // namespace win32

namespace platform::native {

std::unique_ptr<Printer> MakeDefaultPrinter() {
    return std::make_unique<win32::GdiPrinter>(win32::DefaultQueue());
}

std::unique_ptr<Printer> MakeNamedPrinter(std::string_view printerName, std::string_view portName) {
    auto printer = std::make_unique<win32::GdiPrinter>(std::wstring());
    // SelectQueue comes first because it clears the output file that SelectPdfFile sets.
    printer->SelectQueue(printerName);
    const std::wstring port = win32::Wide(portName).value_or(std::wstring());
    if (win32::IsAbsolutePath(port) && win32::EndsWithPdf(port))
        printer->SelectPdfFile(portName);
    return printer;
}

} // namespace platform::native
