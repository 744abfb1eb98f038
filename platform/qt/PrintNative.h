#pragma once
// The printer side of printing: the printer a job goes to (a CUPS queue or a PDF file), and the
// device context's native side that measures in the printer's default font and draws on the page.

#include <memory>
#include <string_view>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include "platform/Print.h"

namespace platform::native {

// A printer and its settings: the desktop's default printer to begin with.
class Printer {
public:
    Printer();
    QPrinter& Device() { return m_printer; }
    // A CUPS queue by its name; a queue that does not exist leaves the printer unavailable.
    void SelectQueue(const QString& name);
    // The pages as a PDF file at the path instead.
    void SelectPdfFile(const QString& path);
    // Whether a job can go anywhere: an existing queue, or a PDF file.
    bool Available() const;

private:
    QPrinter m_printer{QPrinter::HighResolution};
    bool m_missingQueue = false;
};

// The printer the command line names: a PDF file when the port is an absolute path ending in
// ".pdf" (any case), else the queue named by printerName (bytes as given).
std::shared_ptr<Printer> PrinterFor(std::string_view printerName, std::string_view portName);

// The printer Print Setup chose for the run, the default printer until then.
std::shared_ptr<Printer> RunPrinter();

// The printer's default font: a Japanese-capable one, fixed-pitch where there is one, at the size
// plain text prints in, its pixel size in the printer's units so that preview and page agree.
QFont PrinterFont(const QPaintDevice& printer);

// What a CDC does on a printer. Measures always come from the printer; a job draws on the
// printer's pages (StartDoc to EndDoc), the preview on the painter it hands over for each page.
class PrintDevice {
public:
    explicit PrintDevice(QPrinter& printer);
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

    QPrinter& m_printer;
    QFont m_font;
    QFontMetricsF m_metrics;
    QPainter m_painter;
    QPainter* m_target = nullptr;
    bool m_firstPage = true;
};

} // namespace platform::native
