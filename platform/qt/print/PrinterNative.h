#pragma once
// The seam's printer on Qt: the print module's printer (platform/qt/print/Printer.h), with the
// devices its jobs are drawn on.

#include <memory>

#include "platform/native/Print.h"
#include "platform/qt/print/Printer.h"

namespace platform::qt {

class PrinterNative final : public platform::native::Printer {
public:
    explicit PrinterNative(std::shared_ptr<qt::Printer> printer) : m_printer(std::move(printer)) {}

    bool Available() const override { return m_printer->Available(); }
    int FileCopies() const override { return m_printer->FileCopies(); }
    bool Collate() const override { return m_printer->Collate(); }
    std::optional<std::pair<unsigned, unsigned>> ChosenPages() const override;
    void ChooseAllPages() override { m_printer->ChooseAllPages(); }
    void SetCopies(int copies, bool collate) override { m_printer->SetCopies(copies, collate); }
    // Names are the system's bytes.
    void SelectQueue(std::string_view name) override;
    void SelectPdfFile(std::string_view path) override;
    std::unique_ptr<platform::native::PrintDevice> MakeDevice() override;

    // For the print dialogs.
    qt::Printer& Module() const { return *m_printer; }

private:
    std::shared_ptr<qt::Printer> m_printer;
};

} // namespace platform::qt
