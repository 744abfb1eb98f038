#pragma once
// The printer side of printing: the printer a job goes to (a CUPS queue or a PDF file), and the
// device context's native side that measures in the printer's default font and draws on the page.
//
// Qt's print support (QPrinter, the print dialog, CUPS) lives in a module of its own
// (print/QtPrinter.cpp), loaded when a printer is first needed: a run that never prints never
// loads it. Everything here needs only Qt's GUI module.

#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include "platform/Print.h"

class QWidget;

namespace platform::native {

// A printer and its settings: the desktop's default printer to begin with.
class Printer {
public:
    virtual ~Printer() = default;
    // What jobs paint on, and measure with.
    virtual QPagedPaintDevice& Device() = 0;
    // Device units per inch of the page.
    virtual int Resolution() const = 0;
    // A CUPS queue by its name; a queue that does not exist leaves the printer unavailable.
    virtual void SelectQueue(const QString& name) = 0;
    // The pages as a PDF file at the path instead.
    virtual void SelectPdfFile(const QString& path) = 0;
    // Whether a job can go anywhere: an existing queue, or a PDF file.
    virtual bool Available() const = 0;
    // The PDF file the pages go to; empty for a queue.
    virtual QString PdfFile() const = 0;
    virtual void SetDocName(const QString& name) = 0;
    // Ends a job that did not finish, as far as the printer lets it.
    virtual void Abort() = 0;
    // The print dialog (setup: Print Setup, without the pages to print); true when accepted.
    virtual bool RunDialog(bool setup, QWidget* parent) = 0;
    // Every page for the next job, until the dialog chooses some.
    virtual void ChooseAllPages() = 0;
    // The first and last page (from 1) the dialog chose; nullopt for all of them.
    virtual std::optional<std::pair<int, int>> ChosenPages() const = 0;
};

// A new printer from the print module; null, said once on stderr, when it cannot be loaded.
std::shared_ptr<Printer> NewPrinter();

// The printer the command line names: a PDF file when the port is an absolute path ending in
// ".pdf" (any case), else the queue named by printerName (bytes as given). Null without the
// print module.
std::shared_ptr<Printer> PrinterFor(std::string_view printerName, std::string_view portName);

// The printer Print Setup chose for the run, the default printer until then. Null without the
// print module.
std::shared_ptr<Printer> RunPrinter();

// The printer's default font: a Japanese-capable one, fixed-pitch where there is one, at the size
// plain text prints in, its pixel size in the printer's units so that preview and page agree.
QFont PrinterFont(const QPaintDevice& printer);

// What a CDC does on a printer. Measures always come from the printer; a job draws on the
// printer's pages (StartDoc to EndDoc), the preview on the painter it hands over for each page.
class PrintDevice {
public:
    explicit PrintDevice(Printer& printer);
    ~PrintDevice();

    int Caps(int index) const;
    TEXTMETRIC Metrics() const;
    double CharWidth(UINT code) const;
    void TextOut(double x, double y, std::string_view bytes);

    int StartDoc(std::string_view docName);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();
    // The preview's page painter, in printer units; null again after the page.
    void DrawOn(QPainter* painter) { m_target = painter; }

private:
    QPainter* Painter() { return m_target ? m_target : &m_painter; }

    Printer& m_printer;
    QFont m_font;
    QFontMetricsF m_metrics;
    QPainter m_painter;
    QPainter* m_target = nullptr;
    bool m_firstPage = true;
};

} // namespace platform::native
