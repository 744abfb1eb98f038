// The edit control of the Windows realisation under a window that records what it is told, as
// the layer's window procedure would see it; input comes as the system delivers it, to the
// system's EDIT.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/text/Cp932.h"
#include "platform/win32/Cp932Edit.h"
#include "tests/support/WindowStation.h"

namespace {

using win32::Cp932Edit;
using win32::kReplacedCharacter;

// Tests an edit control that deals in code page 932 bytes with its owner while the system's EDIT
// below it holds UTF-16. RecordingOwner plays the layer's window procedure: it notes a message and
// then hands it to the control's Default or holds it back. The tests come in from two sides. The
// fixture's Send is the layer's side, with texts passed as C++ strings and offsets in bytes; its
// System goes to the native EDIT, from where input has to reach the owner before it changes
// anything.
constexpr WPARAM kFar = 0x7FFFFFFF; // an offset past the end: the end

// The code page 932 bytes of a text, a line break as CR LF.
std::string Sj(std::u16string_view text) {
    return cp932::Encode(text);
}

// Notes come before any refusal, so seen, chars and texts also hold what was then held back.
// Returning 0 without calling Default is how this owner refuses a message; the control must then
// leave its text as it was.
class RecordingOwner final : public win32::EditOwner {
public:
    std::intptr_t Send(std::uint32_t message, std::uintptr_t wParam,
                       std::intptr_t lParam) override {
        seen.push_back(message);
        // The code arrives in wParam, one or two bytes in one number, and a flag in lParam marks a
        // question mark that stands for a character the code page lacks.
        if (message == WM_CHAR)
            chars.push_back(
                {static_cast<std::uint32_t>(wParam), (lParam & kReplacedCharacter) != 0});
        // Notifications end here: their code is in the high word of wParam, and they are not
        // passed on to Default.
        if (message == WM_COMMAND) {
            notes.push_back(HIWORD(wParam));
            return 0;
        }
        // At this level lParam points to a string_view, not to a zero-terminated text. The bytes
        // are copied, because the view need not outlive the call.
        if (message == EM_REPLACESEL || message == WM_SETTEXT)
            texts.emplace_back(*reinterpret_cast<const std::string_view*>(lParam));
        // The callback may destroy the control that is sending this very message, so nothing may
        // touch edit after it.
        if (message == WM_CHAR && destroyOnChar) {
            destroyOnChar();
            return 0;
        }
        if (swallowed.contains(message) || (message == WM_CHAR && refusedChars.contains(wParam)))
            return 0;
        return edit->Default(message, wParam, lParam);
    }
    void EnteredReplaced(std::size_t count) override { replaced += count; }

    struct Char {
        std::uint32_t code;
        bool replaced;
        friend bool operator==(const Char&, const Char&) = default;
    };
    // Not owned. It stays null until SetUp has created the control, so no message that is passed
    // on may come before that.
    Cp932Edit* edit = nullptr;
    std::vector<UINT> seen;
    std::vector<Char> chars;
    std::vector<UINT> notes; // notification codes
    std::vector<std::string> texts;
    // The sum of what the control reports through EnteredReplaced, counted apart from the flags in
    // chars so that the two can be compared.
    std::size_t replaced = 0;
    std::set<UINT> swallowed;      // not passed on
    std::set<WPARAM> refusedChars; // WM_CHAR codes not passed on
    std::function<void()> destroyOnChar;
};

using testing_support::UseOwnWindowStation;

// Gives each test a hidden parent window with a fresh control and an empty clipboard. The members
// are public because the case tables hold functions that take a Cp932EditTest&, and through such a
// reference a derived test class could not reach protected members.
class Cp932EditTest : public ::testing::Test {
public:
    void SetUp() override {
        // A window station has a clipboard of its own, and these tests empty and fill the
        // clipboard all the time.
        ASSERT_TRUE(UseOwnWindowStation());
        WNDCLASSW c{};
        c.lpfnWndProc = DefWindowProcW;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = L"Cp932EditTestParent";
        // From the second test in a process on, the class already exists and registering it fails;
        // the existing one then serves. What counts is whether the window can be created, and that
        // is checked.
        RegisterClassW(&c);
        parent = CreateWindowExW(0, c.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                                 nullptr, nullptr, c.hInstance, nullptr);
        ASSERT_NE(parent, nullptr);
        win32::EditPlacement p;
        p.parent = reinterpret_cast<std::uintptr_t>(parent);
        p.id = 7;
        p.style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL;
        p.exStyle = WS_EX_CLIENTEDGE;
        p.width = 400;
        p.height = 300;
        edit = Cp932Edit::Create(owner, p);
        ASSERT_NE(edit, nullptr);
        owner.edit = edit.get();
        // Room for 1,048,575 bytes, the size that the megabyte test fills to the last byte. Tests
        // of the limit set a smaller one themselves.
        Send(EM_LIMITTEXT, 0xFFFFF);
        EmptyTheClipboard();
    }
    void TearDown() override {
        // The control goes first, while its parent still exists; destroying the parent would
        // otherwise take the native child away from under it. After a test that has already closed
        // the control this does nothing.
        edit.reset();
        DestroyWindow(parent);
    }

    // What the layer sends, through the owner as its window procedure.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return owner.Send(message, wParam, lParam);
    }
    // What the system delivers to its EDIT.
    LRESULT System(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessageW(Native(), message, wParam, lParam);
    }
    HWND Native() const { return reinterpret_cast<HWND>(edit->EditHandle()); }
    std::string Text() {
        std::string text;
        // WM_GETTEXT fills a std::string here, so no buffer size is given in wParam.
        Send(WM_GETTEXT, 0, reinterpret_cast<LPARAM>(&text));
        return text;
    }
    std::size_t Length() { return static_cast<std::size_t>(Send(WM_GETTEXTLENGTH)); }
    // The system's own text, as its EDIT shows it.
    std::u16string Shown() {
        // GetWindowTextW needs room for the closing zero but does not count it in its result, so
        // the string is made one longer and then cut to what was copied.
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(Native())) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            GetWindowTextW(Native(), text.data(), static_cast<int>(text.size()))));
        return std::u16string(text.begin(), text.end());
    }
    // The pointer is to the parameter itself, which is enough because the message is handled
    // before Send returns.
    void Load(std::string_view bytes) { Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(&bytes)); }
    void Select(WPARAM start, LPARAM end) { Send(EM_SETSEL, start, end); }
    void CaretToEnd() { Select(kFar, kFar); }
    void Type(UINT code) { Send(WM_CHAR, code, 1); }
    std::pair<std::uint32_t, std::uint32_t> Selection() {
        std::uint32_t start = 0, end = 0;
        // The offsets come through the pointers in 32 bits; the message's return value has only 16
        // for each and cannot tell those of a long text.
        Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    void ReplaceSel(std::string_view bytes, BOOL canUndo = TRUE) {
        Send(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(&bytes));
    }

    void EmptyTheClipboard() {
        ASSERT_TRUE(OpenClipboard(parent));
        EmptyClipboard();
        CloseClipboard();
    }
    void SetClipboard(std::u16string_view text) {
        ASSERT_TRUE(OpenClipboard(parent));
        EmptyClipboard();
        // The clipboard takes only movable memory. After SetClipboardData the block belongs to the
        // system, so it is not freed here.
        const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
        auto* p = static_cast<wchar_t*>(GlobalLock(memory));
        std::copy(text.begin(), text.end(), p);
        p[text.size()] = L'\0';
        GlobalUnlock(memory);
        SetClipboardData(CF_UNICODETEXT, memory);
        CloseClipboard();
    }
    std::optional<std::u16string> Clipboard() {
        if (!OpenClipboard(parent))
            return std::nullopt;
        // No text on the clipboard gives nullopt, as does a clipboard that cannot be opened; a
        // text of length zero gives an empty string instead.
        std::optional<std::u16string> text;
        if (const HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
            const auto* p = static_cast<const wchar_t*>(GlobalLock(memory));
            text.emplace();
            for (; *p; ++p)
                text->push_back(static_cast<char16_t>(*p));
            GlobalUnlock(memory);
        }
        CloseClipboard();
        return text;
    }

    HWND parent = nullptr;
    RecordingOwner owner;
    std::unique_ptr<Cp932Edit> edit;
};

// The run with a Western locale has a Western code page, so that it does not pass unnoticed
// with 932.
TEST(Cp932EditCodePage, IsTheOneOfTheRunsLocale) {
    const char* locale = std::getenv("RANVEL_WINE_LOCALE");
    // Without the variable the run counts as Japanese; a locale that does not start with ja_JP is
    // expected to have code page 1252.
    const bool japanese = !locale || std::string_view(locale).starts_with("ja_JP");
    EXPECT_EQ(GetACP(), japanese ? 932u : 1252u);
}

// Bytes that form no character are held as private-use units: here 0xA0 becomes U+F8F0, 0xFD
// becomes U+F8F1, and other stray bytes become U+F700 plus the byte, so 0x82 is U+F782. The codes
// ED40 and FA5C stand for the same character; U+FE00 after the first keeps them apart, so each
// returns as the bytes it came from.
TEST_F(Cp932EditTest, LoadedBytesComeBackUnchanged) {
    const struct {
        const char* name;
        std::string bytes;
        std::u16string shown; // what the system's EDIT holds
    } cases[] = {
        {"Japanese with tabs and line breaks", Sj(u"漢字\tかな\nｶﾅ\n"), u"漢字\tかな\r\nｶﾅ\r\n"},
        {"bytes that are no character", "\xA0\xFD", u"\uF8F0\uF8F1"},
        {"lead byte at the end and before a line break", "\x82\r\na\x82", u"\uF782\r\na\uF782"},
        {"lone CR and LF", "a\rb\nc\n\rd", u"a\uF70Db\uF70Ac\uF70A\uF70Dd"},
        {"undefined pair", "\x85\x40", u"\uF785\uF740"},
        {"duplicate codes", "\xED\x40\xFA\x5C", u"\u7E8A\uFE00\u7E8A"},
        {"a zero ends the text", std::string("ab\0c", 4), u"ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.bytes);
        // Without a zero, find gives npos and the whole string is expected; "ab\0c" is expected to
        // come back as "ab".
        const std::string expected = c.bytes.substr(0, c.bytes.find('\0'));
        EXPECT_EQ(Text(), expected);
        EXPECT_EQ(Length(), expected.size());
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(Cp932EditTest, AMegabyteOfJapaneseComesBackByteExact) {
    // 0xFFFFF bytes of kanji, kana, half-width katakana, ASCII, line breaks and duplicate codes.
    const std::string pieces[] = {Sj(u"日本語の文章、"), Sj(u"ｶﾀｶﾅ"), "ASCII text ", "\r\n",
                                  "\xED\x40\xFA\x5C",    Sj(u"〜―")};
    std::string text;
    std::mt19937 rng(932);
    // The longest piece has 14 bytes, so stopping 16 short never overshoots, and the subtraction
    // in the padding below cannot wrap around.
    while (text.size() < 0xFFFFF - 16)
        text += pieces[rng() % std::size(pieces)];
    text.append(0xFFFFF - text.size(), 'x');
    Load(text);
    ASSERT_EQ(Length(), text.size());
    // Compared inside ASSERT_TRUE, so that a failure does not print two megabytes of text.
    ASSERT_TRUE(Text() == text);

    // Full: nothing more goes in, and the owner hears so.
    CaretToEnd();
    owner.notes.clear();
    Type(0x82A0);
    Type('y');
    EXPECT_EQ(Length(), text.size());
    // One notification for each refused character, the double-byte one included.
    EXPECT_EQ(owner.notes, (std::vector<UINT>{EN_MAXTEXT, EN_MAXTEXT}));

    // Byte offsets at the far end, and the whole text through the clipboard and back.
    Select(0, -1);
    // The return value packs two 16-bit offsets. An end at 0xFFFFF does not fit, so it is -1, and
    // only the pointers give the true range.
    EXPECT_EQ(Send(EM_GETSEL), -1);
    EXPECT_EQ(Selection(), std::pair(0u, 0xFFFFFu));
    Send(WM_CUT);
    EXPECT_EQ(Length(), 0u);
    Send(WM_PASTE);
    EXPECT_EQ(Length(), text.size());
    EXPECT_TRUE(Text() == text);
    // The paste is a change of its own after the cut, so one undo leads back to the empty text and
    // not to the text before the cut.
    EXPECT_EQ(Send(WM_UNDO), TRUE);
    EXPECT_EQ(Length(), 0u);
}

TEST_F(Cp932EditTest, OffsetsCountBytes) {
    // a: 1 byte, あ: 2, CR LF: 2, ｶ: 1, 漢: 2, a duplicate code: 2.
    const std::string text = Sj(u"aあ\nｶ漢") + "\xED\x40";
    // The characters begin at bytes 0, 1, 3, 5, 6 and 8, and the text ends at 10. An offset inside
    // a character moves forward to its end: 2 lies within あ and becomes 3, 4 lies between CR and
    // LF and becomes 5, so that case deletes just the line break. Offsets past the end become 10.
    const struct {
        const char* name;
        WPARAM start;
        LPARAM end;
        std::pair<std::uint32_t, std::uint32_t> selected;
        std::string_view replacement;
        std::string expected;
    } cases[] = {
        {"a double-byte character", 1, 3, {1, 3}, "b", Sj(u"ab\nｶ漢") + "\xED\x40"},
        {"the line break", 3, 5, {3, 5}, "", Sj(u"aあｶ漢") + "\xED\x40"},
        {"after the line break", 5, 6, {5, 6}, "k", Sj(u"aあ\nk漢") + "\xED\x40"},
        {"inside a character: after it", 2, 4, {3, 5}, "", Sj(u"aあｶ漢") + "\xED\x40"},
        {"a duplicate code", 8, 10, {8, 10}, "z", Sj(u"aあ\nｶ漢z")},
        {"to the end", 6, -1, {6, 10}, "", Sj(u"aあ\nｶ")},
        {"past the end", 20, 30, {10, 10}, "!", text + "!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(text);
        Select(c.start, c.end);
        EXPECT_EQ(Selection(), c.selected);
        // Start in the low word, end in the high one: 3 and 5 give 0x50003.
        EXPECT_EQ(Send(EM_GETSEL),
                  static_cast<LRESULT>(c.selected.first | c.selected.second << 16));
        ReplaceSel(c.replacement);
        EXPECT_EQ(Text(), c.expected);
    }

    // A selection the user made (in the system's own units) is told in bytes.
    Load(text);
    System(EM_SETSEL, 1, 5); // あ, CR LF and ｶ
    // In UTF-16 units a is 0, あ 1, CR 2, LF 3 and ｶ 4. Unit 5 is therefore byte 6, because あ is
    // one unit but two bytes.
    EXPECT_EQ(Selection(), std::pair(1u, 6u));
    System(EM_SETSEL, 3, 4); // between CR and LF: the line break is whole
    // Unit 3 is inside the line break and moves on to byte 5, where unit 4 already is, so nothing
    // remains selected.
    EXPECT_EQ(Selection(), std::pair(5u, 5u));
    // -1 as start: no selection.
    Select(1, 3);
    Select(static_cast<WPARAM>(-1), 0);
    const auto [start, end] = Selection();
    // Only the absence of a selection is checked, not where the caret is left.
    EXPECT_EQ(start, end);
}

TEST_F(Cp932EditTest, CharactersFromTheSystemReachTheOwnerOneEachInCodePage932) {
    // The units are UTF-16 as the system sends them, except for WM_UNICHAR, which carries a whole
    // character. Enter shows the two sides: the owner hears one CR, while the text gains CR LF.
    // The order counts for broken pairs: D83D, 'a', DE00 must give '?', 'a', '?', so the halves
    // are not joined across the letter between them.
    const struct {
        const char* name;
        UINT message;
        std::vector<WPARAM> units;
        std::vector<RecordingOwner::Char> chars;
        std::string expected;
    } cases[] = {
        {"ASCII", WM_CHAR, {'a', '?'}, {{'a', false}, {'?', false}}, "a?"},
        {"a double-byte character", WM_CHAR, {u'あ'}, {{0x82A0, false}}, Sj(u"あ")},
        {"half-width katakana", WM_CHAR, {u'ｶ'}, {{0xB6, false}}, "\xB6"},
        {"Enter", WM_CHAR, {'\r'}, {{'\r', false}}, "\r\n"},
        {"a sign another mapping gives", WM_CHAR, {0x301C}, {{0x8160, false}}, "\x81\x60"},
        {"a character the code page lacks", WM_CHAR, {0xC4}, {{'?', true}}, "?"},
        {"a surrogate pair is one character", WM_CHAR, {0xD83D, 0xDE00}, {{'?', true}}, "?"},
        {"a half of a pair alone",
         WM_CHAR,
         {0xD83D, 'a', 0xDE00},
         {{'?', true}, {'a', false}, {'?', true}},
         "?a?"},
        {"an input method's characters",
         WM_IME_CHAR,
         {u'漢', u'字', 0xD842, 0xDFB7},
         {{0x8ABF, false}, {0x8E9A, false}, {'?', true}},
         Sj(u"漢字?")},
        {"UTF-32", WM_UNICHAR, {U'漢', 0x1F600}, {{0x8ABF, false}, {'?', true}}, Sj(u"漢?")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load("");
        owner.chars.clear();
        owner.replaced = 0;
        for (const WPARAM unit : c.units)
            System(c.message, unit, 1);
        EXPECT_EQ(owner.chars, c.chars);
        EXPECT_EQ(Text(), c.expected);
        // The expected count comes from the flags in the table: each character marked as replaced
        // must also have been reported once through EnteredReplaced.
        const auto replaced = static_cast<std::size_t>(
            std::count_if(c.chars.begin(), c.chars.end(), [](auto ch) { return ch.replaced; }));
        EXPECT_EQ(owner.replaced, replaced);
    }
    // With this value a sender asks whether WM_UNICHAR is understood. The answer is TRUE, and no
    // character is entered.
    EXPECT_EQ(System(WM_UNICHAR, UNICODE_NOCHAR), TRUE);

    // The owner may close the window at a character: the half of a pair that follows, and the
    // messages after it, find the control gone.
    const HWND native = Native();
    owner.destroyOnChar = [&] { edit.reset(); };
    owner.chars.clear();
    for (const WPARAM unit : {WPARAM{0xD83D}, WPARAM{'a'}, WPARAM{'b'}})
        SendMessageW(native, WM_CHAR, unit, 1);
    EXPECT_FALSE(IsWindow(native));
    // The question mark for the lone half is the last thing the owner hears; neither 'a' nor 'b'
    // follows it.
    EXPECT_EQ(owner.chars, (std::vector<RecordingOwner::Char>{{'?', true}}));
    owner.destroyOnChar = nullptr;
}

TEST_F(Cp932EditTest, KeysPressedComeToTheOwnerAsOneCharacterEach) {
    // As the keyboard and an on-screen keyboard type them, through the message loop.
    std::vector<INPUT> input;
    // Queues a press and a release. With a virtual key the key itself is sent; with vk 0 the
    // UTF-16 unit travels in wScan under KEYEVENTF_UNICODE, which is how text without a key of its
    // own is typed.
    const auto press = [&](WORD vk, wchar_t unit) {
        for (const DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT i{};
            i.type = INPUT_KEYBOARD;
            i.ki.wVk = vk;
            i.ki.wScan = static_cast<WORD>(unit);
            i.ki.dwFlags = up | (vk ? 0 : KEYEVENTF_UNICODE);
            input.push_back(i);
        }
    };
    press('A', 0);
    press(0, L'\x3042'); // あ
    press(0, L'\xD83D'); // a pair of halves: one character the code page
    press(0, L'\xDE00'); // lacks
    press(VK_RETURN, 0);
    press(VK_BACK, 0);
    // SendInput has no target window: the input goes to whichever window has the focus in the
    // foreground, so both are set and the focus is checked first.
    SetForegroundWindow(parent);
    SetFocus(Native());
    ASSERT_EQ(GetFocus(), Native());
    owner.seen.clear();
    ASSERT_EQ(SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT)),
              input.size());
    const DWORD until = GetTickCount() + 5000;
    // Six presses, six releases and five characters are awaited, the two halves of the pair making
    // one character. The time limit ends the wait if some never come, and the checks below then
    // fail.
    while (owner.seen.size() < 2 * 6 + 5 && GetTickCount() < until) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            // This call turns key presses into character messages; without it only WM_KEYDOWN and
            // WM_KEYUP would arrive.
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        Sleep(1);
    }
    EXPECT_EQ(owner.chars,
              (std::vector<RecordingOwner::Char>{
                  {'a', false}, {0x82A0, false}, {'?', true}, {'\r', false}, {8, false}}));
    EXPECT_EQ(std::count(owner.seen.begin(), owner.seen.end(), WM_KEYDOWN), 6);
    EXPECT_EQ(std::count(owner.seen.begin(), owner.seen.end(), WM_KEYUP), 6);
    // Enter put in a line break and Backspace took it away whole, so no trace of either is left.
    EXPECT_EQ(Text(), Sj(u"aあ?"));
}

TEST_F(Cp932EditTest, CharactersTypeByTheirCodes) {
    // A code above 0xFF has its lead byte in the high half: 0x82A0 is entered as the bytes 82 A0.
    // Only '\r' makes a line break; '\n' types nothing, like the other control codes. Two
    // backspaces turn "a\r\nb" into "a", the first taking b and the second both bytes of the
    // break.
    const struct {
        const char* name;
        std::string text;
        bool selectAll;
        std::vector<UINT> codes;
        std::string expected;
    } cases[] = {
        {"double-byte code", "a", false, {0x82A0}, Sj(u"aあ")},
        {"Enter is CR LF", "a", false, {'\r'}, "a\r\n"},
        {"tab and half-width katakana", "", false, {'\t', 0xB6}, "\t\xB6"},
        {"other control codes type nothing", "a", false, {1, 0x1B, 0x7F, 0, '\n'}, "a"},
        {"a character replaces the selection", "abc", true, {0x82A0}, Sj(u"あ")},
        {"backspace deletes a double-byte character whole", Sj(u"aあ"), false, {VK_BACK}, "a"},
        {"backspace deletes a line break whole", "a\r\nb", false, {VK_BACK, VK_BACK}, "a"},
        {"backspace deletes a duplicate code whole", "a\xED\x40", false, {VK_BACK}, "a"},
        {"backspace deletes the selection", "abc", true, {VK_BACK}, ""},
        {"backspace at the start does nothing", "", false, {VK_BACK}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.text);
        if (c.selectAll)
            Select(0, -1);
        else
            CaretToEnd();
        for (UINT code : c.codes)
            Type(code);
        EXPECT_EQ(Text(), c.expected);
        // The length is asked for separately from the text, and both have to agree in bytes after
        // each edit.
        EXPECT_EQ(Length(), c.expected.size());
    }

    // Delete takes the character after the caret whole, CR LF and duplicate codes included.
    Load("a\r\n\xED\x40"
         "b");
    Select(1, 1);
    // Delete has no character code, so it can only be tested as a key press delivered to the
    // native EDIT.
    System(WM_KEYDOWN, VK_DELETE);
    // The literal is in two parts because a hex escape takes all hex digits that follow it: in
    // \x40b the b would become part of the number.
    EXPECT_EQ(Text(), "a\xED\x40"
                      "b");
    System(WM_KEYDOWN, VK_DELETE);
    EXPECT_EQ(Text(), "ab");
}

TEST_F(Cp932EditTest, LimitCutsAnInsertionAtACharacterBoundary) {
    // The limit is 10 bytes. Eight are there in the second case, so a fits, あ would need two bytes
    // where one is left, and the insertion ends there. In the third case y is dropped too,
    // although it would fit by itself: nothing after the first character that does not fit is
    // taken. A selection counts as free room, and if not even the first character fits, it is not
    // deleted either.
    const struct {
        const char* name;
        std::string_view text;
        int selectFrom; // -1: caret at the end
        std::u16string clip;
        std::string expected;
        bool maxText;
    } cases[] = {
        {"fits exactly", "abcdefgh", -1, u"あ", Sj(u"abcdefghあ"), false},
        {"a two-byte character at the boundary is dropped whole", "abcdefgh", -1, u"aあい",
         "abcdefgha", true},
        {"a line break needs both bytes", "abcdefgh", -1, u"x\r\ny", "abcdefghx", true},
        {"the selection makes room", "abcdefghij", 8, u"あい", Sj(u"abcdefghあ"), true},
        {"nothing fits: the selection stays", "abcdefghij", 9, u"あ", "abcdefghij", true},
    };
    Send(EM_LIMITTEXT, 10);
    EXPECT_EQ(Send(EM_GETLIMITTEXT), 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.text);
        if (c.selectFrom < 0)
            CaretToEnd();
        else
            Select(static_cast<WPARAM>(c.selectFrom), -1);
        SetClipboard(c.clip);
        owner.notes.clear();
        Send(WM_PASTE);
        EXPECT_EQ(Text(), c.expected);
        // The flag is compared with a count, so an insertion that was cut must be reported exactly
        // once and one that fits not at all.
        EXPECT_EQ(std::count(owner.notes.begin(), owner.notes.end(), EN_MAXTEXT), c.maxText);
    }

    // Typed characters beyond the limit are dropped; a loaded text is not cut.
    Load("abcdefghi");
    CaretToEnd();
    Type(0x82A0);
    // Nine of ten bytes are used: the double-byte character does not fit and is dropped, yet the
    // single-byte j after it does.
    EXPECT_EQ(Text(), "abcdefghi");
    Type('j');
    Type('k');
    EXPECT_EQ(Text(), "abcdefghij");
    // The limit holds for entering only, so all 12 bytes stay.
    Load("abcdefghijkl");
    EXPECT_EQ(Length(), 12u);
}

TEST_F(Cp932EditTest, InputFromTheSystemMeetsTheOwnerFirst) {
    // Each arrives from outside: the owner's window procedure may refuse it (as stop mode
    // does), and then nothing changes; passed on, it does what it says.
    const std::wstring replacement = L"R\u00C4";
    const struct {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::string passedOn;
    } cases[] = {
        {"a character", WM_CHAR, u'あ', 1, Sj(u"aあ") + "d"},
        {"an input method's character", WM_IME_CHAR, u'か', 1, Sj(u"aか") + "d"},
        {"cut", WM_CUT, 0, 0, "ad"},
        {"paste", WM_PASTE, 0, 0, "aZZd"},
        {"clear", WM_CLEAR, 0, 0, "ad"},
        {"undo", WM_UNDO, 0, 0, "abc"},
        {"the control's undo", EM_UNDO, 0, 0, "abc"},
        {"another program's replacement", EM_REPLACESEL, TRUE,
         reinterpret_cast<LPARAM>(replacement.c_str()), "aR?d"},
        {"another program's text", WM_SETTEXT, 0, reinterpret_cast<LPARAM>(replacement.c_str()),
         "R?"},
    };
    for (const bool refused : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (refused ? ", refused" : ", passed on"));
            // Cleared first, because loading and typing go through the same owner and would be
            // stopped by the refusal left from the previous case.
            owner.swallowed.clear();
            Load("abc");
            CaretToEnd();
            // Typing d gives the undo cases something to take back: "abcd" returns to "abc". The
            // selection of "bc" is what the other cases replace or remove.
            Type('d');
            Select(1, 3);
            SetClipboard(u"ZZ");
            owner.seen.clear();
            owner.texts.clear();
            // An input method's character reaches the owner as WM_CHAR, so that is the message to
            // refuse.
            if (refused)
                owner.swallowed = {c.message == WM_IME_CHAR ? WM_CHAR : c.message};
            System(c.message, c.wParam, c.lParam);
            ASSERT_FALSE(owner.seen.empty());
            EXPECT_EQ(owner.seen.front(), c.message == WM_IME_CHAR ? WM_CHAR : c.message);
            EXPECT_EQ(Text(), refused ? "abcd" : c.passedOn);
            // A refused cut must not touch the clipboard either: "bc" gets there only when the cut
            // is passed on.
            EXPECT_EQ(Clipboard(), refused || c.message != WM_CUT ? u"ZZ" : u"bc");
            if (c.message == EM_REPLACESEL || c.message == WM_SETTEXT) {
                // Holds for both rounds, since the owner notes the text before it refuses the
                // message.
                EXPECT_EQ(owner.texts, std::vector<std::string>{"R?"});
            }
        }
    }

    // A refused message reaches the control as WM_NULL, which changes nothing; the context
    // menu is the owner's to show.
    Load("abc");
    Select(0, -1);
    EXPECT_EQ(Send(WM_NULL), 0);
    owner.seen.clear();
    System(WM_CONTEXTMENU, edit->EditHandle(), MAKELPARAM(10, 10));
    EXPECT_EQ(owner.seen, std::vector<UINT>{WM_CONTEXTMENU});
    EXPECT_EQ(Text(), "abc");

    // The keys that would cut, paste or delete a word by themselves do nothing: they come to
    // the layer as commands.
    SetClipboard(u"ZZ");
    BYTE keys[256] = {};
    for (const UINT modifier : {VK_SHIFT, VK_CONTROL}) {
        keys[VK_SHIFT] = keys[VK_CONTROL] = 0;
        // The high bit marks a key as held in this thread's key table. One modifier is set at a
        // time, with everything selected, so a cut or a deletion would show at once.
        keys[modifier] = 0x80;
        SetKeyboardState(keys);
        System(WM_KEYDOWN, VK_DELETE);
        System(WM_KEYDOWN, VK_INSERT);
        EXPECT_EQ(Text(), "abc");
    }
    // The table belongs to the thread and outlives this test, so the modifiers are let go again.
    keys[VK_SHIFT] = keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
}

TEST_F(Cp932EditTest, UndoTakesBackTheLastChangeAndASecondUndoRestoresIt) {
    // The returned function keeps its own copy of the codes, since the table uses it long after
    // this call has ended.
    const auto type = [](std::vector<UINT> codes) {
        return [codes](Cp932EditTest& t) {
            for (UINT code : codes)
                t.Type(code);
        };
    };
    // One undo takes back a whole run of edits. In the third case d and e are typed, three
    // backspaces remove e, d and 漢, and x makes "abx"; a single undo restores "ab漢". Moving the
    // caret ends a run: after d at the end and x at the start, undo removes only the x.
    const struct {
        const char* name;
        std::string text;
        WPARAM selectFrom, selectTo; // byte offsets; kFar: the end
        std::function<void(Cp932EditTest&)> edit;
        std::string edited;
        std::string undone;
    } cases[] = {
        {"a run of typing with Enter", "abc", kFar, kFar, type({'d', 0x82A0, '\r', 'e'}),
         Sj(u"abcdあ\ne"), "abc"},
        {"typing over a selection of Japanese", Sj(u"あいう"), 2, 4, type({'x', 'y'}),
         Sj(u"あxyう"), Sj(u"あいう")},
        {"Backspace takes back typing, then what was there", Sj(u"ab漢"), kFar, kFar,
         type({'d', 'e', VK_BACK, VK_BACK, VK_BACK, 'x'}), "abx", Sj(u"ab漢")},
        {"Backspace over a duplicate code and a line break", "a\r\n\xED\x40", kFar, kFar,
         type({VK_BACK, VK_BACK}), "a", "a\r\n\xED\x40"},
        {"Delete pressed again and again", Sj(u"aあ\nb"), 1, 1,
         [](Cp932EditTest& t) {
             t.System(WM_KEYDOWN, VK_DELETE);
             t.System(WM_KEYDOWN, VK_DELETE);
         },
         "ab", Sj(u"aあ\nb")},
        {"typing elsewhere is a change of its own", "abc", kFar, kFar,
         [](Cp932EditTest& t) {
             t.Type('d');
             t.Select(0, 0);
             t.Type('x');
         },
         "xabcd", "abcd"},
        {"paste over a selection", "abc", 1, 2,
         [](Cp932EditTest& t) {
             t.SetClipboard(u"X\r\nY");
             t.Send(WM_PASTE);
         },
         "aX\r\nYc", "abc"},
        {"cut of everything", Sj(u"か\nき"), 0, kFar, [](Cp932EditTest& t) { t.Send(WM_CUT); }, "",
         Sj(u"か\nき")},
        {"a replacement that can be undone", "abc", 0, 1,
         [](Cp932EditTest& t) { t.ReplaceSel("\x82\xA0"); }, Sj(u"あbc"), "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.text);
        // Loading a text leaves nothing to undo, so the TRUE below is owed to the edit alone.
        EXPECT_EQ(Send(EM_CANUNDO), FALSE);
        Select(c.selectFrom, static_cast<LPARAM>(c.selectTo));
        c.edit(*this);
        ASSERT_EQ(Text(), c.edited);
        EXPECT_EQ(Send(EM_CANUNDO), TRUE);
        EXPECT_EQ(Send(EM_UNDO), TRUE);
        EXPECT_EQ(Text(), c.undone);
        EXPECT_EQ(Length(), c.undone.size());
        // The undo is undone in turn, again and again.
        EXPECT_EQ(Send(WM_UNDO), TRUE);
        EXPECT_EQ(Text(), c.edited);
        Send(EM_UNDO);
        EXPECT_EQ(Text(), c.undone);
    }

    // Nothing to undo after a new text or a replacement that cannot be undone.
    const std::function<void()> resets[] = {
        [&] { Load("new"); },
        [&] { Send(EM_EMPTYUNDOBUFFER); },
        [&] { ReplaceSel("z", FALSE); },
    };
    for (const auto& reset : resets) {
        Load("abc");
        CaretToEnd();
        Type('d');
        reset();
        // Read after the reset, because each reset leaves a different text: "new", "abcd" or
        // "abcdz". The refused undo must leave that one alone.
        const std::string text = Text();
        EXPECT_EQ(Send(EM_CANUNDO), FALSE);
        EXPECT_EQ(Send(EM_UNDO), FALSE);
        EXPECT_EQ(Text(), text);
    }
}

TEST_F(Cp932EditTest, PasteTakesTheEnteringRulesAndCopyGivesUnicode) {
    // LF and a lone CR each become CR LF when pasted. A character beyond the code page becomes one
    // question mark, even if it takes two units, and is counted once: the emoji and Ä make 2. A
    // marker such as U+F780 is turned back into its byte and does not count as replaced.
    const struct {
        const char* name;
        std::u16string clip;
        std::string_view expected;
        std::size_t replaced;
    } cases[] = {
        {"CR LF", u"a\r\nb", "a\r\nb", 0},
        {"LF and a lone CR", u"a\nb\rc", "a\r\nb\r\nc", 0},
        {"wave dash", u"\u301C", "\x81\x60", 0},
        {"beyond the code page", u"\U0001F600x\u00C4", "?x?", 2},
        {"marker of a byte", u"\uF780", "\x80", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load("");
        owner.replaced = 0;
        SetClipboard(c.clip);
        Send(WM_PASTE);
        EXPECT_EQ(Text(), c.expected);
        EXPECT_EQ(owner.replaced, c.replaced);
    }

    // A lone CR and a duplicate code travel as their markers and come back as their bytes.
    const std::string_view bytes = "a\r\n\r\xED\x40";
    Load(bytes);
    Select(0, -1);
    Send(WM_COPY);
    // The lone CR has to leave as its marker U+F70D. As a plain CR it would come back from the
    // paste as CR LF, and the bytes would no longer match.
    EXPECT_EQ(Clipboard(), u"a\r\n\uF70D\u7E8A\uFE00");
    EXPECT_EQ(Text(), bytes);
    Send(WM_CUT);
    EXPECT_EQ(Text(), "");
    Send(WM_PASTE);
    EXPECT_EQ(Text(), bytes);
}

TEST_F(Cp932EditTest, NotificationsFollowEveryChangeOfTheText) {
    const std::vector<UINT> change{EN_UPDATE, EN_CHANGE};
    // Unlike case tables elsewhere, these steps build on one another and must stay in this order.
    // The text goes from "abc" to "abcd", is cut to nothing, comes back by undo, loses its a to
    // Delete and ends as "ybcd". Each step lists only its own notifications, but the modify flag
    // carries over until something clears it.
    const struct {
        const char* name;
        std::function<void(Cp932EditTest&)> act;
        std::vector<UINT> notes;
        bool modified;
    } steps[] = {
        {"new text", [](Cp932EditTest& t) { t.Load("abc"); }, {}, false},
        {"typed character",
         [](Cp932EditTest& t) {
             t.CaretToEnd();
             t.Type('d');
         },
         change, true},
        {"modify flag cleared", [](Cp932EditTest& t) { t.Send(EM_SETMODIFY, FALSE); }, {}, false},
        {"selecting and copying",
         [](Cp932EditTest& t) {
             t.Select(0, -1);
             t.Send(WM_COPY);
         },
         {},
         false},
        {"cut", [](Cp932EditTest& t) { t.Send(WM_CUT); }, change, true},
        {"undo", [](Cp932EditTest& t) { t.Send(EM_UNDO); }, change, true},
        {"Delete at the end",
         [](Cp932EditTest& t) {
             // Cleared first, so that a Delete with nothing after the caret would be caught if it
             // set the flag.
             t.Send(EM_SETMODIFY, FALSE);
             t.CaretToEnd();
             t.System(WM_KEYDOWN, VK_DELETE);
         },
         {},
         false},
        {"Delete at the start",
         [](Cp932EditTest& t) {
             t.Select(0, 0);
             t.System(WM_KEYDOWN, VK_DELETE);
         },
         change, true},
        {"a character refused by the limit",
         [](Cp932EditTest& t) {
             t.Send(EM_SETMODIFY, FALSE);
             // The limit becomes the present length, so not even one more byte fits.
             t.Send(EM_LIMITTEXT, t.Length());
             t.Type('x');
         },
         {EN_MAXTEXT},
         false},
        {"a change the control did not make",
         [](Cp932EditTest& t) {
             // The previous step left the limit at three bytes, so it is raised before anything is
             // put in.
             t.Send(EM_LIMITTEXT, 0xFFFFF);
             const wchar_t y[] = L"y";
             // The class's own window procedure is called directly. The change is thus made in the
             // system's EDIT without passing through the control, which can learn of it only
             // afterwards.
             CallWindowProcW(reinterpret_cast<WNDPROC>(GetClassLongPtrW(t.Native(), GCLP_WNDPROC)),
                             t.Native(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(y));
         },
         change, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        owner.notes.clear();
        s.act(*this);
        EXPECT_EQ(owner.notes, s.notes);
        EXPECT_EQ(Send(EM_GETMODIFY), s.modified ? TRUE : FALSE);
    }
    // The one it did not make is taken as the system holds the text, and cannot be undone.
    EXPECT_EQ(Text(), "ybcd");
    EXPECT_EQ(Length(), 4u);
    // The control has no earlier text to return to for a change it did not make.
    EXPECT_EQ(Send(EM_CANUNDO), FALSE);
}

TEST_F(Cp932EditTest, TextAndLengthMatchTheSystemsTextAfterRandomEdits) {
    constexpr std::size_t kLimit = 300;
    Send(EM_LIMITTEXT, kLimit);
    Load(Sj(u"かな\nabc\tｶﾅ"));
    const UINT codes[] = {0x82A0, 'a', '\r', '\t', VK_BACK, VK_BACK, 0xB6, 0xED40, 0x8790, 0x8140};
    const std::u16string clips[] = {u"x\r\ny",     u"\r\nあ\r",     u"漢字\u301C",
                                    u"\U0001F600", u"\uF780\uF70D", u"ｶﾞ行"};
    const std::string_view raw[] = {"\x82\r\n", "\x85\x40", "\xED\x40\xFA\x5C", "\n\r"};
    // With a fixed seed each run makes the same edits, so the step number in a failure is enough
    // to find it again.
    std::mt19937 rng(2024);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    for (int step = 0; step < 400; ++step) {
        // Three of the nine numbers type a character, so typing comes up more often than the other
        // actions.
        switch (pick(9)) {
        case 0:
        case 1:
        case 2:
            Type(codes[pick(std::size(codes))]);
            break;
        case 3:
            // The user's selection, in the system's units, may fall anywhere.
            System(EM_SETSEL, pick(Shown().size() + 1),
                   static_cast<LPARAM>(pick(Shown().size() + 1)));
            break;
        case 4:
            SetClipboard(clips[pick(std::size(clips))]);
            Send(WM_PASTE);
            break;
        case 5:
            Send(pick(2) ? WM_CUT : WM_CLEAR);
            break;
        case 6: {
            const std::string before = Text();
            // An undo and its reversal must give back exactly the same bytes. The third call
            // leaves the text undone, so the following steps go on from a state that undo has
            // made. With nothing to undo the step does nothing.
            if (Send(EM_UNDO)) {
                Send(EM_UNDO);
                ASSERT_EQ(Text(), before) << step;
                Send(EM_UNDO);
            }
            break;
        }
        case 7:
            System(WM_KEYDOWN, VK_DELETE);
            break;
        case 8:
            // These bytes include lone lead bytes, an undefined pair and a reversed line break,
            // which go in as they are, unlike the pasted texts above.
            ReplaceSel(raw[pick(std::size(raw))]);
            break;
        }
        SCOPED_TRACE(step);
        const std::string text = Text();
        ASSERT_EQ(Length(), text.size());
        // Checked after each step, whichever way the bytes came in, undo included.
        ASSERT_LE(text.size(), kLimit);
        // What the system shows is what is counted.
        ASSERT_EQ(cp932::Encode(Shown()), text);
    }
}

} // namespace
