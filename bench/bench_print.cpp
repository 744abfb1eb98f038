// Laying out a full 1,048,575-byte Japanese text for an A4 page in the printer's font, beside
// one pass of QFontMetricsF::horizontalAdvance over the same text; and `ranvel -pt` printing
// that text into a PDF, the whole program from start to end, beside bare_pdf, a bare QPdfWriter
// program of the same pages: the time of each and its peak resident memory. The same run with a
// printer that does not exist opens the file and prints nothing: what the editor holds without
// the job.
// Run: build/bench/bench_print (a Release build; the offscreen platform is chosen here).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontMetricsF>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/JapaneseText.h"
#include "platform/EditView.h"
#include "platform/PrintLayout.h"
#include "platform/qt/print/PrintDeviceNative.h"
#include "platform/qt/print/PrintFont.h"
#include "platform/qt/window/QtText.h"

namespace {

struct Setup {
    // Paragraphs of up to 400 bytes, so that long lines wrap.
    Setup() : text(bench::MakeJapaneseText(CEditView::nMaxSize, 400, 0xFFFFF)) {
        folder = std::filesystem::temp_directory_path() /
                 ("ranvel-bench-print-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        file = folder / "full.txt";
        std::ofstream(file, std::ios::binary) << text;
    }
    ~Setup() { std::filesystem::remove_all(folder); }
    std::string text;
    std::filesystem::path folder;
    std::filesystem::path file;
    QFont font = platform::qt::PrinterFont(platform::qt::kPrintResolution);
    // A4 at the pages' margins, in the job's units.
    QRect paint = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                              QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter)
                      .paintRectPixels(platform::qt::kPrintResolution);
};

void LayOutA4(benchmark::State& state, Setup& s) {
    const QFontMetricsF metrics(s.font);
    const printing::PageMetrics page{.width = static_cast<double>(s.paint.width()),
                                     .height = static_cast<double>(s.paint.height()),
                                     .lineHeight = metrics.height() + metrics.leading(),
                                     .tabWidth = 8 * metrics.horizontalAdvance(QLatin1Char('x'))};
    std::size_t pages = 0;
    for (auto _ : state) {
        // A fresh cache each time, as each print job has.
        printing::CharWidths widths([&](std::uint16_t code) {
            char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
            const std::string_view one =
                code > 0xFF ? std::string_view(bytes, 2) : std::string_view(bytes + 1, 1);
            return metrics.horizontalAdvance(platform::qt::ToQString(one));
        });
        const printing::TextLayout layout = printing::LayOutText(s.text, page, widths);
        pages = layout.PageCount();
        benchmark::DoNotOptimize(layout.lines.data());
    }
    state.counters["pages"] = static_cast<double>(pages);
}

void HorizontalAdvanceOnePass(benchmark::State& state, Setup& s) {
    const QFontMetricsF metrics(s.font);
    const QString text = platform::qt::ToQString(s.text);
    for (auto _ : state)
        benchmark::DoNotOptimize(metrics.horizontalAdvance(text));
}

// Runs the program to its end; its peak resident memory in KiB, or -1 when it ended with another
// status than expected.
long PeakKiB(const std::vector<std::string>& command, const std::filesystem::path& configHome,
             int expected) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        ::setenv("PAPERSIZE", "a4", 1);
        // The failure the last run expects is no news.
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        for (const std::string& arg : command)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != expected)
        return -1;
    return usage.ru_maxrss;
}

void PrintToPdf(benchmark::State& state, Setup& s, const std::vector<std::string>& command,
                const char* what, int expected) {
    long peak = 0;
    for (auto _ : state) {
        const long kib = PeakKiB(command, s.folder, expected);
        if (kib < 0)
            state.SkipWithError(what);
        peak = std::max(peak, kib);
    }
    state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024;
    if (expected == 0)
        state.counters["pdf_MiB"] =
            static_cast<double>(std::filesystem::file_size(command.back())) / (1 << 20);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        Setup setup;
        const std::string text = setup.file.string();
        const std::string out = (setup.folder / "full.pdf").string();
        benchmark::RegisterBenchmark("LayOutFullTextForA4", LayOutA4, std::ref(setup))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("HorizontalAdvanceOnePass", HorizontalAdvanceOnePass,
                                     std::ref(setup))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            "RanvelPtIntoPdf", PrintToPdf, std::ref(setup),
            std::vector<std::string>{RANVEL_PATH, "-pt", text, "x", "x", out}, "ranvel -pt failed",
            0)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark("BareQPdfWriterIntoPdf", PrintToPdf, std::ref(setup),
                                     std::vector<std::string>{BARE_PDF_PATH, text, out},
                                     "bare_pdf failed", 0)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(
            "RanvelPtToNoPrinter", PrintToPdf, std::ref(setup),
            std::vector<std::string>{RANVEL_PATH, "-pt", text, "NoSuchPrinter", "x", "x"},
            "ranvel -pt to no printer did not fail", 1)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::ClearRegisteredBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
