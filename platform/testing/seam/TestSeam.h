#pragma once
// The seam of native operations kept in memory, for tests of the layer's portable half: no
// toolkit. Every native window holds what the layer gave it (its text, shown, enabled, its
// rectangle, the focus, its place in the tree, a control's or a bar's state); the desktop is a
// queue of posted work, an in-memory clipboard, fixed colours, screen and lock keys; the
// toolkit's dialogs answer from a script; the printer's device keeps the pages it drew. A test
// reads that state and acts as a person or the toolkit would, through the window's owner.
//
// It is exact, not a toolkit: nothing is laid out, painted or typed but what a test does.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/native/Bars.h"
#include "platform/native/Controls.h"
#include "platform/native/Desktop.h"
#include "platform/native/Dialogs.h"
#include "platform/native/Preview.h"
#include "platform/native/Print.h"
#include "platform/native/Window.h"

namespace platform::testseam {

namespace native = platform::native;

// What every window of the test realisation holds, whatever its kind.
class TestWindow {
public:
    TestWindow(native::WindowOwner& owner, const native::CreateParams& params, TestWindow* parent);
    virtual ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    // The test window of a native window of this realisation; null for none.
    static TestWindow* Of(native::Window* window);

    native::WindowOwner& Owner() const { return m_owner; }
    const native::CreateParams& Params() const { return m_params; }
    native::WindowKind Kind() const { return m_params.kind; }
    std::uint32_t Id() const { return m_params.id; }
    TestWindow* Parent() const { return m_parent; }
    const std::vector<TestWindow*>& Children() const { return m_children; }
    // The first window below this one with the id, children before grandchildren.
    TestWindow* Find(std::uint32_t id) const;
    bool HasFocus() const;
    // Shown, with every parent.
    bool OnScreen() const;
    // rect in the parent's client area made absolute; a top-level window's own.
    native::Rect ScreenRectOf() const;
    void TakeFocus(native::FocusBy by);

    std::string text;
    bool shown = false;
    bool enabled = true;
    native::Rect rect;
    bool acceptsDrops = false;
    int paintedNow = 0;
    int paintsAsked = 0;
    native::FocusBy focusedBy = native::FocusBy::Code;
    // Given by UseDialogFont, and the place in a template's order by OrderControls.
    std::optional<std::string> fontFace;
    int order = -1;
    struct DefaultKey {
        native::KeyMessage message;
        std::uint32_t vk;
    };
    std::vector<DefaultKey> defaultKeys;

private:
    native::WindowOwner& m_owner;
    native::CreateParams m_params;
    TestWindow* m_parent;
    std::vector<TestWindow*> m_children;
};

// The controls' and bars' state as the layer set it. A test finds them with dynamic_cast from
// the TestWindow.
struct StaticState {
    std::vector<std::uint8_t> icon;
};
struct ComboState {
    std::vector<std::string> items;
    int chosen = -1;
};
struct EditState {
    std::u16string units; // with "\r\n" line breaks
    std::size_t anchor = 0;
    std::size_t caret = 0;
    bool wrapAnywhere = false;
    std::vector<int> tabStops;
    int contextMenusAsked = 0;
};
struct BarState {
    std::uint32_t dockable = 0;
    std::uint32_t dockedAt = 0;
};
struct FrameState {
    std::vector<native::MenuItem> menu;
    std::vector<std::uint8_t> icon;
    native::Window* client = nullptr;
    int activated = 0;
};
struct ToolBarState {
    std::vector<native::ToolButton> buttons;
    std::vector<native::CommandState> states;
    int imageWidth = 0;
    int imageHeight = 0;
    bool flat = false, showTips = false, showPrompts = false;
};
struct StatusBarState {
    std::vector<native::StatusPane> panes;
    std::string message; // shown over the idle text; empty for none
    std::string messagePath;
    int messageMilliseconds = 0;
};
struct DialogState {
    int clientWidth = 0;
    int clientHeight = 0;
    bool modal = false; // RunModal runs
    bool ended = false;
};

// What a print device drew: each page its lines in the order put.
struct PrintedText {
    double x = 0;
    double y = 0;
    std::string bytes;
    friend bool operator==(const PrintedText&, const PrintedText&) = default;
};
struct PrintJob {
    std::string docName;
    std::string creator;
    std::vector<std::vector<PrintedText>> pages;
    bool finished = false;
    bool abandoned = false;
};

// The toolkit's dialogs answer from these queues, each in turn, and log what they were asked;
// a dialog with no answer left gives what closing it gives (IDCANCEL, or IDNO for a box without
// Cancel; no file; no printer; a cancelled progress; a closed preview) and counts as unexpected.
struct DialogScript {
    enum class Kind : std::uint8_t { Ask, ChooseFile, ChoosePrinter, Progress, Preview };
    struct Asked {
        Kind kind = Kind::Ask;
        std::string text;    // the message, the file dialog's title, the progress label
        std::string caption; // a box's; a file dialog's proposed path; a print dialog's
        // A box's MB_* type; a file dialog's 1 to open, 0 to save; a print dialog's 1 for setup.
        std::uint32_t type = 0;
        bool unexpected = false; // nothing in the script answered it
    };
    std::deque<int> answers;
    std::deque<std::optional<std::string>> files;
    // Each given the printer; true takes the choice.
    std::deque<std::function<bool(native::Printer&)>> printers;
    // How many progress reports go on before the user cancels (empty: never cancelled).
    std::optional<int> cancelProgressAfter;
    // For each preview the buttons clicked in turn, the pages shown drawn before the first and
    // after each; Close after the last unless one ended it. What each showed as it ended is kept.
    std::deque<std::vector<native::PreviewModel::Button>> previewClicks;
    struct Preview {
        int pageCount = 0;
        int currentPage = 0;
        int pagesShown = 0;
        int zoom = 0;
        std::string status;
        // Each drawing of a page: its number and what the device put on it.
        std::vector<std::pair<int, std::vector<PrintedText>>> drawn;
    };
    std::vector<Preview> previews;
    std::vector<Asked> asked;
    bool progressShown = false;
    bool canShow = true; // CanShowDialogs
};

// A printer: what the dialogs chose on it. Its device measures a half-width character 20 units
// wide, a double-byte one 40, a line 40 high.
class TestPrinter final : public native::Printer {
public:
    explicit TestPrinter(bool hasTarget) : available(hasTarget) {}
    bool Available() const override { return available; }
    int FileCopies() const override { return pdfFile.empty() ? 1 : copies; }
    bool Collate() const override { return collate; }
    std::optional<std::pair<unsigned, unsigned>> ChosenPages() const override { return chosen; }
    void ChooseAllPages() override { chosen.reset(); }
    void SetCopies(int n, bool collated) override {
        copies = n;
        collate = collated;
    }
    void SelectQueue(std::string_view name) override;
    void SelectPdfFile(std::string_view path) override;
    std::unique_ptr<native::PrintDevice> MakeDevice() override;

    bool available;
    int copies = 1;
    bool collate = true;
    std::optional<std::pair<unsigned, unsigned>> chosen;
    std::string queue;
    std::string pdfFile;
};

// The one desktop of the run. Tests set and read it directly; Reset() before each test.
struct Desktop {
    std::deque<std::function<void()>> posted;
    // A person's input: when the loop finds no posted work after idle, it takes the next; a
    // loop with neither waits for nothing and ends the test program with a message.
    std::deque<std::function<void()>> input;
    std::vector<bool> loops;
    native::Application* app = nullptr;
    int idleCalls = 0;

    bool servicesAvailable = true;
    std::optional<std::u16string> clipboard;
    std::map<int, std::uint32_t> colours; // COLOR_* index; a missing one is nullopt
    native::ScreenSize screen{1920, 1080};
    int waitCursors = 0;
    std::optional<native::LockKeys> locks; // nullopt: the display cannot be asked

    // The key event being handled, as Window::KeyModifiers and HasKeyEvent tell it.
    native::Modifiers modifiers;
    bool keyEvent = false;

    TestWindow* focus = nullptr;
    std::vector<TestWindow*> windows; // alive, in the order made
    DialogScript dialogs;
    std::vector<PrintJob> jobs; // every job a device began
    // The default printer has a target; a device's page in tenths of a millimetre (A4, 1 cm
    // margins); BeginPage of this page of a job fails (0: none does).
    bool printerAvailable = true;
    native::PageGeometry page{2100, 2970, 100, 100, 1900, 2770, 0.1};
    int failAtPage = 0;
};
Desktop& TheDesktop();
// A fresh desktop; the windows still alive are kept.
void Reset();

// The fixed system colours Reset gives: black text on a light grey face, white windows.
inline constexpr std::uint32_t kFace = 0xC0C0C0;
inline constexpr std::uint32_t kWindowBackground = 0xFFFFFF;

} // namespace platform::testseam
