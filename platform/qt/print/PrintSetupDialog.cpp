/*
 * Lets the user pick a queue, a paper size and an orientation, and writes them to the printer only
 * on OK, so a Cancel changes nothing. The constructor shows the printer's present state, and
 * FillPaper rebuilds the list of sizes whenever another queue is picked. On OK the queue is
 * written before the paper, because selecting a queue puts the printer on that queue's default
 * paper.
 */
#include "platform/qt/print/PrintSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/qt/print/QtPrinter.h"

namespace platform::qt {

namespace {

// Without a queue: the sizes Japanese and other offices use.
constexpr QPageSize::PageSizeId kCommonSizes[] = {
    QPageSize::A3,    QPageSize::A4,       QPageSize::A5,     QPageSize::A6,    QPageSize::JisB4,
    QPageSize::JisB5, QPageSize::Postcard, QPageSize::Letter, QPageSize::Legal,
};

} // namespace

PrintSetupDialog::PrintSetupDialog(Printer& printer, const PrintSetupTexts& texts, QWidget* parent)
    : QDialog(parent), m_printer(printer) {
    setWindowTitle(texts.caption);
    m_queue = new QComboBox;
    m_queue->setObjectName(QStringLiteral("printer"));
    const QString current = printer.QueueName();
    const QString fallback = QPrinterInfo::defaultPrinterName();
    for (const QString& name : QPrinterInfo::availablePrinterNames()) {
        m_queue->addItem(name);
        // QueueName is empty when the printer has no queue as its target, and then the system's
        // default queue is shown. Without a match the combo box stays on its first entry.
        if (name == (current.isEmpty() ? fallback : current))
            m_queue->setCurrentIndex(m_queue->count() - 1);
    }
    m_queue->setEnabled(m_queue->count() > 0);
    m_paper = new QComboBox;
    m_paper->setObjectName(QStringLiteral("paper"));
    m_portrait = new QRadioButton(texts.portrait);
    m_portrait->setObjectName(QStringLiteral("portrait"));
    m_landscape = new QRadioButton(texts.landscape);
    m_landscape->setObjectName(QStringLiteral("landscape"));
    const QPageLayout layout = printer.JobLayout();
    (layout.orientation() == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
    // The printer's own paper is offered first; a later change of queue passes an invalid size,
    // which asks for that queue's default.
    FillPaper(layout.pageSize());
    // Connected only now, so that filling m_queue above does not call FillPaper before m_paper
    // exists or lose the printer's paper.
    connect(m_queue, &QComboBox::currentIndexChanged, this, [this] { FillPaper({}); });

    auto* printerBox = new QGroupBox(texts.printer);
    auto* printerForm = new QFormLayout(printerBox);
    printerForm->addRow(texts.name, m_queue);
    auto* paperBox = new QGroupBox(texts.paper);
    auto* paperForm = new QFormLayout(paperBox);
    paperForm->addRow(texts.size, m_paper);
    auto* orientationBox = new QGroupBox(texts.orientation);
    auto* orientation = new QVBoxLayout(orientationBox);
    // Qt makes radio buttons with the same parent exclusive, so both go into one box.
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The layout gives the boxes to the dialog, which deletes them with itself.
    auto* layoutBox = new QVBoxLayout(this);
    layoutBox->addWidget(printerBox);
    layoutBox->addWidget(paperBox);
    layoutBox->addWidget(orientationBox);
    layoutBox->addWidget(buttons);
}

void PrintSetupDialog::FillPaper(const QPageSize& current) {
    const QPrinterInfo queue =
        m_queue->count() > 0 ? QPrinterInfo::printerInfo(m_queue->currentText()) : QPrinterInfo();
    // A queue that reports no sizes gets the common ones too.
    QList<QPageSize> sizes = queue.isNull() ? QList<QPageSize>() : queue.supportedPageSizes();
    if (sizes.isEmpty())
        for (const QPageSize::PageSizeId id : kCommonSizes)
            sizes.push_back(QPageSize(id));
    const QPageSize wanted = current.isValid() ? current
                             : queue.isNull()  ? SystemPaperSize()
                                               : queue.defaultPageSize();
    m_paper->clear();
    for (const QPageSize& size : sizes) {
        m_paper->addItem(size.name(), QVariant::fromValue(size));
        // Compares the dimensions and not the names, so the same paper under another name still
        // matches. If nothing matches, the first size stays chosen.
        if (size.isEquivalentTo(wanted))
            m_paper->setCurrentIndex(m_paper->count() - 1);
    }
}

void PrintSetupDialog::accept() {
    // An unchanged queue is not selected again, which would reset its paper and margins. A printer
    // set to a PDF file has an empty queue name, so OK moves it to the queue shown.
    if (m_queue->count() > 0 && m_queue->currentText() != m_printer.QueueName())
        m_printer.SelectQueue(m_queue->currentText());
    // Read from the combo box, so SelectQueue's change of paper does not affect it; with no valid
    // size the printer's present paper is kept.
    const QPageSize size = m_paper->currentData().value<QPageSize>();
    m_printer.SetPaper(size.isValid() ? size : m_printer.JobLayout().pageSize(),
                       m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QDialog::accept();
}

} // namespace platform::qt
