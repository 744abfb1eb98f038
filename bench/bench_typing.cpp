// One typed character in an edit view holding an editor-sized Japanese text, beside the same
// insertion into a bare QPlainTextEdit, and the byte count on its own; then the same character
// in the running editor (gate, count, labels and message included) beside a bare widget of its
// view's size; each apart, and in turns with the bare widget.
// Run: build/bench/bench_typing (a Release build; the offscreen platform is chosen here).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <chrono>
#include <functional>
#include <random>
#include <string>

#include "app/CranvelApp.h"
#include "bench/BareEdit.h"
#include "bench/JapaneseText.h"
#include "editing/CranvelView.h"
#include "platform/Document.h"
#include "platform/EditView.h"
#include "platform/qt/controls/EditControl.h"
#include "platform/qt/window/NativeWindow.h"
#include "platform/testing/TestSession.h"
#include "res/Resources.h"

namespace {

// Two bytes below the view's limit, so that one typed double-byte character reaches it.
constexpr std::size_t kTextBytes = CEditView::nMaxSize - 2;
constexpr UINT kTyped = 0x82A0; // あ
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// The application's view in miniature: its window style, and its two counts for each
// character (at the character and at the key release).
class TypingView : public CEditView {
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        const BOOL result = CEditView::PreCreateWindow(cs);
        cs.style &= ~(WS_HSCROLL | ES_AUTOHSCROLL);
        return result;
    }
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap() {
        static constexpr MessageEntry kEntries[] = {
            msgmap::Message<WM_CHAR, &TypingView::OnChar>(),
            msgmap::Message<WM_KEYUP, &TypingView::OnKeyUp>(),
        };
        static constexpr MessageMap kMap{&CEditView::GetThisMessageMap, kEntries};
        return &kMap;
    }
    UINT m_nCount = 0;

private:
    void OnChar(UINT, UINT, UINT) {
        m_nCount = GetBufferLength();
        Default();
    }
    void OnKeyUp(UINT, UINT, UINT) {
        m_nCount = GetBufferLength();
        Default();
    }
};

// What is timed, out of line so that a profiler can count it alone:
// valgrind --tool=callgrind '--toggle-collect=(anonymous namespace)::Timed*'
[[gnu::noinline]] void Timed(const std::function<void()>& keystroke) {
    keystroke();
}

// Layout and paint, as a keystroke costs them on screen.
void Show(QPlainTextEdit& w) {
    QApplication::processEvents();
    w.viewport()->repaint();
}

// A bare widget set up as the view's edit, with its text and the caret's line on screen as in
// the edit; false when the two do not show the same lines.
bool MatchBareWidget(QPlainTextEdit& bare, const QPlainTextEdit& edit, QSize size) {
    bench::MatchTheEditsLook(bare, edit, size);
    bare.setPlainText(edit.toPlainText());
    bare.moveCursor(QTextCursor::End);
    bare.show();
    bare.ensureCursorVisible();
    Show(bare);
    return bare.verticalScrollBar()->value() == edit.verticalScrollBar()->value();
}

// A keystroke, and what takes it out again.
struct Keystroke {
    std::function<void()> type;
    std::function<void()> erase;
};

// One keystroke after another, each taken out again untimed; the first, which fills Qt's caches,
// untimed as well.
void TypeAndErase(benchmark::State& state, const Keystroke& k) {
    k.type();
    k.erase();
    for (auto _ : state) {
        Timed(k.type);
        state.PauseTiming();
        k.erase();
        state.ResumeTiming();
    }
}

// Two kinds of keystroke in turns, each timed on its own: the ratio of neighbouring measures,
// which a machine that others load at the same time disturbs the least. The time reported is
// the first's.
void InTurns(benchmark::State& state, const Keystroke& first, const Keystroke& second) {
    using Clock = std::chrono::steady_clock;
    const auto timed = [](const Keystroke& k) {
        const auto begin = Clock::now();
        Timed(k.type);
        const std::chrono::duration<double> took = Clock::now() - begin;
        k.erase();
        return took.count();
    };
    timed(first);
    timed(second);
    double a = 0, b = 0;
    for (auto _ : state) {
        const double one = timed(first);
        a += one;
        b += timed(second);
        state.SetIterationTime(one);
    }
    state.counters["bare_ms"] = benchmark::Counter(b * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = a / b;
}

// The same あ inserted at the end of a bare widget.
Keystroke IntoBare(QPlainTextEdit& bare) {
    return {[&bare] {
                bare.insertPlainText(QStringLiteral("あ"));
                Show(bare);
            },
            [&bare] {
                bare.textCursor().deletePreviousChar();
                Show(bare);
            }};
}

void TypeIntoBare(benchmark::State& state, QPlainTextEdit& bare, bool matched) {
    if (!matched) {
        state.SkipWithError("the bare widget does not show the caret's line as the edit does");
        return;
    }
    TypeAndErase(state, IntoBare(bare));
}

struct Views {
    Views() {
        const std::string bytes = bench::MakeJapaneseText(kTextBytes);
        view.CreateEx(0, "", "", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, kWidth, kHeight),
                      nullptr, 0xE900);
        view.SetText(bytes);
        view.SendMessage(EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
        view.SendMessage(EM_SCROLLCARET);

        Show(Edit());
        matched = MatchBareWidget(bare, Edit(), QSize(kWidth, kHeight));
    }
    QPlainTextEdit& Edit() {
        return dynamic_cast<platform::qt::EditControl&>(*platform::qt::NativeOf(&view)).Edit();
    }
    TypingView view;
    QPlainTextEdit bare;
    bool matched = false;
};

Keystroke IntoView(Views& v) {
    return {[&v] {
                v.view.SendMessage(WM_CHAR, kTyped, 1);
                v.view.SendMessage(WM_KEYUP, 0, 0);
                Show(v.Edit());
            },
            [&v] {
                v.view.SendMessage(WM_CHAR, VK_BACK, 1);
                Show(v.Edit());
            }};
}

void TypeIntoView(benchmark::State& state, Views& v) {
    TypeAndErase(state, IntoView(v));
    if (v.view.GetBufferLength() != kTextBytes || v.view.m_nCount != CEditView::nMaxSize)
        state.SkipWithError("the typed character did not arrive");
}

void TypeIntoBareWidget(benchmark::State& state, Views& v) {
    TypeIntoBare(state, v.bare, v.matched);
}

// The running editor: its view in its frame, with the real gate, count, labels and message.
struct Editor {
    Editor() : session(AppResources()) {
        session.Start();
        view = theApp.m_pView;
        view->SetText(bench::MakeJapaneseText(kTextBytes));
        view->SendMessage(EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
        view->SendMessage(EM_SCROLLCARET);
        session.Pump();

        Show(Edit());
        matched = MatchBareWidget(bare, Edit(), Edit().size());
    }
    ~Editor() {
        session.Dialogs().answers.push_back(IDNO); // the typed text is not kept
        session.Close();
    }
    QPlainTextEdit& Edit() {
        return dynamic_cast<platform::qt::EditControl&>(*platform::qt::NativeOf(view)).Edit();
    }
    TestSession session;
    CranvelView* view = nullptr;
    QPlainTextEdit bare;
    bool matched = false;
};

Keystroke IntoRunningEditor(Editor& e) {
    return {[&e] {
                e.view->SendMessage(WM_CHAR, kTyped, 1);
                e.view->SendMessage(WM_KEYUP, 0, 0);
                QApplication::processEvents(); // the labels and the message line repaint
                Show(e.Edit());
            },
            [&e] {
                e.view->SendMessage(WM_CHAR, VK_BACK, 1);
                Show(e.Edit());
            }};
}

void TypeIntoRunningEditor(benchmark::State& state, Editor& e) {
    TypeAndErase(state, IntoRunningEditor(e));
    if (theApp.m_nCount != static_cast<std::int32_t>(CEditView::nMaxSize))
        state.SkipWithError("the typed character did not arrive");
}

void TypeIntoBareWidgetOfTheEditorsSize(benchmark::State& state, Editor& e) {
    TypeIntoBare(state, e.bare, e.matched);
}

void ViewInTurnsWithABareWidget(benchmark::State& state, Views& v) {
    if (!v.matched)
        state.SkipWithError("the bare widget does not show the caret's line as the edit does");
    else
        InTurns(state, IntoView(v), IntoBare(v.bare));
}

void RunningEditorInTurnsWithABareWidget(benchmark::State& state, Editor& e) {
    if (!e.matched)
        state.SkipWithError("the bare widget does not show the caret's line as the edit does");
    else
        InTurns(state, IntoRunningEditor(e), IntoBare(e.bare));
}

void GetBufferLength(benchmark::State& state, Views& v) {
    for (auto _ : state)
        benchmark::DoNotOptimize(v.view.GetBufferLength());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        // The widgets go before the application object does.
        Views views;
        Editor editor;
        benchmark::RegisterBenchmark("TypeIntoView", TypeIntoView, std::ref(views))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("TypeIntoBareWidget", TypeIntoBareWidget, std::ref(views))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("GetBufferLength", GetBufferLength, std::ref(views))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("TypeIntoRunningEditor", TypeIntoRunningEditor,
                                     std::ref(editor))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("TypeIntoBareWidgetOfTheEditorsSize",
                                     TypeIntoBareWidgetOfTheEditorsSize, std::ref(editor))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("ViewInTurnsWithABareWidget", ViewInTurnsWithABareWidget,
                                     std::ref(views))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("RunningEditorInTurnsWithABareWidget",
                                     RunningEditorInTurnsWithABareWidget, std::ref(editor))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::ClearRegisteredBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
