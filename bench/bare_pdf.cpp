// A bare Qt program that prints a code page 932 text into a PDF: the same pages as `ranvel -pt`
// (the same font, page layout and lines), with nothing else: no window, no document, no editor.
// The yardstick of bench_print. Run: bare_pdf FILE OUT.pdf

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/PrintLayout.h"
#include "platform/qt/print/PrintDeviceNative.h"
#include "platform/qt/print/PrintFont.h"
#include "platform/qt/print/QtPrinter.h"
#include "platform/qt/window/QtText.h"

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    // Fonts and their metrics need the application object, so it comes before them.
    QGuiApplication app(argc, argv);
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};

    using namespace platform::qt;
    const QPageLayout layout(SystemPaperSize(), QPageLayout::Portrait,
                             QMarginsF(kPageMarginMillimetres, kPageMarginMillimetres,
                                       kPageMarginMillimetres, kPageMarginMillimetres),
                             QPageLayout::Millimeter);
    QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
    // The layout's pixels, the font and the writer all use this one resolution. Otherwise the
    // widths measured below would not match what is painted.
    writer.setResolution(kPrintResolution);
    writer.setPageLayout(layout);
    const QFont font = PrinterFont(kPrintResolution);
    const QFontMetricsF metrics(font);
    const QRect paint = layout.paintRectPixels(kPrintResolution);
    const printing::PageMetrics page{.width = static_cast<double>(paint.width()),
                                     .height = static_cast<double>(paint.height()),
                                     .lineHeight = metrics.height() + metrics.leading(),
                                     .tabWidth = 8 * metrics.horizontalAdvance(QLatin1Char('x'))};
    // Measures one character by its code. 0x82A0 is passed on as the two bytes 82 A0, while 0x41
    // gives 00 41, of which only the second byte is used.
    printing::CharWidths widths([&](std::uint16_t code) {
        const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        return metrics.horizontalAdvance(
            ToQString(code > 0xFF ? std::string_view(bytes, 2) : std::string_view(bytes + 1, 1)));
    });
    const printing::TextLayout lines = printing::LayOutText(text, page, widths);

    QPainter painter(&writer);
    painter.setFont(font);
    for (std::size_t n = 0; n < lines.PageCount(); ++n) {
        // The writer starts out on its first page, so a new one is begun only between pages.
        if (n > 0)
            writer.newPage();
        double y = 0;
        for (const printing::TextLine& line : lines.Page(n)) {
            printing::ForEachRun(text, line, page, widths, [&](double x, std::string_view bytes) {
                // y is the top of the line, but drawText expects the baseline, so the ascent is
                // added.
                painter.drawText(QPointF(x, y + metrics.ascent()), ToQString(bytes));
            });
            y += page.lineHeight;
        }
    }
    // Ending the painter finishes the PDF. A failure there gives exit code 1, as distinct from 2
    // for a wrong number of arguments.
    return painter.end() ? 0 : 1;
}
