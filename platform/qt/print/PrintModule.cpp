// The print module, found and loaded the first time a printer is needed: next to the program (the
// build folder), where the installation puts it, or where a test session says; the printers of
// the command line and the desktop's default.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <dlfcn.h>

#include "platform/qt/app/QtSession.h"
#include "platform/qt/print/Printer.h"
#include "platform/qt/print/PrinterNative.h"

#include <QDir>
#include <QFile>

namespace platform::qt {
namespace {

namespace fs = std::filesystem;
using NewPrinterFunction = Printer* (*)();

constexpr const char* kModule = "ranvel-print.so";

std::vector<fs::path> Places() {
    std::vector<fs::path> places;
    if (const QtSession* session = RunningSession(); session && !session->PrintModule().empty())
        places.emplace_back(session->PrintModule());
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        places.push_back(program.parent_path() / kModule);
        places.push_back(
            (program.parent_path() / RANVEL_PRINT_MODULE_DIR / kModule).lexically_normal());
    }
    return places;
}

NewPrinterFunction Load() {
    std::string why;
    for (const fs::path& place : Places()) {
        // Kept loaded for the rest of the run: its printers may live as long.
        if (void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            if (void* make = ::dlsym(module, "ranvel_new_printer"))
                return reinterpret_cast<NewPrinterFunction>(make);
        }
        why += why.empty() ? "" : "; ";
        why += ::dlerror();
    }
    std::fprintf(stderr, "ranvel: printing is not available: %s\n", why.c_str());
    return nullptr;
}

} // namespace

std::shared_ptr<Printer> NewPrinter() {
    static const NewPrinterFunction make = Load();
    return make ? std::shared_ptr<Printer>(make()) : nullptr;
}

} // namespace platform::qt

namespace platform::native {

std::unique_ptr<Printer> MakeDefaultPrinter() {
    std::shared_ptr<qt::Printer> printer = qt::NewPrinter();
    return printer ? std::make_unique<qt::PrinterNative>(std::move(printer)) : nullptr;
}

std::unique_ptr<Printer> MakeNamedPrinter(std::string_view printerName, std::string_view portName) {
    std::unique_ptr<Printer> printer = MakeDefaultPrinter();
    if (!printer)
        return nullptr;
    const QString port =
        QFile::decodeName(QByteArray(portName.data(), static_cast<qsizetype>(portName.size())));
    if (QDir::isAbsolutePath(port) && port.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        printer->SelectPdfFile(portName);
    else
        printer->SelectQueue(printerName);
    return printer;
}

} // namespace platform::native
