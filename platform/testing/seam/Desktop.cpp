// The desktop of the test realisation: the loop over the posted work, idle time, the clipboard,
// the fixed colours, screen and lock keys.

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/testing/seam/TestSeam.h"

namespace platform::testseam {

namespace {

// COLOR_* indexes and the classic palette's values for them.
struct SystemColourEntry {
    int index;
    std::uint32_t colour;
};
constexpr SystemColourEntry kColours[] = {
    {5, kWindowBackground}, // COLOR_WINDOW
    {8, 0x000000},          // COLOR_WINDOWTEXT
    {13, 0x800000},         // COLOR_HIGHLIGHT
    {14, 0xFFFFFF},         // COLOR_HIGHLIGHTTEXT
    {15, kFace},            // COLOR_BTNFACE
    {16, 0x808080},         // COLOR_BTNSHADOW
    {17, 0x808080},         // COLOR_GRAYTEXT
    {18, 0x000000},         // COLOR_BTNTEXT
    {20, 0xFFFFFF},         // COLOR_BTNHIGHLIGHT
    {21, 0x000000},         // COLOR_3DDKSHADOW
    {22, 0xE0E0E0},         // COLOR_3DLIGHT
};

Desktop Fresh() {
    Desktop desktop;
    for (const SystemColourEntry& entry : kColours)
        desktop.colours[entry.index] = entry.colour;
    desktop.locks = native::LockKeys{};
    return desktop;
}

} // namespace

Desktop& TheDesktop() {
    // Never destroyed: windows of objects that outlive the tests (a global application) are
    // destroyed at exit and still find it.
    static Desktop* const desktop = new Desktop(Fresh());
    return *desktop;
}

void Reset() {
    Desktop& desktop = TheDesktop();
    std::vector<TestWindow*> windows = std::move(desktop.windows);
    TestWindow* focus = desktop.focus;
    native::Application* app = desktop.app;
    desktop = Fresh();
    desktop.windows = std::move(windows);
    desktop.focus = focus;
    desktop.app = app;
}

} // namespace platform::testseam

namespace platform::native {

using testseam::TheDesktop;

int RunProgram(const ProgramStart& start) {
    // No toolkit takes options of its own out.
    std::vector<std::string> arguments;
    for (int i = 0; i < start.argc && start.argv && start.argv[i]; ++i)
        arguments.emplace_back(start.argv[i]);
    return start.run ? start.run(std::move(arguments)) : 0;
}

namespace {

class TestSession final : public Session {
public:
    explicit TestSession(Application& app) : m_outer(TheDesktop().app) { TheDesktop().app = &app; }
    ~TestSession() override { TheDesktop().app = m_outer; }
    TestSession(const TestSession&) = delete;
    TestSession& operator=(const TestSession&) = delete;

private:
    Application* m_outer;
};

} // namespace

std::unique_ptr<Session> StartSession(Application& app) {
    return std::make_unique<TestSession>(app);
}

void RunLoop() {
    testseam::Desktop& desktop = TheDesktop();
    const std::size_t depth = desktop.loops.size();
    desktop.loops.push_back(true);
    while (desktop.loops[depth]) {
        if (!desktop.posted.empty()) {
            std::function<void()> work = std::move(desktop.posted.front());
            desktop.posted.pop_front();
            work();
            continue;
        }
        ++desktop.idleCalls;
        if (desktop.app)
            desktop.app->Idle();
        if (!desktop.loops[depth] || !desktop.posted.empty())
            continue;
        if (desktop.input.empty()) {
            // A person would have to act, and the test gave nothing for them to do.
            std::fputs("test seam: the loop waits for input that no test will give\n", stderr);
            std::abort();
        }
        std::function<void()> step = std::move(desktop.input.front());
        desktop.input.pop_front();
        step();
    }
    desktop.loops.pop_back();
}

void QuitLoop() {
    testseam::Desktop& desktop = TheDesktop();
    if (!desktop.loops.empty())
        desktop.loops.back() = false;
}

void QuitAllLoops() {
    for (auto&& running : TheDesktop().loops)
        running = false;
}

bool LoopRuns() {
    return !TheDesktop().loops.empty();
}

void ProcessPendingWork() {
    testseam::Desktop& desktop = TheDesktop();
    while (!desktop.posted.empty()) {
        std::function<void()> work = std::move(desktop.posted.front());
        desktop.posted.pop_front();
        work();
    }
}

bool PostWork(std::function<void()> work) {
    TheDesktop().posted.push_back(std::move(work));
    return true;
}

bool DesktopServicesAvailable() {
    return TheDesktop().servicesAvailable;
}

std::optional<std::u16string> ClipboardText() {
    return TheDesktop().clipboard;
}

void SetClipboardText(std::u16string_view text) {
    TheDesktop().clipboard = std::u16string(text);
}

std::optional<std::uint32_t> SystemColour(int index) {
    const auto& colours = TheDesktop().colours;
    if (const auto it = colours.find(index); it != colours.end())
        return it->second;
    return std::nullopt;
}

ScreenSize PrimaryScreen() {
    return TheDesktop().screen;
}

void BeginWaitCursor() {
    ++TheDesktop().waitCursors;
}

void EndWaitCursor() {
    if (TheDesktop().waitCursors > 0)
        --TheDesktop().waitCursors;
}

bool QueryLockKeys(LockKeys& locks) {
    if (!TheDesktop().locks)
        return false;
    locks = *TheDesktop().locks;
    return true;
}

} // namespace platform::native
