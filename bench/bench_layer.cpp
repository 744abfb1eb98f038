// The layer's own costs in the running application: the idle update of the toolbar buttons and
// status-bar panes (it runs whenever the message loop runs out of work), a command routed through
// view, document, frame and application, and one typed key through the input filter.
// Run: build/bench/bench_layer (a Release build; the offscreen platform is chosen here).

#include <benchmark/benchmark.h>

#include "app/CranvelApp.h"
#include "platform/AppRun.h"
#include "platform/testing/TestSession.h"
#include "res/Resources.h"

namespace {

TestSession& Session() {
    static TestSession session(AppResources());
    static const bool started = session.Start();
    (void)started;
    return session;
}

void BM_IdleUpdate(benchmark::State& state) {
    Session();
    platform::AppRun* run = theApp.LayerRun();
    for (auto _ : state)
        run->Idle();
}
BENCHMARK(BM_IdleUpdate);

// A command nobody handles asks every map on the way and the update handlers before.
void BM_UnhandledCommandRouted(benchmark::State& state) {
    Session();
    CWnd& frame = *theApp.m_pMainWnd;
    for (auto _ : state)
        benchmark::DoNotOptimize(frame.SendMessage(WM_COMMAND, ID_TOOLBAR_PLACEHOLDER_FIRST));
}
BENCHMARK(BM_UnhandledCommandRouted);

// Press and release of Backspace after a letter: WM_KEYDOWN, WM_CHAR and WM_KEYUP for both, the
// view's counting included, the text unchanged in the end.
void BM_TypedKeyAndBackspace(benchmark::State& state) {
    TestSession& session = Session();
    for (auto _ : state) {
        session.KeyClick('A');
        session.KeyClick(VK_BACK);
    }
}
BENCHMARK(BM_TypedKeyAndBackspace);

} // namespace

BENCHMARK_MAIN();
