// The seam of native operations on Win32, under Wine: windows made by MakeWindow for an owner
// that records what it is told, input delivered as the system delivers it (messages posted to
// the windows and taken by the seam's loop), and what the system's windows then hold.

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/native/Bars.h"
#include "platform/native/Controls.h"
#include "platform/native/Desktop.h"
#include "platform/native/Dialogs.h"
#include "platform/text/Cp932.h"
#include "platform/win32/NativeWindow.h"
#include "tests/support/WindowStation.h"

namespace {

namespace platn = platform::native;

// One message as the owner's Send got it. lParam stays a bare number: where it carries a pointer,
// the tests follow it inside the call and keep a copy of what it points to, not the pointer.
struct Sent {
    std::uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
};

// The owner given to the windows of these tests. It writes down each call it cares about and
// answers from its public fields, which a test sets before it delivers input. The two hooks let a
// test act in the middle of a call, as a real owner would.
class RecordingOwner final : public platn::WindowOwner {
public:
    // Records first and runs the hook after, so a hook that looks at sent finds the present
    // message there. The answer is 0 whatever the message, and a key or character is not carried
    // out by being recorded: that takes a hook which calls DefaultKey.
    std::intptr_t Send(std::uint32_t message, std::uintptr_t wParam,
                       std::intptr_t lParam) override {
        sent.push_back({message, wParam, lParam});
        // Here lParam points to a span of path strings. They are copied at once, since the Sent
        // record keeps only the address.
        if (message == WM_DROPFILES)
            for (const std::string& path : *reinterpret_cast<std::span<const std::string>*>(lParam))
                dropped.push_back(path);
        if (onSend)
            onSend(message, wParam, lParam);
        return 0;
    }
    // Keeps the message number alone; the tests that look at posted ask only which messages came
    // and in what order.
    void Post(std::uint32_t message, std::uintptr_t, std::intptr_t) override {
        posted.push_back(message);
    }
    void Notify(std::uint32_t code) override {
        notes.push_back(code);
        if (onNotify)
            onNotify(code);
    }
    void Command(std::uint32_t id) override { commands.push_back(id); }
    // Answers from two ids. disabledId is looked at first, so a command named by both fields comes
    // out disabled and unchecked. Any other command is enabled, and its last two flags are set
    // together when it is checkedId.
    platn::CommandState QueryCommand(std::uint32_t id) override {
        return id == disabledId ? platn::CommandState{false, false, false}
                                : platn::CommandState{true, id == checkedId, id == checkedId};
    }
    bool TakesKeys() override { return takesKeys; }
    // True means the owner took the key, and then no Send follows for it. The key is recorded
    // either way, so keys can hold more entries than the key messages in sent.
    bool PreTranslateKey(const platn::KeyStroke& key) override {
        keys.push_back(key);
        return key.vk == takenKey;
    }
    bool ClaimsShortcut(const platn::KeyStroke&) override { return true; }
    platn::Colours ControlColours() override { return colours; }
    std::vector<platn::ContextMenuItem> ContextMenu() override { return {}; }
    void ContentsChanged() override { ++changes; }
    std::vector<RecentFile> RecentFiles() override { return recent; }

    // Picks the records of one message in order of arrival. They are copies, so the result stays
    // as it is if more messages come in later.
    std::vector<Sent> Messages(std::uint32_t message) const {
        std::vector<Sent> found;
        for (const Sent& s : sent)
            if (s.message == message)
                found.push_back(s);
        return found;
    }

    std::vector<Sent> sent;
    std::vector<std::uint32_t> posted;
    std::vector<std::uint32_t> notes;
    std::vector<std::uint32_t> commands;
    std::vector<platn::KeyStroke> keys;
    std::vector<std::string> dropped;
    std::vector<RecentFile> recent;
    std::uint32_t disabledId = 0;
    std::uint32_t checkedId = 0;
    std::uint32_t takenKey = 0;
    bool takesKeys = true;
    // The first colour is the text's. Values are in the system's COLORREF order, blue, green, red
    // from the top byte down, so 0x0000F0 is a red of 240.
    platn::Colours colours{0x0000F0, 0xFFFFFF, 0xFFFFFF};
    int changes = 0;
    std::function<void(std::uint32_t, std::uintptr_t, std::intptr_t)> onSend;
    std::function<void(std::uint32_t)> onNotify;
};

// The application side of the session: it counts the calls that end or idle it, and gives the loop
// a way out through onIdle, which runs after the count has gone up.
class App final : public platn::Application {
public:
    void Idle() override {
        ++idles;
        if (onIdle)
            onIdle();
    }
    void EndWithoutAsking() override { ++ended; }
    // Calls canAsk during the request and keeps its answer for the test. The return value is what
    // the system's question comes down to: with keepSession false, WM_QUERYENDSESSION is answered
    // FALSE.
    bool CommitSession(const std::function<bool()>& canAsk) override {
        asked = canAsk();
        return keepSession;
    }
    void EndForLostDisplay() override {}
    int idles = 0;
    int ended = 0;
    bool asked = false;
    bool keepSession = true;
    std::function<void()> onIdle;
};

using testing_support::UseOwnWindowStation;

// The text the system's window holds, read past the seam. The buffer has one unit more than the
// length for the closing zero, and is then cut to the count really copied: for "ab" it is 3 units,
// then 2. An empty text gives 1, then 0.
std::wstring WindowText(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Runs the seam's loop until the posted work so far is done.
void Pump() {
    // Posted work runs in order, so this quit comes after all work posted before it. Tests also
    // post window messages first and count on those being handled by the time the loop ends.
    platn::PostWork([] { platn::QuitLoop(); });
    platn::RunLoop();
}

// A 4-bit BMP of two 16 x 15 images side by side.
std::vector<std::uint8_t> TwoImages() {
    constexpr int kWidth = 32;
    constexpr int kHeight = 15;
    // Rows of a BMP are padded to a multiple of four bytes. 32 pixels of 4 bits make 16 bytes; 16
    // + 3 = 19, and clearing the low two bits gives 16 again, so nothing is added here.
    constexpr int kStride = (kWidth * 4 / 8 + 3) & ~3;
    // The whole file in one zeroed block: 14 bytes of file header, 40 of info header, 64 of
    // palette and 16 * 15 = 240 of pixels, 358 in all. What is not written below stays 0, so each
    // pixel has palette index 0.
    std::vector<std::uint8_t> bmp(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + 16 * 4 +
                                  kStride * kHeight);
    BITMAPFILEHEADER file{};
    // The letters "BM" as a little-endian word, which a BMP file must begin with.
    file.bfType = 0x4D42;
    file.bfSize = static_cast<DWORD>(bmp.size());
    // The pixels start right after the palette, at byte 14 + 40 + 64 = 118. This must agree with
    // the layout of the block above.
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + 16 * 4;
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = kWidth;
    info.biHeight = kHeight;
    info.biPlanes = 1;
    info.biBitCount = 4;
    info.biClrUsed = 16;
    // The headers are copied in as bytes because the info header begins at byte 14, which is not
    // aligned for its 32-bit fields.
    std::memcpy(bmp.data(), &file, sizeof file);
    std::memcpy(bmp.data() + sizeof file, &info, sizeof info);
    std::uint8_t* palette = bmp.data() + sizeof file + sizeof info;
    // A palette entry has four bytes, blue, green, red and one reserved, so entry 1 begins at byte
    // 4. The three colours are equal and their order does not matter.
    palette[4 * 1 + 0] = palette[4 * 1 + 1] = palette[4 * 1 + 2] = 192; // light grey
    return bmp;
}

// Gives each test a running session and a shown frame of 640 x 480 with frameOwner behind it.
// Further windows come from Make and are held in children, so a test can work with plain
// references.
class NativeSeamTest : public ::testing::Test {
public:
    // The window station has to be set before the session starts and the first window is made. If
    // an assertion here fails, the test's body is skipped but TearDown still runs, so TearDown
    // must do with members that are still null.
    void SetUp() override {
        ASSERT_TRUE(UseOwnWindowStation());
        session = platn::StartSession(app);
        platn::CreateParams frameParams;
        frameParams.kind = platn::WindowKind::Frame;
        frameParams.style = WS_OVERLAPPEDWINDOW;
        frameParams.rect = {0, 0, 640, 480};
        frame = platn::MakeWindow(frameOwner, frameParams, nullptr);
        ASSERT_NE(frame, nullptr);
        frame->Show(true);
    }
    // Goes from the inside out: child windows before the frame, since the system destroys a
    // window's children along with it, and the session last, after the windows made under it.
    void TearDown() override {
        children.clear();
        frame.reset();
        session.reset();
    }

    // Makes a visible window, in the frame unless a parent is given, and returns it as the
    // interface the test names. The vector owns it through a pointer, so the reference holds when
    // later calls make the vector grow. A kind that does not fit the asked interface ends in
    // std::bad_cast. The default id, 7, is the one a control's WM_COMMAND must carry.
    template <class Kind>
    Kind& Make(RecordingOwner& owner, platn::WindowKind kind, std::uint32_t style,
               platn::Rect rect = {0, 0, 200, 100}, platn::Window* parent = nullptr,
               std::uint32_t barStyle = 0, std::uint32_t id = 7) {
        platn::CreateParams params;
        params.kind = kind;
        params.style = style | WS_VISIBLE;
        params.rect = rect;
        params.id = id;
        params.barStyle = barStyle;
        children.push_back(platn::MakeWindow(owner, params, parent ? parent : frame.get()));
        EXPECT_NE(children.back(), nullptr);
        return dynamic_cast<Kind&>(*children.back());
    }

    platn::FrameWindow& Frame() { return dynamic_cast<platn::FrameWindow&>(*frame); }
    // The system's handle behind a seam window. With it the tests send messages as the system or
    // another program would, and check the real window instead of the seam's own account of it.
    static HWND Hwnd(platn::Window& w) { return win32::BaseOf(&w)->Handle(); }

    // The order of these members matters: they are destroyed from the last to the first, so
    // windows go before frameOwner and the session before app, which each of them refers to.
    App app;
    std::unique_ptr<platn::Session> session;
    RecordingOwner frameOwner;
    std::unique_ptr<platn::Window> frame;
    std::vector<std::unique_ptr<platn::Window>> children;
};

// A menu item for a command. With recentFiles set the item only holds a place: when its popup
// opens, the owner's recent files are put there, with ids counting up from this one.
platn::MenuItem Command(std::uint32_t id, std::string text, std::string prompt,
                        bool recentFiles = false) {
    platn::MenuItem item;
    item.id = id;
    item.text = std::move(text);
    item.prompt = std::move(prompt);
    item.recentFiles = recentFiles;
    return item;
}

platn::MenuItem Separator() {
    platn::MenuItem item;
    item.type = platn::MenuItem::Type::Separator;
    return item;
}

} // namespace

// Two loops are nested here. The second piece of work posts the third and starts an inner loop;
// the third ends that loop, so 4 is written only after 3. The outer loop must survive this and go
// on to an idle.
TEST_F(NativeSeamTest, PostedWorkRunsInOrderAndIdleFollowsOnceTheQueueIsEmpty) {
    std::vector<int> order;
    int idlesBefore = -1;
    platn::PostWork([&] { order.push_back(1); });
    platn::PostWork([&] {
        order.push_back(2);
        // A modal loop inside: QuitLoop ends it alone.
        platn::PostWork([&] {
            order.push_back(3);
            platn::QuitLoop();
        });
        platn::RunLoop();
        order.push_back(4);
        idlesBefore = app.idles;
    });
    app.onIdle = [&] {
        // Idle may also come while the inner loop runs, when order holds fewer than four entries.
        // Quitting then would end the wrong loop, so the hook waits until the second piece of work
        // is done.
        if (order.size() == 4)
            platn::QuitLoop();
    };
    platn::RunLoop();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_GT(app.idles, idlesBefore);
    // The loop reports itself as not running only when the outermost one has returned as well.
    EXPECT_FALSE(platn::LoopRuns());
}

// The owner has no hook here, so it refuses each key simply by doing nothing. That separates two
// steps: what the owner is offered, and what would enter the text.
TEST_F(NativeSeamTest, KeysGoToTheLayerFirstAndCharactersArriveAsCodePage932Codes) {
    RecordingOwner owner;
    auto& edit = Make<platn::EditWindow>(owner, platn::WindowKind::Edit, WS_CHILD | ES_MULTILINE);
    HWND hwnd = Hwnd(edit);
    owner.takenKey = VK_F2; // an accelerator's key
    PostMessageW(hwnd, WM_KEYDOWN, VK_F2, 1);
    PostMessageW(hwnd, WM_KEYDOWN, 'A', 1);
    PostMessageW(hwnd, WM_CHAR, 0x3042, 1);     // あ
    PostMessageW(hwnd, WM_CHAR, 0xFF76, 1);     // half-width カ
    PostMessageW(hwnd, WM_CHAR, 0xD83D, 1);     // 😀, a character the code page lacks,
    PostMessageW(hwnd, WM_CHAR, 0xDE00, 1);     // in two halves
    PostMessageW(hwnd, WM_IME_CHAR, 0x6F22, 1); // 漢 from an input method
    // The top two bits of lParam mark a key that was down and is now let go; the low word is the
    // repeat count, 1.
    PostMessageW(hwnd, WM_KEYUP, 'A', 0xC0000001);
    Pump();

    // F2 down, A down and A up. The characters are not among them: they come through Send as
    // WM_CHAR and are not offered to PreTranslateKey. The check is an ASSERT because the next
    // lines index the list.
    ASSERT_EQ(owner.keys.size(), 3u);
    EXPECT_EQ(owner.keys[0].vk, static_cast<std::uint32_t>(VK_F2));
    EXPECT_TRUE(owner.keys[2].release);
    const std::vector<Sent> downs = owner.Messages(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 1u) << "the key the layer took goes no further";
    EXPECT_EQ(downs[0].wParam, static_cast<std::uintptr_t>('A'));
    EXPECT_EQ(owner.Messages(WM_KEYUP).size(), 1u);

    const std::vector<Sent> chars = owner.Messages(WM_CHAR);
    // Five character messages give four characters, as the two halves of the surrogate pair are
    // joined before the owner hears of them. The input method's WM_IME_CHAR arrives as an ordinary
    // WM_CHAR.
    ASSERT_EQ(chars.size(), 4u);
    const struct {
        std::uintptr_t code;
        // A two-byte character has its lead byte in the high half, 0x82A0 for あ, and a single-byte
        // one is just its byte, 0xB6. A character outside the code page becomes '?' with a flag in
        // lParam, which tells it from a question mark really typed.
        bool replaced;
    } kExpected[] = {{0x82A0, false}, {0xB6, false}, {'?', true}, {0x8ABF, false}};
    for (std::size_t i = 0; i < chars.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(chars[i].wParam, kExpected[i].code);
        EXPECT_EQ((chars[i].lParam & platn::kReplacedCharacter) != 0, kExpected[i].replaced);
    }
    EXPECT_EQ(edit.Size(), 0u) << "nothing enters unless the layer lets it";
}

TEST_F(NativeSeamTest, TheSystemsHandlingOfACharacterEntersItAndTellsTheLayer) {
    RecordingOwner owner;
    auto& edit = Make<platn::EditWindow>(owner, platn::WindowKind::Edit, WS_CHILD | ES_MULTILINE);
    // The hook passes 0 for the code, so DefaultKey has to enter the character of the message now
    // being handled. The owner could not supply it: it was shown only a '?'.
    owner.onSend = [&](std::uint32_t message, std::uintptr_t, std::intptr_t) {
        if (message == WM_CHAR)
            edit.DefaultKey(platn::KeyMessage::Character, 0);
    };
    PostMessageW(Hwnd(edit), WM_CHAR, 0xD83D, 1);
    PostMessageW(Hwnd(edit), WM_CHAR, 0xDE00, 1);
    Pump();
    EXPECT_EQ(edit.Contents(), u"\U0001F600") << "both halves, as they came";
    // At least one report, not exactly one: the two halves may be entered, and told of, one after
    // the other.
    EXPECT_GE(owner.changes, 1);
}

// With an owner that hands each key back to the system, movement works as usual but Delete leaves
// the text alone: changing the text is left to the owner, which would do it through the edit's
// other methods.
TEST_F(NativeSeamTest, TheSystemsKeysMoveTheCaretButChangeNoText) {
    RecordingOwner owner;
    auto& edit = Make<platn::EditWindow>(owner, platn::WindowKind::Edit, WS_CHILD | ES_MULTILINE);
    edit.SetWholeText(u"ab", false);
    owner.onSend = [&](std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
        if (message == WM_KEYDOWN)
            edit.DefaultKey(platn::KeyMessage::Down, static_cast<std::uint32_t>(wParam));
    };
    PostMessageW(Hwnd(edit), WM_KEYDOWN, VK_RIGHT, 1);
    PostMessageW(Hwnd(edit), WM_KEYDOWN, VK_DELETE, 1);
    Pump();
    // The caret began at 0 and Right took it to 1. Delete, with "b" before it, did nothing.
    EXPECT_EQ(edit.Caret(), 1u);
    edit.DefaultKey(platn::KeyMessage::Down, VK_END); // sent by code, without a key event
    EXPECT_EQ(edit.Caret(), 2u);
    // Delete is tried once more from the start of the text, this time called directly, so the rule
    // holds with and without a key message behind it. Both the seam's text and the system window's
    // are checked.
    edit.Select(0, 0);
    edit.DefaultKey(platn::KeyMessage::Down, VK_DELETE);
    EXPECT_EQ(edit.Contents(), u"ab");
    EXPECT_EQ(WindowText(Hwnd(edit)), L"ab");
    EXPECT_EQ(owner.changes, 0);
}

// Positions count UTF-16 units after line breaks have been turned into CR LF, so they can differ
// from positions in the string handed in. The numbers below follow from that.
TEST_F(NativeSeamTest, EditTextTakesTheSystemsLineBreaksAndNoLimitOfItsOwn) {
    RecordingOwner owner;
    auto& edit = Make<platn::EditWindow>(owner, platn::WindowKind::Edit, WS_CHILD | ES_MULTILINE);
    edit.SetWholeText(u"あ\nい", false);
    EXPECT_EQ(edit.LineBreak(), u"\r\n");
    EXPECT_EQ(edit.Contents(), u"あ\r\nい");
    EXPECT_EQ(WindowText(Hwnd(edit)), L"あ\r\nい");
    EXPECT_EQ(edit.Caret(), 0u);

    // The text is あ CR LF い, and units 1 and 2 are the line break to be replaced. The new piece
    // grows from 3 units to 5, so the caret lands behind it at 1 + 5 = 6 and the text has 7 units.
    edit.Replace(1, 3, u"\nう\n");
    EXPECT_EQ(edit.Contents(), u"あ\r\nう\r\nい");
    EXPECT_EQ(edit.Caret(), 6u);
    // Slice takes a start and an end that is not included. The units are now あ, CR, LF, う, CR, LF,
    // い, so 3 to 4 is う alone.
    EXPECT_EQ(edit.Slice(3, 4), u"う");
    EXPECT_EQ(edit.UnitAt(1), u'\r');
    EXPECT_EQ(edit.NextCharacter(1), 3u) << "a line break is one character";

    // Past the EDIT's own 30000 characters: the layer keeps the limit.
    std::u16string many;
    // 6100 times 5 units is 30500, and with the 7 already there 30507. The system's own length is
    // compared too, since its control could have cut the text while the seam still counted it
    // whole.
    for (int i = 0; i < 6100; ++i)
        many += u"word ";
    edit.Replace(edit.Size(), edit.Size(), many);
    EXPECT_EQ(edit.Size(), 7u + many.size());
    EXPECT_EQ(static_cast<std::size_t>(GetWindowTextLengthW(Hwnd(edit))), edit.Size());
    // SetText and Text work in code page 932 bytes, unlike SetWholeText and Contents, which take
    // and give UTF-16.
    edit.SetText("\x82\xA0\r\n"); // あ CR LF, as a window text
    EXPECT_EQ(edit.Contents(), u"あ\r\n");
    EXPECT_EQ(edit.Text(), "\x82\xA0\r\n");
    EXPECT_EQ(owner.changes, 0) << "the layer's own changes are not reported back";
}

TEST_F(NativeSeamTest, ASelectionKeepsWhichEndTheCaretIsAt) {
    RecordingOwner owner;
    auto& edit = Make<platn::EditWindow>(owner, platn::WindowKind::Edit, WS_CHILD | ES_MULTILINE);
    edit.SetWholeText(u"abcdef", false);
    // The anchor is given first and the caret second. EM_GETSEL below reports only the lower and
    // the upper end, so it cannot say by itself where the caret is; Anchor and Caret can.
    edit.Select(1, 4);
    EXPECT_EQ(edit.Anchor(), 1u);
    EXPECT_EQ(edit.Caret(), 4u);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(Hwnd(edit), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 4u);
}

// These messages are sent, not posted, so each is dealt with before SendMessageW returns and no
// loop is needed. The edit must stay empty: a paste, a replacement or a new text is only put to
// the owner.
TEST_F(NativeSeamTest, OtherProgramsEditsReachTheLayerInsteadOfTheText) {
    RecordingOwner owner;
    auto& edit = Make<platn::EditWindow>(owner, platn::WindowKind::Edit, WS_CHILD | ES_MULTILINE);
    std::string replacement;
    owner.onSend = [&](std::uint32_t message, std::uintptr_t, std::intptr_t lParam) {
        // The sender gives a wide string, but the owner gets a string_view of code page 932 bytes.
        // The hook copies it while the call lasts, because the view owns nothing.
        if (message == EM_REPLACESEL || message == WM_SETTEXT)
            replacement = std::string(*reinterpret_cast<const std::string_view*>(lParam));
    };
    SendMessageW(Hwnd(edit), WM_PASTE, 0, 0);
    EXPECT_EQ(owner.Messages(WM_PASTE).size(), 1u);
    SendMessageW(Hwnd(edit), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"日本"));
    EXPECT_EQ(replacement, cp932::Encode(u"日本"));
    SendMessageW(Hwnd(edit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"ｶﾅ"));
    // Half-width kana take one byte each in code page 932, so the two characters come out as two
    // bytes.
    EXPECT_EQ(replacement, "\xB6\xC5");
    EXPECT_EQ(edit.Size(), 0u);
}

TEST_F(NativeSeamTest, AComboBoxShowsThePickWhenItTellsOfIt) {
    RecordingOwner owner;
    auto& combo = Make<platn::ComboBoxWindow>(owner, platn::WindowKind::ComboBox,
                                              WS_CHILD | CBS_DROPDOWN, {0, 0, 120, 200});
    // The height of 200 given above covers the list when it is dropped down, as the system counts
    // it for this style, not just the field.
    EXPECT_TRUE(combo.IsEditable());
    EXPECT_EQ(combo.AddItem("10"), 0);
    EXPECT_EQ(combo.AddItem("\x8C\x78\x8D\x90\x82\xB7\x82\xE9"), 1); // 警告する
    EXPECT_EQ(combo.Count(), 2);
    // Adding items picks none of them; -1 stands for no choice.
    EXPECT_EQ(combo.Chosen(), -1);
    EXPECT_EQ(combo.Item(1), "\x8C\x78\x8D\x90\x82\xB7\x82\xE9");

    std::string shownAtNote;
    // The text is read inside the notification, since a check made afterwards could not tell
    // whether the field was already up to date when the owner was told.
    owner.onNotify = [&](std::uint32_t) { shownAtNote = combo.Text(); };
    // A pick from the list, as the system tells the box's parent.
    SendMessageW(Hwnd(combo), CB_SETCURSEL, 1, 0);
    // CB_SETCURSEL moves the choice without telling anyone, so the parent's WM_COMMAND is sent by
    // hand. It holds the control's id, 7, in the low word and the notification in the high word,
    // and the frame has to pass it on to the combo box's owner.
    SendMessageW(Hwnd(*frame), WM_COMMAND, MAKEWPARAM(7, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Hwnd(combo)));
    EXPECT_EQ(owner.notes, (std::vector<std::uint32_t>{CBN_SELCHANGE}));
    EXPECT_EQ(shownAtNote, combo.Item(1));

    combo.Choose(-1);
    EXPECT_EQ(combo.Chosen(), -1);
    EXPECT_EQ(combo.Text(), "");
    EXPECT_EQ(owner.notes.size(), 1u) << "choosing in code tells nothing";
}

// The system asks a control's parent for its colours, so the question goes to the frame, which
// must find the label from lParam and answer with what the label's owner says.
TEST_F(NativeSeamTest, AControlPaintsInTheColoursItsOwnerGives) {
    RecordingOwner owner;
    auto& label = Make<platn::StaticWindow>(owner, platn::WindowKind::Static, WS_CHILD);
    label.SetText("\x94\xBC\x8A\x70\x81\x81 0"); // 半角＝ 0
    EXPECT_EQ(WindowText(Hwnd(label)), L"半角＝ 0");
    EXPECT_EQ(label.Text(), "\x94\xBC\x8A\x70\x81\x81 0");
    HDC dc = GetDC(Hwnd(label));
    // Two colours in turn show that the owner is asked at each painting: a colour remembered from
    // the first round would fail the second.
    for (const std::uint32_t colour : {0x0000F0u, 0x00AD00u}) {
        SCOPED_TRACE(colour);
        owner.colours = {colour, 0xFFFFFF, 0xFFFFFF};
        const auto brush = reinterpret_cast<HBRUSH>(
            SendMessageW(Hwnd(*frame), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                         reinterpret_cast<LPARAM>(Hwnd(label))));
        // The answer comes in two parts: the returned brush fills the background, and the text
        // colour is set on the device context that was passed in.
        LOGBRUSH info{};
        ASSERT_TRUE(GetObjectW(brush, sizeof info, &info));
        EXPECT_EQ(info.lbColor, 0xFFFFFFu);
        EXPECT_EQ(GetTextColor(dc), colour);
    }
    ReleaseDC(Hwnd(label), dc);
}

// Bars take their strips from the frame's edges in the order they were made, and the view gets
// what is left. The order of the Make calls is therefore part of what is tested.
TEST_F(NativeSeamTest, TheFrameLaysItsBarsOutAroundTheView) {
    RecordingOwner toolOwner, statusOwner, panelOwner, viewOwner;
    auto& tools = Make<platn::ToolBarWindow>(toolOwner, platn::WindowKind::ToolBar, WS_CHILD, {},
                                             nullptr, 0x2000 | 0x0010, 59392);
    const std::vector<std::uint8_t> bmp = TwoImages();
    const platn::ToolButton buttons[] = {
        {57600, "New", "Make a new text"}, {0, "", ""}, {57601, "Open", "Open a file"}};
    ASSERT_TRUE(tools.Load(bmp, 16, 15, buttons, true, true, true));
    auto& status = Make<platn::StatusBarWindow>(statusOwner, platn::WindowKind::StatusBar, WS_CHILD,
                                                {}, nullptr, 0x8000, 59393);
    auto& panel = Make<platn::DialogBarWindow>(panelOwner, platn::WindowKind::DialogBar, WS_CHILD,
                                               {}, nullptr, 0x8000, 9);
    panel.SetClientSize(600, 40);
    auto& view =
        Make<platn::EditWindow>(viewOwner, platn::WindowKind::Edit, WS_CHILD | ES_MULTILINE);
    // From here on the frame gives the view the room between the bars, in place of the rectangle
    // it was made with.
    Frame().SetClient(view);

    // Window rectangles come in screen coordinates. The two corners are mapped into the parent's
    // client area, so that places can be compared with each other and with the frame's client
    // rectangle.
    auto place = [](platn::Window& w) {
        RECT r{};
        GetWindowRect(Hwnd(w), &r);
        MapWindowPoints(nullptr, GetParent(Hwnd(w)), reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    RECT client{};
    GetClientRect(Hwnd(*frame), &client);
    const RECT bar = place(tools);
    const RECT line = place(status);
    const RECT limits = place(panel);
    const RECT text = place(view);
    EXPECT_EQ(bar.top, 0);
    // Image height 15 plus 7 makes a button of 22, and the bar adds 4 around it: 26, which is also
    // where the view begins. ItemRect further down gives the button alone, 23 x 22.
    EXPECT_EQ(bar.bottom - bar.top, 15 + 7 + 4);
    EXPECT_EQ(text.top, bar.bottom);
    EXPECT_EQ(line.bottom, client.bottom);
    EXPECT_EQ(limits.bottom, line.top) << "the status bar, made first, lies outermost";
    EXPECT_EQ(limits.bottom - limits.top, 40);
    EXPECT_EQ(text.bottom, limits.top);
    EXPECT_EQ(text.right, client.right);

    panel.Show(false);
    EXPECT_EQ(place(view).bottom, line.top) << "a hidden bar leaves its room to the view";

    const platn::Rect first = tools.ItemRect(0);
    EXPECT_EQ(first.Width(), 16 + 7);
    EXPECT_EQ(first.Height(), 15 + 7);
}

// Mouse positions are in the bar's own client coordinates, and the bar moves as it is dragged, so
// the same numbers mean another place on the screen after a move.
TEST_F(NativeSeamTest, ABarDraggedByItsBackgroundFloatsAndDocksAtTheEdgeItIsDroppedOn) {
    RecordingOwner panelOwner, viewOwner;
    auto& panel = Make<platn::DialogBarWindow>(panelOwner, platn::WindowKind::DialogBar, WS_CHILD,
                                               {}, nullptr, 0x2000, 9);
    panel.SetClientSize(300, 40);
    auto& view =
        Make<platn::EditWindow>(viewOwner, platn::WindowKind::Edit, WS_CHILD | ES_MULTILINE);
    Frame().SetClient(view);
    HWND bar = Hwnd(panel);
    auto viewTop = [&] {
        RECT r{};
        GetWindowRect(Hwnd(view), &r);
        MapWindowPoints(nullptr, Hwnd(*frame), reinterpret_cast<POINT*>(&r), 2);
        return r.top;
    };
    // The panel is docked at the top and 40 high, so the view starts at 40. Later checks read the
    // bar's effect on the layout from this one number: 40 with the bar on top, 0 with it floating
    // or at the bottom.
    ASSERT_EQ(viewTop(), 40);

    // Not dockable: a drag moves nothing.
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(80, 90));
    SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(80, 90));
    EXPECT_FALSE(panel.IsFloating());

    // The same press and move as before now has an effect. The bar floats while the button is
    // still down, gets another parent than the frame, and gives up its strip at once.
    panel.SetDockable(0x2000 | 0x8000);
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(80, 90));
    EXPECT_TRUE(panel.IsFloating());
    EXPECT_NE(GetParent(bar), Hwnd(*frame));
    EXPECT_EQ(viewTop(), 0) << "the frame lays itself out without it";

    // Dropped on the frame's bottom edge.
    RECT client{};
    GetClientRect(Hwnd(*frame), &client);
    POINT edge{client.right / 2, client.bottom};
    // The drop point is worked out only now, after the move, because it must be in the coordinates
    // of the bar where it floats at this moment.
    MapWindowPoints(Hwnd(*frame), bar, &edge, 1);
    SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(edge.x, edge.y));
    EXPECT_FALSE(panel.IsFloating());
    EXPECT_EQ(GetParent(bar), Hwnd(*frame));
    RECT docked{};
    GetWindowRect(bar, &docked);
    MapWindowPoints(nullptr, Hwnd(*frame), reinterpret_cast<POINT*>(&docked), 2);
    EXPECT_EQ(docked.bottom, client.bottom);
    EXPECT_EQ(viewTop(), 0);

    // Floating again and closed: the bar is hidden, as its owner then sees it.
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(80, -90));
    SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(80, -90));
    // The bar was pulled 90 up from the bottom edge and let go away from the edges, so it stays
    // afloat after the button is released.
    ASSERT_TRUE(panel.IsFloating());
    // Closing goes to the floating bar's parent, the little window around it. The panel itself
    // lives on, and Dock and Show below bring it back to the top.
    SendMessageW(GetParent(bar), WM_CLOSE, 0, 0);
    EXPECT_FALSE(panel.IsShown());
    panel.Dock(0x2000);
    panel.Show(true);
    EXPECT_EQ(viewTop(), 40);
}

// What the system would tell the frame about the toolbar is sent to the frame by hand. The frame
// has to lead each message to the right place: tips and commands to the toolbar, prompts to the
// status bar's message pane.
TEST_F(NativeSeamTest, ToolbarButtonsShowTheirStatesTipsAndPromptsAndGiveCommands) {
    RecordingOwner toolOwner, statusOwner;
    auto& tools = Make<platn::ToolBarWindow>(toolOwner, platn::WindowKind::ToolBar, WS_CHILD, {},
                                             nullptr, 0x2000, 59392);
    auto& status = Make<platn::StatusBarWindow>(statusOwner, platn::WindowKind::StatusBar, WS_CHILD,
                                                {}, nullptr, 0x8000, 59393);
    const platn::StatusPane panes[] = {{platn::StatusPane::Kind::Message, "Ready", "", ""}};
    status.SetPanes(panes);
    const std::vector<std::uint8_t> bmp = TwoImages();
    const platn::ToolButton buttons[] = {{57600, "\x90\x56\x8B\x4B", "New text"}, // 新規
                                         {57601, "Open", "Open a file"}};
    ASSERT_TRUE(tools.Load(bmp, 16, 15, buttons, true, true, true));
    HWND bar = Hwnd(tools);

    tools.SetButtonState(0, {true, true, true});
    tools.SetButtonState(1, {false, false, false});
    // The answer is masked to the two bits in question, so other state bits the toolbar may set do
    // not disturb the comparison.
    EXPECT_EQ(SendMessageW(bar, TB_GETSTATE, 57600, 0) & (TBSTATE_ENABLED | TBSTATE_CHECKED),
              TBSTATE_ENABLED | TBSTATE_CHECKED);
    EXPECT_EQ(SendMessageW(bar, TB_GETSTATE, 57601, 0) & TBSTATE_ENABLED, 0);

    NMTTDISPINFOW tip{};
    // A request for tip text comes from the toolbar's tooltip window and names the button by its
    // command id. The structure starts zeroed, so a text pointer afterwards must have been put
    // there by the answer.
    tip.hdr.hwndFrom = reinterpret_cast<HWND>(SendMessageW(bar, TB_GETTOOLTIPS, 0, 0));
    tip.hdr.idFrom = 57600;
    tip.hdr.code = TTN_GETDISPINFOW;
    ASSERT_NE(tip.hdr.hwndFrom, nullptr);
    SendMessageW(Hwnd(*frame), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
    ASSERT_NE(tip.lpszText, nullptr);
    EXPECT_STREQ(tip.lpszText, L"新規");

    NMTBHOTITEM hot{};
    hot.hdr = {bar, 59392, static_cast<UINT>(TBN_HOTITEMCHANGE)};
    hot.idNew = 57601;
    SendMessageW(Hwnd(*frame), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&hot));
    // SB_GETTEXTW is told no buffer size, so the buffer must be long enough for whatever text the
    // pane may hold.
    wchar_t pane[64] = {};
    SendMessageW(Hwnd(status), SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(pane));
    EXPECT_STREQ(pane, L"Open a file");
    // With this flag the pointer leaves the button, and the pane goes back to the idle text it was
    // given in SetPanes.
    hot.dwFlags = HICF_LEAVING;
    SendMessageW(Hwnd(*frame), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&hot));
    SendMessageW(Hwnd(status), SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(pane));
    EXPECT_STREQ(pane, L"Ready");

    // A click: the toolbar tells its parent.
    SendMessageW(Hwnd(*frame), WM_COMMAND, MAKEWPARAM(57601, BN_CLICKED),
                 reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(toolOwner.commands, (std::vector<std::uint32_t>{57601}));
    // The command goes to the toolbar's owner only. Were the frame's owner told as well, one click
    // would run the command twice.
    EXPECT_TRUE(frameOwner.commands.empty());
}

// The kind of a pane decides what an empty text does to it: an Own pane shrinks to nothing, while
// a LockKey pane keeps its width so that its neighbours do not jump about.
TEST_F(NativeSeamTest, StatusBarMessagesAndPanes) {
    RecordingOwner owner;
    auto& status = Make<platn::StatusBarWindow>(owner, platn::WindowKind::StatusBar, WS_CHILD, {},
                                                nullptr, 0x8000, 59393);
    const platn::StatusPane panes[] = {{platn::StatusPane::Kind::Message, "Ready", "", ""},
                                       {platn::StatusPane::Kind::Own, "", "", ""},
                                       {platn::StatusPane::Kind::LockKey, "CAP", "", ""}};
    status.SetPanes(panes);
    HWND hwnd = Hwnd(status);
    auto text = [&](int pane) {
        wchar_t buffer[256] = {};
        SendMessageW(hwnd, SB_GETTEXTW, pane, reinterpret_cast<LPARAM>(buffer));
        return std::wstring(buffer);
    };
    auto width = [&](int pane) {
        RECT r{};
        SendMessageW(hwnd, SB_GETRECT, pane, reinterpret_cast<LPARAM>(&r));
        return r.right - r.left;
    };
    EXPECT_EQ(text(0), L"Ready");
    EXPECT_EQ(text(2), L"CAP");
    EXPECT_LE(width(1), 2) << "an empty pane of the program's takes no room";

    status.SetPaneText(1, "Shift_JIS  CR LF");
    EXPECT_EQ(text(1), L"Shift_JIS  CR LF");
    EXPECT_GT(width(1), 20);
    status.SetPaneText(2, "");
    EXPECT_EQ(text(2), L"");
    EXPECT_GT(width(2), 10) << "a lock key's pane keeps its place while the lock is off";

    // Two encodings meet in this call: the message is code page 932 and the path put in for %1 is
    // UTF-8. Joining the bytes before converting them would spoil one or the other.
    status.ShowMessage("\x95\xDB\x91\xB6: %1", "C:\\\xE6\x97\xA5\\a.txt"); // 保存: C:\日\a.txt
    EXPECT_EQ(text(0), L"保存: C:\\日\\a.txt") << "the path as the file system names it";
    EXPECT_TRUE(status.ShowsMessage());
    // An empty message takes the present one away, and the pane returns to its idle text.
    status.ShowMessage("");
    EXPECT_FALSE(status.ShowsMessage());
    EXPECT_EQ(text(0), L"Ready");
}

TEST_F(NativeSeamTest, MenusAskTheUpdateHandlersAndShowRecentFilesAndPrompts) {
    RecordingOwner statusOwner;
    auto& status = Make<platn::StatusBarWindow>(statusOwner, platn::WindowKind::StatusBar, WS_CHILD,
                                                {}, nullptr, 0x8000, 59393);
    const platn::StatusPane panes[] = {{platn::StatusPane::Kind::Message, "Ready", "", ""}};
    status.SetPanes(panes);
    platn::MenuItem file;
    file.type = platn::MenuItem::Type::Popup;
    file.text = "&File";
    file.items = {Command(57600, "&New\tCtrl+N", "Make a new text"),
                  Command(57603, "&Save\tCtrl+S", "Save the text"),
                  Separator(),
                  Command(57616, "Recent File", "", true),
                  Separator(),
                  Command(57665, "E&xit", "Quit")};
    const platn::MenuItem bar[] = {file};
    Frame().SetMenu(bar);
    HMENU popup = GetSubMenu(GetMenu(Hwnd(*frame)), 0);
    ASSERT_NE(popup, nullptr);
    // Separators count as items. The recent-files entry is still the single placeholder, as the
    // owner has not been asked yet.
    EXPECT_EQ(GetMenuItemCount(popup), 6);

    // These are set after the menu was made, so the states seen below can only come from asking
    // the owner as the popup opens.
    frameOwner.disabledId = 57603;
    frameOwner.checkedId = 57600;
    frameOwner.recent = {{"C:\\\xE6\x96\x87\\a&b.txt", "Open this"}, {"D:\\b.txt", "Open that"}};
    SendMessageW(Hwnd(*frame), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    EXPECT_TRUE(GetMenuState(popup, 57603, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(popup, 57600, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(popup, 57665, MF_BYCOMMAND) & MF_GRAYED);
    // Two files take the place of one placeholder: 6 - 1 + 2 = 7. Their ids are 57616 and 57617.
    ASSERT_EQ(GetMenuItemCount(popup), 7);
    wchar_t item[128] = {};
    GetMenuStringW(popup, 57616, item, 128, MF_BYCOMMAND);
    // Each name gets its number as the access key. The ampersand in the path is doubled, or the
    // menu would underline the letter after it instead of showing the sign.
    EXPECT_STREQ(item, L"&1 C:\\文\\a&&b.txt");
    GetMenuStringW(popup, 57617, item, 128, MF_BYCOMMAND);
    EXPECT_STREQ(item, L"&2 D:\\b.txt");

    // Opening the popup again with no files must undo the earlier change completely: one entry,
    // with its first text. Without that the old files would stay in the menu.
    frameOwner.recent.clear();
    SendMessageW(Hwnd(*frame), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    EXPECT_EQ(GetMenuItemCount(popup), 6);
    GetMenuStringW(popup, 57616, item, 128, MF_BYCOMMAND);
    EXPECT_STREQ(item, L"Recent File");

    // The selected command is still the disabled one; its prompt is shown all the same.
    SendMessageW(Hwnd(*frame), WM_MENUSELECT, MAKEWPARAM(57603, MF_STRING),
                 reinterpret_cast<LPARAM>(popup));
    wchar_t pane[64] = {};
    SendMessageW(Hwnd(status), SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(pane));
    EXPECT_STREQ(pane, L"Save the text");
    // Flags of 0xFFFF with no menu handle are the system's way of saying that the menu has closed.
    SendMessageW(Hwnd(*frame), WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessageW(Hwnd(status), SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(pane));
    EXPECT_STREQ(pane, L"Ready");

    // A menu item and an accelerator's command reach the frame's owner.
    SendMessageW(Hwnd(*frame), WM_COMMAND, MAKEWPARAM(57600, 0), 0);
    EXPECT_EQ(frameOwner.commands, (std::vector<std::uint32_t>{57600}));
}

TEST_F(NativeSeamTest, TheFrameTellsOfClosingDroppedFilesAndTheSessionsEnd) {
    Frame().SetTitleWithFile("a.txt - x", "\xE6\x97\xA5\xE6\x9C\xAC.txt",
                             " - \x83\x4A"); // 日本.txt - カ
    EXPECT_EQ(WindowText(Hwnd(*frame)), L"日本.txt - カ");
    // The title bar shows the file name, given in UTF-8, joined to the ending, given in code page
    // 932. Text goes on giving the first argument, so the layer reads back its own title.
    EXPECT_EQ(frame->Text(), "a.txt - x");

    SendMessageW(Hwnd(*frame), WM_CLOSE, 0, 0);
    // WM_CLOSE is only passed on. The frame is not destroyed by it, and the messages below still
    // reach the same window.
    EXPECT_EQ(frameOwner.posted, (std::vector<std::uint32_t>{WM_CLOSE}));

    // A drop of two files, one of them with a name no code page has.
    const std::wstring names =
        std::wstring(L"C:\\日本\\a.txt") + L'\0' + L"C:\\b\U0001F600.txt" + L'\0' + L'\0';
    HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
    auto* files = static_cast<DROPFILES*>(GlobalLock(drop));
    *files = DROPFILES{sizeof(DROPFILES), {0, 0}, FALSE, TRUE};
    // The names lie right behind the header, at the offset the header gives, and its last field
    // marks them as wide characters. The owner then receives them as UTF-8, which can hold the
    // name with the emoji.
    std::memcpy(files + 1, names.data(), names.size() * sizeof(wchar_t));
    GlobalUnlock(drop);
    SendMessageW(Hwnd(*frame), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    EXPECT_EQ(frameOwner.dropped, (std::vector<std::string>{"C:\\\xE6\x97\xA5\xE6\x9C\xAC\\a.txt",
                                                            "C:\\b\xF0\x9F\x98\x80.txt"}));

    // Ending takes two steps. The question may be refused, and the message after it tells how the
    // matter ended: FALSE means the session goes on and nothing may be ended, TRUE calls
    // EndWithoutAsking.
    app.keepSession = false;
    EXPECT_EQ(SendMessageW(Hwnd(*frame), WM_QUERYENDSESSION, 0, 0), FALSE);
    EXPECT_TRUE(app.asked);
    SendMessageW(Hwnd(*frame), WM_ENDSESSION, FALSE, 0);
    EXPECT_EQ(app.ended, 0);
    SendMessageW(Hwnd(*frame), WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(app.ended, 1);
}

TEST_F(NativeSeamTest, AModalDialogRunsUntilItEndsAndGivesItsOwnerBack) {
    RecordingOwner owner;
    platn::CreateParams params;
    params.kind = platn::WindowKind::Dialog;
    params.owner = frame.get();
    auto window = platn::MakeWindow(owner, params, nullptr);
    ASSERT_NE(window, nullptr);
    auto& dialog = dynamic_cast<platn::DialogWindow&>(*window);
    dialog.SetClientSize(300, 120);
    RECT client{};
    GetClientRect(Hwnd(dialog), &client);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 120);

    // A modal dialog's keys are the system's dialog keys: Esc on its button cancels it.
    owner.takesKeys = false;
    RecordingOwner buttonOwner;
    buttonOwner.takesKeys = false;
    auto& button = Make<platn::Window>(buttonOwner, platn::WindowKind::Button,
                                       WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, {10, 10, 90, 30},
                                       window.get(), IDOK);
    // RunModal returns only after End has been called, so the owner does it when the cancel
    // command arrives. Without this hook the test would hang.
    owner.onSend = [&](std::uint32_t message, std::uintptr_t, std::intptr_t) {
        if (message == WM_COMMAND)
            dialog.End();
    };
    bool ownerDisabled = false;
    // RunModal blocks, so what is to happen during it is posted beforehand and runs inside the
    // dialog's loop. Esc is posted too, as a key that is sent would bypass the loop where dialog
    // keys are recognised.
    platn::PostWork([&] {
        ownerDisabled = !IsWindowEnabled(Hwnd(*frame));
        PostMessageW(Hwnd(button), WM_KEYDOWN, VK_ESCAPE, 1);
    });
    dialog.RunModal();
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(Hwnd(*frame)));
    ASSERT_EQ(owner.Messages(WM_COMMAND).size(), 1u);
    // The button has the id IDOK, yet the command is IDCANCEL: it comes from the Esc key, not from
    // a press of the button.
    EXPECT_EQ(owner.Messages(WM_COMMAND)[0].wParam, static_cast<std::uintptr_t>(IDCANCEL));
}

TEST_F(NativeSeamTest, ThePrintingProgressBoxIsOneBoxOverTheWindowItIsShownOver) {
    const auto dialogs = platn::MakeDialogs();
    ASSERT_TRUE(dialogs->ShowProgress("Printing", "a.txt", 0, 3, frame.get()));
    // The box is printing's own, owned by the frame, which takes no input meanwhile.
    HWND box = nullptr;
    // The box has no handle in the interface, so it is sought among this thread's top-level
    // windows. The callback captures nothing, as the system needs a plain function, and hands its
    // find back through lParam.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) {
            // An owner and a Cancel button together mark the box; the frame, for one, has neither.
            if (GetDlgItem(window, IDCANCEL) && GetWindow(window, GW_OWNER))
                *reinterpret_cast<HWND*>(found) = window;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&box));
    ASSERT_TRUE(box);
    EXPECT_EQ(GetWindow(box, GW_OWNER), Hwnd(*frame));
    EXPECT_FALSE(IsWindowEnabled(Hwnd(*frame)));

    // Cancel is heard by the next page's call: the same box all along the job.
    PostMessageW(GetDlgItem(box, IDCANCEL), BM_CLICK, 0, 0);
    // The click waits in the queue until this call takes messages. The result false tells the
    // printing job to stop.
    EXPECT_FALSE(dialogs->ShowProgress("Printing", "a.txt", 1, 3, frame.get()));
    dialogs->CloseProgress();
    EXPECT_FALSE(IsWindow(box));
    EXPECT_TRUE(IsWindowEnabled(Hwnd(*frame)));
    // A new job after CloseProgress starts afresh: the cancel of the one before must not carry
    // over.
    EXPECT_TRUE(dialogs->ShowProgress("Printing", "b.txt", 0, 1, frame.get()));
    dialogs->CloseProgress();
}

// Text goes out and comes back in UTF-16, so a surrogate pair and a CR LF both survive unchanged.
// A window station has a clipboard of its own, so this one belongs to the station set up for the
// tests.
TEST_F(NativeSeamTest, TheClipboardHoldsUnicodeText) {
    platn::SetClipboardText(u"あ\r\n\U0001F600");
    EXPECT_EQ(platn::ClipboardText(), std::u16string(u"あ\r\n\U0001F600"));
}

TEST_F(NativeSeamTest, ADialogFontGivesItsBaseUnits) {
    RecordingOwner owner;
    auto& panel = Make<platn::DialogBarWindow>(owner, platn::WindowKind::DialogBar, WS_CHILD);
    const platn::BaseUnits units =
        platn::UseDialogFont(panel, platn::DialogFont{"MS Shell Dlg", 9, 400, false});
    // Only rough relations are checked, as exact units depend on the font the system picks for the
    // name: characters have some width and are taller than they are wide.
    EXPECT_GT(units.x, 3);
    EXPECT_GT(units.y, units.x);
    RecordingOwner childOwner;
    auto& label =
        Make<platn::StaticWindow>(childOwner, platn::WindowKind::Static, WS_CHILD, {}, &panel);
    // The label is made after the panel got its font and must report the very same font handle,
    // not just a similar font.
    EXPECT_EQ(SendMessageW(Hwnd(label), WM_GETFONT, 0, 0),
              SendMessageW(Hwnd(panel), WM_GETFONT, 0, 0))
        << "the controls take the container's font";
}
