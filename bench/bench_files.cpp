// Opening and saving a 1,048,575-byte Japanese file in the running editor, beside a bare
// QPlainTextEdit given the same text and a bare QSaveFile writing the same bytes; the same for a
// file of that size in UTF-8 with LF line ends, which the editor converts both ways; a save onto a
// file with a second link, which is written in place; and the resident memory of the editor
// holding the code page 932 file beside an empty one. Then the open and the save of Japanese
// files of 10 KB, 100 KB and 1 MB, and of 1 MB as one line and as 131,072 short lines, each
// beside the bare widget and the bare QSaveFile; and of 1 MB whose lines end in a lone LF, too
// long for CR LF, which opens as its bytes: one line.
// Run: build/bench/bench_files (a Release build; the offscreen platform is chosen here).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QSaveFile>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "app/CranvelApp.h"
#include "bench/BareEdit.h"
#include "bench/JapaneseText.h"
#include "editing/CranvelDoc.h"
#include "editing/CranvelView.h"
#include "platform/Document.h"
#include "platform/qt/controls/EditControl.h"
#include "platform/testing/TestSession.h"
#include "platform/text/Cp932.h"
#include "res/Resources.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The Japanese text as UTF-8 with LF line ends, cut after its last whole line that fits and
// filled up with "a" to exactly `size` bytes.
std::string AsUtf8Lf(const std::string& cp932Text, std::size_t size) {
    std::string utf8 = cp932::ToUtf8(cp932Text).value();
    std::erase(utf8, '\r');
    utf8.resize(utf8.rfind('\n', size - 1) + 1);
    utf8.append(size - utf8.size(), 'a');
    return utf8;
}

struct Files {
    Files() : session(AppResources()) {
        folder = session.ConfigHome() / "files";
        fs::create_directories(folder);
        bytes = bench::MakeJapaneseText(CEditView::nMaxSize);
        const std::string utf8 = AsUtf8Lf(bytes, CEditView::nMaxSize);
        // Two files of each text: opening the one that is open already reads nothing.
        for (const char* name : {"a.txt", "b.txt"})
            WriteFile(folder / name, bytes);
        for (const char* name : {"a-utf8.txt", "b-utf8.txt"})
            WriteFile(folder / name, utf8);
        session.Start();
        const std::u16string text = cp932::Decode(bytes);
        plain = QString(reinterpret_cast<const QChar*>(text.data()),
                        static_cast<qsizetype>(text.size()));
        QPlainTextEdit& edit = Edit();
        bench::MatchTheEditsLook(bare, edit, edit.size());
        bare.show();
    }
    ~Files() { session.Close(); }
    QPlainTextEdit& Edit() {
        return dynamic_cast<platform::qt::EditControl&>(*platform::qt::NativeOf(theApp.m_pView))
            .Edit();
    }
    TestSession session;
    fs::path folder;
    std::string bytes;
    QString plain;
    QPlainTextEdit bare;
    // Opens so far: the next opens "a" when it is odd, "b" when even, across repetitions too,
    // so that no open finds its file open already.
    int opens = 0;
};

// The first paint of what the widget shows.
void Paint(QPlainTextEdit& w) {
    QApplication::processEvents();
    w.viewport()->repaint();
}

// Opens the files named `a<suffix>` and `b<suffix>` by turns; false when one did not open.
bool OpenByTurns(benchmark::State& state, Files& f, const std::string& suffix) {
    for (auto _ : state) {
        const fs::path file = f.folder / ((++f.opens % 2 ? "a" : "b") + suffix);
        if (!theApp.OpenDocumentFile(file.c_str())) {
            state.SkipWithError("the file did not open");
            return false;
        }
        Paint(f.Edit());
    }
    return true;
}

void OpenInTheEditor(benchmark::State& state, Files& f) {
    if (OpenByTurns(state, f, ".txt") &&
        theApp.m_nCount != static_cast<std::int32_t>(CEditView::nMaxSize))
        state.SkipWithError("the file was not counted");
}

void OpenUtf8LfInTheEditor(benchmark::State& state, Files& f) {
    constexpr textform::Form kUtf8Lf{textform::Encoding::Utf8, textform::LineEnds::Lf};
    const auto* doc = dynamic_cast<CranvelDoc*>(theApp.m_pView->GetDocument());
    if (OpenByTurns(state, f, "-utf8.txt") && (!doc || doc->GetForm() != kUtf8Lf))
        state.SkipWithError("the file did not open as UTF-8 with LF line ends");
}

void SetPlainTextOfABareWidget(benchmark::State& state, Files& f) {
    for (auto _ : state) {
        f.bare.setPlainText(f.plain);
        Paint(f.bare);
    }
}

// Saves what `opened` holds to another file; both have the longest file's size.
void SaveFrom(benchmark::State& state, Files& f, const char* opened) {
    const fs::path file = f.folder / "saved.txt";
    theApp.OpenDocumentFile((f.folder / opened).c_str());
    CDocument& doc = *theApp.m_pView->GetDocument();
    for (auto _ : state)
        if (!doc.OnSaveDocument(file.c_str()))
            state.SkipWithError("the save failed");
    if (fs::file_size(file) != CEditView::nMaxSize)
        state.SkipWithError("the file has the wrong size");
}

void SaveFromTheEditor(benchmark::State& state, Files& f) {
    SaveFrom(state, f, "a.txt");
}

void SaveUtf8LfFromTheEditor(benchmark::State& state, Files& f) {
    SaveFrom(state, f, "a-utf8.txt");
}

// The same text saved onto a file with a second link, which is written in place: its old bytes
// go to a private copy first.
void SaveInPlaceFromTheEditor(benchmark::State& state, Files& f) {
    const fs::path file = f.folder / "linked.txt";
    std::ofstream(file, std::ios::binary)
        .write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
    fs::remove(f.folder / "linked-too.txt");
    fs::create_hard_link(file, f.folder / "linked-too.txt");
    theApp.OpenDocumentFile((f.folder / "a.txt").c_str());
    CDocument& doc = *theApp.m_pView->GetDocument();
    for (auto _ : state)
        if (!doc.OnSaveDocument(file.c_str()))
            state.SkipWithError("the save failed");
    if (fs::file_size(f.folder / "linked-too.txt") != CEditView::nMaxSize ||
        fs::hard_link_count(file) != 2)
        state.SkipWithError("the other link does not hold the text");
}

void BareSave(benchmark::State& state, const fs::path& path, const std::string& bytes) {
    const QString file = QFile::decodeName(path.c_str());
    for (auto _ : state) {
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
            out.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
                static_cast<qint64>(bytes.size()) ||
            !out.commit())
            state.SkipWithError("the bare save failed");
    }
}

void WriteWithABareSaveFile(benchmark::State& state, Files& f) {
    BareSave(state, f.folder / "bare.txt", f.bytes);
}

// A text of one shape, in two files to open by turns.
struct Shape {
    const char* name;
    std::string bytes;
    QString plain; // as the bare widget gets it
};

std::vector<Shape> MakeShapes(const fs::path& folder) {
    constexpr std::size_t kFull = CEditView::nMaxSize;
    // Lines of about 80 bytes ended by LF, up to the longest file: with CR LF it would be too
    // long, so it opens as its bytes, each LF a mark within one line.
    std::string loneLfs = bench::MakeJapaneseText(kFull + kFull / 40);
    std::erase(loneLfs, '\r');
    loneLfs.resize(kFull);
    std::vector<Shape> shapes = {
        {"10KB", bench::MakeJapaneseText(10 << 10), {}},
        {"100KB", bench::MakeJapaneseText(100 << 10), {}},
        {"1MB", bench::MakeJapaneseText(kFull), {}},
        {"1MB_one_line", bench::MakeJapaneseLines(kFull, 1), {}},
        {"1MB_131072_lines", bench::MakeJapaneseLines(kFull, 131'072), {}},
        {"1MB_lone_LFs", loneLfs, {}},
    };
    for (Shape& s : shapes) {
        for (const char* turn : {"a-", "b-"})
            WriteFile(folder / (turn + std::string(s.name) + ".txt"), s.bytes);
        const std::u16string text = cp932::Decode(s.bytes);
        s.plain = QString(reinterpret_cast<const QChar*>(text.data()),
                          static_cast<qsizetype>(text.size()));
    }
    return shapes;
}

void OpenShape(benchmark::State& state, Files& f, const Shape& s) {
    for (auto _ : state) {
        const fs::path file =
            f.folder / ((++f.opens % 2 ? "a-" : "b-") + std::string(s.name) + ".txt");
        if (!theApp.OpenDocumentFile(file.c_str()))
            state.SkipWithError("the file did not open");
        Paint(f.Edit());
    }
    if (static_cast<std::size_t>(theApp.m_pView->GetBufferLength()) != s.bytes.size())
        state.SkipWithError("the file did not open whole");
}

void SetPlainTextOfShape(benchmark::State& state, Files& f, const Shape& s) {
    for (auto _ : state) {
        f.bare.setPlainText(s.plain);
        Paint(f.bare);
    }
}

void SaveShape(benchmark::State& state, Files& f, const Shape& s) {
    const fs::path file = f.folder / "saved-shape.txt";
    theApp.OpenDocumentFile((f.folder / ("a-" + std::string(s.name) + ".txt")).c_str());
    CDocument& doc = *theApp.m_pView->GetDocument();
    for (auto _ : state)
        if (!doc.OnSaveDocument(file.c_str()))
            state.SkipWithError("the save failed");
    std::ifstream in(file, std::ios::binary);
    if (std::string(std::istreambuf_iterator<char>(in), {}) != s.bytes)
        state.SkipWithError("the file did not come back byte for byte");
}

void BareSaveOfShape(benchmark::State& state, Files& f, const Shape& s) {
    BareSave(state, f.folder / "bare-shape.txt", s.bytes);
}

// The editor's own process, offscreen, with the file or without: its VmRSS once it has settled.
double ResidentMegabytes(const std::string& file) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (file.empty())
            ::execl(RANVEL_PATH, RANVEL_PATH, static_cast<char*>(nullptr));
        else
            ::execl(RANVEL_PATH, RANVEL_PATH, file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    double megabytes = 0;
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            megabytes = std::stod(line.substr(6)) / 1024;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return megabytes;
}

void ResidentMemory(benchmark::State& state, Files& f) {
    double empty = 0, loaded = 0;
    for (auto _ : state) {
        empty = ResidentMegabytes({});
        loaded = ResidentMegabytes((f.folder / "a.txt").string());
    }
    state.counters["rss_empty_MB"] = empty;
    state.counters["rss_1MB_file_MB"] = loaded;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        Files files;
        benchmark::RegisterBenchmark("OpenInTheEditor", OpenInTheEditor, std::ref(files))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("SetPlainTextOfABareWidget", SetPlainTextOfABareWidget,
                                     std::ref(files))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("SaveFromTheEditor", SaveFromTheEditor, std::ref(files))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("SaveInPlaceFromTheEditor", SaveInPlaceFromTheEditor,
                                     std::ref(files))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("WriteWithABareSaveFile", WriteWithABareSaveFile,
                                     std::ref(files))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("OpenUtf8LfInTheEditor", OpenUtf8LfInTheEditor,
                                     std::ref(files))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("SaveUtf8LfFromTheEditor", SaveUtf8LfFromTheEditor,
                                     std::ref(files))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("ResidentMemory", ResidentMemory, std::ref(files))
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
        const std::vector<Shape> shapes = MakeShapes(files.folder);
        for (const Shape& s : shapes) {
            const std::string name = s.name;
            const auto shape = std::cref(s);
            // The one line of marks is timed once: its layout is what takes long.
            const bool once = name == "1MB_lone_LFs";
            auto* open = benchmark::RegisterBenchmark(("Open/" + name).c_str(), OpenShape,
                                                      std::ref(files), shape);
            auto* bare = benchmark::RegisterBenchmark(("SetPlainText/" + name).c_str(),
                                                      SetPlainTextOfShape, std::ref(files), shape);
            for (auto* b : {open, bare}) {
                b->Unit(benchmark::kMillisecond);
                if (once)
                    b->Iterations(1);
            }
            benchmark::RegisterBenchmark(("Save/" + name).c_str(), SaveShape, std::ref(files),
                                         shape)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BareSave/" + name).c_str(), BareSaveOfShape,
                                         std::ref(files), shape)
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RunSpecifiedBenchmarks();
        benchmark::ClearRegisteredBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
