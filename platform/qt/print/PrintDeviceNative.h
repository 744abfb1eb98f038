#pragma once
// The printer's device on Qt: it measures in the printer's default font and draws the job's
// pages into a PDF of the printer's page layout, at one resolution for every way out, so that
// the preview, a PDF proof and the printed pages share one layout. The preview draws the same
// pages on the painter it hands over for each page, scaled to the screen.

#include <memory>
#include <optional>
#include <string_view>

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include "platform/native/Print.h"
#include "platform/qt/print/PdfUnicodeMap.h"
#include "platform/qt/print/PrintOutput.h"
#include "platform/qt/print/Printer.h"

namespace platform::qt {

// Device units per inch of every job, on every way out.
inline constexpr int kPrintResolution = 1200;

class PrintDeviceNative final : public platform::native::PrintDevice {
public:
    // The printer's page layout as it stands now is the job's.
    explicit PrintDeviceNative(Printer& printer);
    ~PrintDeviceNative() override;

    platform::native::PageGeometry Geometry() const override;
    int DotsPerInch() const override { return kPrintResolution; }
    platform::native::FontMetrics Metrics() const override;
    double CharWidth(std::uint32_t code) const override;
    void PutText(double x, double y, std::string_view bytes) override;

    bool BeginJob(std::string_view docName, std::string_view creator) override;
    bool BeginPage() override;
    bool FinishPage() override;
    // The PDF finished and handed on; false when that failed (Failure says why).
    bool FinishJob() override;
    // Nothing of the job is kept or sent.
    void AbandonJob() override;
    const std::optional<JobFailure>& Failure() const override { return m_failure; }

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
