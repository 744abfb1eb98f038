#pragma once
// Print Setup: the printer, its paper and the orientation for the rest of the run, with OK and
// Cancel. It prints nothing and asks for no copies or pages; Print asks for those.

#include <QDialog>
#include <QPageSize>

class QComboBox;
class QRadioButton;

namespace platform::qt {

class Printer;
struct PrintSetupTexts;

class PrintSetupDialog : public QDialog {
public:
    PrintSetupDialog(Printer& printer, const PrintSetupTexts& texts, QWidget* parent);
    // OK: the choice goes into the printer.
    void accept() override;

private:
    // The paper sizes the chosen queue offers (every common one without a queue), with current
    // chosen where it is among them, else the queue's default.
    void FillPaper(const QPageSize& current);

    Printer& m_printer;
    QComboBox* m_queue = nullptr;
    QComboBox* m_paper = nullptr;
    QRadioButton* m_portrait = nullptr;
    QRadioButton* m_landscape = nullptr;
};

} // namespace platform::qt
