#pragma once
// The print module's printer: Qt's print support (CUPS on Linux) for the target, the paper and
// the print dialogs, libcups to hand a job to its queue, libpaper for the system's paper.

#include <QPageSize>
#include <QPrinter>

#include "platform/qt/print/Printer.h"

namespace platform::qt {

// The system's paper, as Debian's tools take it: $PAPERSIZE, $PAPERCONF, /etc/papersize (libpaper);
// A4 where none is named or the name is unknown.
QPageSize SystemPaperSize();

class QtPrinter final : public Printer {
public:
    // The desktop's default queue with its default paper; with no default queue, no target
    // (until a dialog chooses one) and the system's paper.
    QtPrinter();

    void SelectQueue(const QString& name) override;
    void SelectPdfFile(const QString& path) override;
    void SetPaper(const QPageSize& size, QPageLayout::Orientation orientation) override;

    Target GetTarget() const override { return m_target; }
    QString QueueName() const override;
    QString FilePath() const override;

    QPageLayout JobLayout() const override;
    int FileCopies() const override;
    bool Collate() const override { return m_printer.collateCopies(); }
    void SetCopies(int copies, bool collate) override;

    bool RunDialog(bool setup, const PrintSetupTexts& texts, QWidget* parent) override;
    void ChooseAllPages() override;
    std::optional<std::pair<int, int>> ChosenPages() const override;

    bool SendToQueue(const std::string& title, const ReadBack& document) const override;

private:
    // What the print dialog's OK chose: its queue, or its file, on the paper it shows.
    void TakeDialogChoice();
    // The paper, with the pages' margins.
    void SetPaperWithPageMargins(const QPageSize& size);
    // What CUPS is told with a job on the queue: the paper, copies, sides and the options the
    // print dialog set.
    std::vector<std::pair<std::string, std::string>> QueueOptions() const;

    QPrinter m_printer{QPrinter::HighResolution};
    Target m_target = Target::None;
};

} // namespace platform::qt
