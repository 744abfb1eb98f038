// One keystroke as the event loop delivers it: the key press and its release posted to the
// window, then the events they cause (the labels, the message line, the caret) and the paint of
// what changed, with no forced repaint; in the running editor beside a bare QPlainTextEdit of its
// view's size holding the same text, apart and in turns, and the count the editor takes three
// times a keystroke.
// Each for Japanese texts of 10 KB, 100 KB and 1 MB, and for 1 MB as one line and as 131,072
// short lines, so that the costs can be read against the size and the number of lines.
// Run: build/bench/bench_keystroke (a Release build; the offscreen platform is chosen here).

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWindow>

#include <chrono>
#include <functional>
#include <string>

#include "app/CranvelApp.h"
#include "bench/BareEdit.h"
#include "bench/JapaneseText.h"
#include "editing/CranvelView.h"
#include "platform/qt/controls/EditControl.h"
#include "platform/testing/TestSession.h"
#include "res/Resources.h"

namespace {

// Two bytes below the view's limit, so that one typed double-byte character reaches it.
constexpr std::size_t kFull = CEditView::nMaxSize - 2;

struct Shape {
    const char* name;
    std::string (*make)();
};
const Shape kShapes[] = {
    {"10KB", [] { return bench::MakeJapaneseText(10 << 10); }},
    {"100KB", [] { return bench::MakeJapaneseText(100 << 10); }},
    {"1MB", [] { return bench::MakeJapaneseText(kFull); }},
    {"1MB_one_line", [] { return bench::MakeJapaneseLines(kFull, 1); }},
    {"1MB_131072_lines", [] { return bench::MakeJapaneseLines(kFull, 131'072, 20); }},
};

// Everything the posted events cause, as the loop runs it until it would wait: events posted
// while others are delivered (the paint among them) come in the next round.
void DeliverPosted() {
    for (int round = 0; round < 4; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The loop's last word before it waits, where the editor updates its buttons.
    emit QAbstractEventDispatcher::instance()->aboutToBlock();
}

// A key pressed and let go, as the window system hands them to the window of the focus widget.
void PostKey(QWidget& focus, int key, const QString& text) {
    QWindow* window = focus.window()->windowHandle();
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(window,
                                new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

const QString kTyped = QStringLiteral("あ");
constexpr int kTypedKey = 0x3042;

// Counts the paints a widget gets, to see that a keystroke painted at all.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        paints += e->type() == QEvent::Paint;
        return false;
    }
    int paints = 0;
};

struct Editor {
    Editor() : session(AppResources()) {
        session.Start();
        view = theApp.m_pView;
        bare.show();
    }
    ~Editor() {
        session.Dialogs().answers.push_back(IDNO); // the typed text is not kept
        session.Close();
    }
    QPlainTextEdit& Edit() {
        return dynamic_cast<platform::qt::EditControl&>(*platform::qt::NativeOf(view)).Edit();
    }

    // Both hold the shape's text with the caret at its end and the caret's line on screen.
    bool Hold(const Shape& shape) {
        if (held == &shape)
            return true;
        held = nullptr;
        view->SetText(shape.make());
        view->SendMessage(EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
        view->SendMessage(EM_SCROLLCARET);
        view->SetFocus();
        session.Pump();
        bench::MatchTheEditsLook(bare, Edit(), Edit().size());
        bare.setPlainText(Edit().toPlainText());
        bare.moveCursor(QTextCursor::End);
        bare.ensureCursorVisible();
        bare.setFocus();
        DeliverPosted();
        session.Pump();
        if (bare.verticalScrollBar()->value() != Edit().verticalScrollBar()->value() ||
            !Painted(Edit()) || !Painted(bare))
            return false;
        held = &shape;
        return true;
    }

    // A keystroke into the widget paints it.
    bool Painted(QPlainTextEdit& w) {
        PaintCounter counter;
        w.viewport()->installEventFilter(&counter);
        Type(w);
        Erase(w);
        w.viewport()->removeEventFilter(&counter);
        return counter.paints >= 2;
    }
    static void Type(QPlainTextEdit& w) {
        PostKey(w, kTypedKey, kTyped);
        DeliverPosted();
    }
    static void Erase(QPlainTextEdit& w) {
        PostKey(w, Qt::Key_Backspace, QStringLiteral("\b"));
        DeliverPosted();
    }

    TestSession session;
    CranvelView* view = nullptr;
    QPlainTextEdit bare;
    const Shape* held = nullptr;
};

// The timed keystroke, out of line so that a profiler can count it alone:
// valgrind --tool=callgrind '--toggle-collect=(anonymous namespace)::TimedKeystroke*'
[[gnu::noinline]] void TimedKeystroke(QPlainTextEdit& w) {
    Editor::Type(w);
}

void Keystroke(benchmark::State& state, Editor& e, const Shape& shape, bool editor) {
    if (!e.Hold(shape)) {
        state.SkipWithError("the caret's line is not on screen in both, or nothing painted");
        return;
    }
    QPlainTextEdit& w = editor ? e.Edit() : e.bare;
    const auto before = static_cast<std::int32_t>(e.view->GetBufferLength());
    for (auto _ : state) {
        TimedKeystroke(w);
        state.PauseTiming();
        Editor::Erase(w);
        state.ResumeTiming();
    }
    Editor::Type(w);
    if (editor && theApp.m_nCount != before + 2)
        state.SkipWithError("the typed character was not counted");
    Editor::Erase(w);
}

// The editor and the bare widget in turns, each keystroke timed on its own: the ratio of two
// neighbouring measures, which a machine that others load at the same time disturbs the least.
// The time reported is the editor's.
void KeystrokesInTurns(benchmark::State& state, Editor& e, const Shape& shape) {
    if (!e.Hold(shape)) {
        state.SkipWithError("the caret's line is not on screen in both, or nothing painted");
        return;
    }
    using Clock = std::chrono::steady_clock;
    const auto timed = [](QPlainTextEdit& w) {
        const auto begin = Clock::now();
        TimedKeystroke(w);
        const std::chrono::duration<double> took = Clock::now() - begin;
        Editor::Erase(w);
        return took.count();
    };
    double editor = 0, bare = 0;
    for (auto _ : state) {
        const double one = timed(e.Edit());
        editor += one;
        bare += timed(e.bare);
        state.SetIterationTime(one);
    }
    state.counters["bare_us"] = benchmark::Counter(bare * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = editor / bare;
}

void Count(benchmark::State& state, Editor& e, const Shape& shape) {
    if (!e.Hold(shape)) {
        state.SkipWithError("the text did not arrive");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(e.view->GetBufferLength());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        // The widgets go before the application object does.
        Editor editor;
        for (const Shape& shape : kShapes) {
            const std::string name = shape.name;
            benchmark::RegisterBenchmark(("KeystrokeIntoTheEditor/" + name).c_str(), Keystroke,
                                         std::ref(editor), std::cref(shape), true)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("KeystrokeIntoABareWidget/" + name).c_str(), Keystroke,
                                         std::ref(editor), std::cref(shape), false)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("KeystrokesInTurns/" + name).c_str(), KeystrokesInTurns,
                                         std::ref(editor), std::cref(shape))
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("CountOfTheEditor/" + name).c_str(), Count,
                                         std::ref(editor), std::cref(shape))
                ->Unit(benchmark::kMicrosecond);
        }
        benchmark::RunSpecifiedBenchmarks();
        benchmark::ClearRegisteredBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
