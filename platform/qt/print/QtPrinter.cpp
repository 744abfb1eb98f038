// The print module: printers through Qt's print support (CUPS on Linux) and the print dialog. The
// layer loads it when it first needs a printer (NewPrinter), so that a run that never prints
// never loads the print support; it needs nothing of the program but the Printer interface.

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/qt/PrintNative.h"

namespace platform::native {
namespace {

bool QueueExists(const QString& name) {
    return !name.isEmpty() && !QPrinterInfo::printerInfo(name).isNull();
}

class QtPrinter final : public Printer {
public:
    // Without any printer Qt falls back to a PDF file it has no name for: unavailable.
    QtPrinter() { m_printer.setFullPage(false); }

    QPagedPaintDevice& Device() override { return m_printer; }
    int Resolution() const override { return m_printer.resolution(); }

    void SelectQueue(const QString& name) override {
        m_missingQueue = !QueueExists(name);
        if (!m_missingQueue) {
            m_printer.setOutputFormat(QPrinter::NativeFormat);
            m_printer.setPrinterName(name);
        }
    }

    void SelectPdfFile(const QString& path) override {
        m_missingQueue = false;
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(path);
        // A PDF has no unprintable edge of its own: the margins of a printed page.
        m_printer.setPageSize(QPageSize(QPageSize::A4));
        m_printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    }

    bool Available() const override {
        if (m_missingQueue)
            return false;
        if (m_printer.outputFormat() == QPrinter::PdfFormat)
            return !m_printer.outputFileName().isEmpty();
        return QueueExists(m_printer.printerName());
    }

    QString PdfFile() const override {
        return m_printer.outputFormat() == QPrinter::PdfFormat ? m_printer.outputFileName()
                                                               : QString();
    }
    void SetDocName(const QString& name) override { m_printer.setDocName(name); }
    void Abort() override { m_printer.abort(); }

    bool RunDialog(bool setup, QWidget* parent) override {
        QPrintDialog dialog(&m_printer, parent);
        if (setup) {
            dialog.setWindowTitle(QStringLiteral("Print Setup"));
            dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
        } else {
            dialog.setOptions(
                QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
        }
        return dialog.exec() == QDialog::Accepted;
    }

    void ChooseAllPages() override {
        m_printer.setPrintRange(QPrinter::AllPages);
        m_printer.setFromTo(0, 0);
    }
    std::optional<std::pair<int, int>> ChosenPages() const override {
        if (m_printer.printRange() != QPrinter::PageRange)
            return std::nullopt;
        return std::pair(m_printer.fromPage(), m_printer.toPage());
    }

private:
    QPrinter m_printer{QPrinter::HighResolution};
    bool m_missingQueue = false;
};

} // namespace
} // namespace platform::native

extern "C" __attribute__((visibility("default"))) platform::native::Printer* ranvel_new_printer() {
    return new platform::native::QtPrinter();
}
