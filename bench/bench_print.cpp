// Laying out a full 1,048,575-byte Japanese text for an A4 page in the printer's font, beside
// one pass of QFontMetricsF::horizontalAdvance over the same text; and `ranvel -pt` printing
// that text into a PDF, the whole program from start to end.
// Run: build/bench/bench_print (a Release build; the offscreen platform is chosen here).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QPrinter>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/JapaneseText.h"
#include "platform/EditView.h"
#include "platform/PrintLayout.h"
#include "platform/qt/PrintFont.h"
#include "platform/qt/QtText.h"

namespace {

struct Setup {
    // Paragraphs of up to 400 bytes, so that long lines wrap.
    Setup() : text(bench::MakeJapaneseText(CEditView::nMaxSize, 400, 0xFFFFF)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        font = platform::native::PrinterFont(printer.resolution());
    }
    std::string text;
    QPrinter printer{QPrinter::HighResolution};
    QFont font;
};

void LayOutA4(benchmark::State& state, Setup& s) {
    const QFontMetricsF metrics(s.font, &s.printer);
    const printing::PageMetrics page{.width = static_cast<double>(s.printer.width()),
                                     .height = static_cast<double>(s.printer.height()),
                                     .lineHeight = metrics.height() + metrics.leading(),
                                     .tabWidth = 8 * metrics.averageCharWidth()};
    std::size_t pages = 0;
    for (auto _ : state) {
        // A fresh cache each time, as each print job has.
        printing::CharWidths widths([&](std::uint16_t code) {
            char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
            const std::string_view one =
                code > 0xFF ? std::string_view(bytes, 2) : std::string_view(bytes + 1, 1);
            return metrics.horizontalAdvance(platform::native::ToQString(one));
        });
        const printing::TextLayout layout = printing::LayOutText(s.text, page, widths);
        pages = layout.PageCount();
        benchmark::DoNotOptimize(layout.lines.data());
    }
    state.counters["pages"] = static_cast<double>(pages);
}

void HorizontalAdvanceOnePass(benchmark::State& state, Setup& s) {
    const QFontMetricsF metrics(s.font, &s.printer);
    const QString text = platform::native::ToQString(s.text);
    for (auto _ : state)
        benchmark::DoNotOptimize(metrics.horizontalAdvance(text));
}

void PrintToPdf(benchmark::State& state, Setup& s) {
    const auto dir = std::filesystem::temp_directory_path() / "ranvel-bench-print";
    std::filesystem::create_directories(dir);
    const auto file = dir / "full.txt";
    std::ofstream(file, std::ios::binary) << s.text;
    const auto pdf = dir / "full.pdf";
    const std::string command = "XDG_CONFIG_HOME='" + dir.string() + "' '" RANVEL_PATH "' -pt '" +
                                file.string() + "' x x '" + pdf.string() + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("ranvel -pt failed");
    }
    state.counters["pdf_bytes"] = static_cast<double>(std::filesystem::file_size(pdf));
    std::filesystem::remove_all(dir);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        Setup setup;
        benchmark::RegisterBenchmark("LayOutFullTextForA4", LayOutA4, std::ref(setup))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("HorizontalAdvanceOnePass", HorizontalAdvanceOnePass,
                                     std::ref(setup))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("RanvelPtIntoPdf", PrintToPdf, std::ref(setup))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::ClearRegisteredBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
