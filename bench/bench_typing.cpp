// One typed character in an edit view holding an editor-sized Japanese text, beside the same
// insertion into a bare QPlainTextEdit, and the byte count on its own; then the same character
// in the running editor (gate, count, labels and message included) beside a bare widget of its
// view's size.
// Run: build/bench/bench_typing (a Release build; the offscreen platform is chosen here).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPlainTextEdit>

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

// Layout and paint, as a keystroke costs them on screen.
void Show(QPlainTextEdit& w) {
    QApplication::processEvents();
    w.viewport()->repaint();
}

// A bare widget set up as the view's edit, with its text.
void MatchBareWidget(QPlainTextEdit& bare, const QPlainTextEdit& edit, QSize size) {
    bench::MatchTheEditsLook(bare, edit, size);
    bare.setPlainText(edit.toPlainText());
    bare.moveCursor(QTextCursor::End);
    bare.show();
    Show(bare);
}

// The same あ inserted at the end of a bare widget, and taken out again untimed.
void TypeIntoBare(benchmark::State& state, QPlainTextEdit& bare) {
    const QString typed = QStringLiteral("あ");
    for (auto _ : state) {
        bare.insertPlainText(typed);
        Show(bare);
        state.PauseTiming();
        bare.textCursor().deletePreviousChar();
        Show(bare);
        state.ResumeTiming();
    }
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
        MatchBareWidget(bare, Edit(), QSize(kWidth, kHeight));
    }
    QPlainTextEdit& Edit() {
        return dynamic_cast<platform::native::EditControl&>(*view.Native()).Edit();
    }
    TypingView view;
    QPlainTextEdit bare;
};

void TypeIntoView(benchmark::State& state, Views& v) {
    for (auto _ : state) {
        v.view.SendMessage(WM_CHAR, kTyped, 1);
        v.view.SendMessage(WM_KEYUP, 0, 0);
        Show(v.Edit());
        state.PauseTiming();
        v.view.SendMessage(WM_CHAR, VK_BACK, 1);
        Show(v.Edit());
        state.ResumeTiming();
    }
    if (v.view.GetBufferLength() != kTextBytes || v.view.m_nCount != CEditView::nMaxSize)
        state.SkipWithError("the typed character did not arrive");
}

void TypeIntoBareWidget(benchmark::State& state, Views& v) {
    TypeIntoBare(state, v.bare);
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
        MatchBareWidget(bare, Edit(), Edit().size());
    }
    ~Editor() {
        session.Dialogs().answers.push_back(IDNO); // the typed text is not kept
        session.Close();
    }
    QPlainTextEdit& Edit() {
        return dynamic_cast<platform::native::EditControl&>(*view->Native()).Edit();
    }
    TestSession session;
    CranvelView* view = nullptr;
    QPlainTextEdit bare;
};

void TypeIntoRunningEditor(benchmark::State& state, Editor& e) {
    for (auto _ : state) {
        e.view->SendMessage(WM_CHAR, kTyped, 1);
        e.view->SendMessage(WM_KEYUP, 0, 0);
        QApplication::processEvents(); // the labels and the message line repaint
        Show(e.Edit());
        state.PauseTiming();
        e.view->SendMessage(WM_CHAR, VK_BACK, 1);
        Show(e.Edit());
        state.ResumeTiming();
    }
    if (theApp.m_nCount != static_cast<std::int32_t>(CEditView::nMaxSize))
        state.SkipWithError("the typed character did not arrive");
}

void TypeIntoBareWidgetOfTheEditorsSize(benchmark::State& state, Editor& e) {
    TypeIntoBare(state, e.bare);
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
        benchmark::RunSpecifiedBenchmarks();
        benchmark::ClearRegisteredBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
