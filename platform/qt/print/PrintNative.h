#pragma once
// The printer's device context on Qt: it measures in the printer's default font and draws the
// job's pages into a PDF of the printer's page layout, at one resolution for every way out, so
// that the preview, a PDF proof and the printed pages share one layout. The preview draws the
// same pages on the painter it hands over for each page, scaled to the screen.

#include <memory>
#include <optional>
#include <string_view>

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include "platform/Print.h"
#include "platform/qt/print/PdfUnicodeMap.h"
#include "platform/qt/print/PrintOutput.h"
#include "platform/qt/print/Printer.h"

namespace platform::qt {

// Device units per inch of every job, on every way out.
inline constexpr int kPrintResolution = 1200;

// A page in device units: the paper, and the printable area the text is laid out in.
struct PageGeometry {
    QRectF paper;
    QRectF paint;
    double MillimetresPerUnit() const { return 25.4 / kPrintResolution; }
};

class PrintDevice {
public:
    // The printer's page layout as it stands now is the job's.
    explicit PrintDevice(Printer& printer);
    ~PrintDevice();

    int Caps(int index) const;
    TEXTMETRIC Metrics() const;
    double CharWidth(UINT code) const;
    void TextOut(double x, double y, std::string_view bytes);
    PageGeometry Geometry() const;

    int StartDoc(std::string_view docName);
    int StartPage();
    int EndPage();
    // The PDF finished and handed on; SP_ERROR when that failed (Failure says why).
    int EndDoc();
    // Nothing of the job is kept or sent.
    int AbortDoc();
    // Why EndDoc failed.
    const std::optional<JobFailure>& Failure() const { return m_failure; }
    // The preview's page painter, in device units; null again after the page.
    void DrawOn(QPainter* painter) { m_target = painter; }

private:
    QPainter* Painter() { return m_target ? m_target : &m_painter; }

    Printer& m_printer;
    QPageLayout m_layout;
    QFont m_font;
    QFontMetricsF m_metrics;
    std::optional<PdfUnicodeMap> m_unicode; // made for the first job
    std::unique_ptr<PrintOutput> m_output;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    QPainter* m_target = nullptr;
    bool m_firstPage = true;
    std::optional<JobFailure> m_failure;
};

} // namespace platform::qt
