/*
 * Passes the program's printer calls on to the print module's printer, turning system bytes into
 * QString and page numbers into unsigned ones, and makes the devices for its jobs.
 */
#include "platform/qt/print/PrinterNative.h"

#include <algorithm>

#include <QFile>

#include "platform/qt/print/PrintDeviceNative.h"

namespace platform::qt {

std::optional<std::pair<unsigned, unsigned>> PrinterNative::ChosenPages() const {
    const auto pages = m_printer->ChosenPages();
    if (!pages)
        return std::nullopt;
    // Held at 0 before the cast, so that a negative page does not become a huge unsigned number.
    return std::pair{static_cast<unsigned>(std::max(0, pages->first)),
                     static_cast<unsigned>(std::max(0, pages->second))};
}

void PrinterNative::SelectQueue(std::string_view name) {
    m_printer->SelectQueue(
        QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size())));
}

void PrinterNative::SelectPdfFile(std::string_view path) {
    m_printer->SelectPdfFile(
        QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size()))));
}

std::unique_ptr<platform::native::PrintDevice> PrinterNative::MakeDevice() {
    return std::make_unique<PrintDeviceNative>(*m_printer);
}

} // namespace platform::qt
