// The "EDIT" window class under a bare window that records what its window procedure sees.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTextDocument>
#include <QTimer>

#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/Wnd.h"
#include "platform/qt/controls/EditControl.h"
#include "platform/qt/controls/NoCharacterFont.h"
#include "platform/qt/window/QtText.h"
#include "platform/text/Cp932.h"
#include "platform/text/Literal.h"

using platform::qt::EditControl;
using platform::qt::EditWidget;

namespace {

// Not shown: nothing here needs painting.
constexpr UINT kStyle = WS_CHILD | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL;
// As a positive 32-bit value it stays positive through the casts to LPARAM, apart from the -1 that
// EM_SETSEL takes as its own sign for the end.
constexpr WPARAM kFar = 0x7FFFFFFF; // an offset past the end: the end

// "あ"_cp: the code page 932 bytes of a UTF-8 literal, as a string_view.
template <cp932::Utf8Literal S> struct Cp932Bytes {
    // The converted bytes are a static member because the literal operator returns only a view;
    // held in a local they would be gone by the time the view is read.
    static constexpr auto value = cp932::ToCp932<S>();
};
template <cp932::Utf8Literal S> constexpr std::string_view operator""_cp() {
    return Cp932Bytes<S>::value.View();
}

// Stands in for an application's window: a message is noted first, then either answered with 0
// here or passed on to CWnd. A test can therefore see what was requested even when it keeps the
// request from taking effect.
class RecordingWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        messages.push_back({message, wParam, lParam});
        // Noted before the refusal below, so a refused character is still in chars although it
        // never reaches the text.
        if (message == WM_CHAR)
            chars.push_back(static_cast<UINT>(wParam));
        // The high word of wParam is the notification code, the low word the control's id. The
        // window is created without a parent, and the notification is counted here in the
        // control's own procedure.
        if (message == WM_COMMAND && wParam >> 16 == EN_CHANGE)
            ++changes;
        // Returning without calling CWnd is what withholds the default action, such as the
        // insertion for WM_CHAR.
        if (swallowed.contains(message) || (message == WM_CHAR && refusedChars.contains(wParam)))
            return 0;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    struct Seen {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // These records grow until a test clears them, and the helpers add to them as well: Text(),
    // for one, leaves a WM_GETTEXT. Clear them right before the action under test.
    std::vector<Seen> messages;
    std::vector<UINT> chars;
    int changes = 0;
    std::set<UINT> swallowed;      // not passed on
    std::set<WPARAM> refusedChars; // WM_CHAR codes not passed on
};

// Googletest builds a new fixture for each test, so window, text and undo state do not carry over.
// The helpers mostly speak to the control through window messages; Shown() and Accessible() go to
// the widget instead, which gives a second opinion on the same text.
class EditTest : public ::testing::Test {
public:
    void SetUp() override {
        // The clipboard belongs to the process, not to the fixture. Text left by an earlier test
        // would enable Paste in the menu test, which expects it disabled at first.
        QGuiApplication::clipboard()->clear();
        ASSERT_TRUE(wnd.CreateEx(0, "EDIT", "", kStyle, CRect(0, 0, 400, 300), nullptr, 7));
        // This check is what the unchecked static_cast in Control() relies on.
        ASSERT_NE(dynamic_cast<EditControl*>(platform::qt::NativeOf(&wnd)), nullptr);
        // Raised to 1,048,575 bytes so that the limit plays no part except where a test sets a
        // smaller one.
        wnd.SendMessage(EM_LIMITTEXT, 0xFFFFF);
    }

    EditControl& Control() { return static_cast<EditControl&>(*platform::qt::NativeOf(&wnd)); }
    EditWidget& Widget() { return Control().Edit(); }
    // Here lParam of WM_GETTEXT is a pointer to a CString, not to a character buffer, and the size
    // in wParam stays 0. Bytes come back, so a double-byte character counts as two in the result.
    std::string Text() {
        CString text;
        wnd.SendMessage(WM_GETTEXT, 0, reinterpret_cast<LPARAM>(&text));
        return text.Bytes();
    }
    std::size_t Length() { return static_cast<std::size_t>(wnd.SendMessage(WM_GETTEXTLENGTH)); }
    // The widget's own text encoded, apart from the bytes the control keeps of it.
    std::string Shown() {
        // The raw text keeps the document's own block separators, which toPlainText would turn
        // into line feeds. The comparisons with Text() hold because encoding writes a separator as
        // CR LF.
        const QString text = Widget().document()->toRawText();
        return cp932::Encode({reinterpret_cast<const char16_t*>(text.utf16()),
                              static_cast<std::size_t>(text.size())});
    }
    // lParam points to the string_view itself, so the length travels along and the bytes need no
    // terminating zero. The view is a local, which is enough because SendMessage returns only
    // after the message is handled.
    void Load(std::string_view bytes) {
        wnd.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(&bytes));
    }
    // Positions count characters, not bytes: in "aあ" the range 1 to 2 is the whole of あ, though it
    // takes bytes 1 and 2. An end of -1 selects to the end of the text.
    void Select(WPARAM start, LPARAM end) { wnd.SendMessage(EM_SETSEL, start, end); }
    void CaretToEnd() { Select(kFar, kFar); }
    // A double-byte character goes as one message with its whole code, such as 0x82A0, not as a
    // lead and a trail byte. The 1 is the repeat count.
    void Type(UINT code) { wnd.SendMessage(WM_CHAR, code, 1); }
    // The size is passed explicitly so that a zero inside the text reaches the clipboard; the
    // paste test depends on that.
    void SetClipboard(std::u16string_view text) {
        QGuiApplication::clipboard()->setText(QString(reinterpret_cast<const QChar*>(text.data()),
                                                      static_cast<qsizetype>(text.size())));
    }
    std::u16string Clipboard() {
        const QString text = QGuiApplication::clipboard()->text();
        return {reinterpret_cast<const char16_t*>(text.utf16()),
                static_cast<std::size_t>(text.size())};
    }
    // Without a wParam the message number alone decides.
    bool Seen(UINT message, std::optional<WPARAM> wParam = {}) {
        return std::any_of(wnd.messages.begin(), wnd.messages.end(),
                           [&](const RecordingWnd::Seen& s) {
                               return s.message == message && (!wParam || s.wParam == *wParam);
                           });
    }
    // What a screen reader or an on-screen keyboard reaches the control through.
    QAccessibleInterface& Accessible() {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&Widget());
        EXPECT_NE(a, nullptr);
        EXPECT_NE(a->editableTextInterface(), nullptr);
        EXPECT_NE(a->textInterface(), nullptr);
        return *a;
    }

    // Random typing, selecting, pasting, cutting, undoing and replacing in text, each step
    // checked against the widget's own text.
    void RandomEdits(const std::string& text, std::size_t limit);

    RecordingWnd wnd;
};

// Compares pixels rather than font names: a byte passes if drawing it in the control's font gives
// the same image as drawing the mark from its own font.
TEST_F(EditTest, BytesThatAreNoCharacterShowAsOneMark) {
    // Fonts draw these as an apple, a logo or a box, each as the machine's fonts have it: 0x80,
    // 0xA0, 0xFD to 0xFF and a lead byte without its trail.
    const std::string_view bytes[] = {"\x80", "\xA0", "\xFD", "\xFE", "\xFF", "\x81"};
    // Size, position and colours are fixed, so two images can differ only through the bytes and
    // the font.
    const auto drawn = [&](std::string_view b, QFont font) {
        QImage image(60, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(10, 40, platform::qt::ToQString(b));
        return image;
    };
    // The mark as it prints.
    QFont markOnly = Widget().font();
    markOnly.setFamilies({platform::qt::NoCharacterFamily()});
    const QImage mark = drawn(bytes[0], markOnly);
    QImage blank(60, 60, QImage::Format_RGB32);
    blank.fill(Qt::white);
    // Without this check a mark that draws nothing would match bytes that also draw nothing, and
    // the loop below would prove little.
    EXPECT_NE(mark, blank);
    for (const std::string_view b : bytes) {
        // The byte goes through unsigned char so that the trace shows 128 for 0x80, not -128 where
        // char is signed.
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(b[0])));
        EXPECT_EQ(drawn(b, Widget().font()), mark);
    }
}

TEST_F(EditTest, ByteLengthMatchesTheTextAfterRandomEdits) {
    // A short text, and one of more lines than the control keeps together in one run.
    std::string lines;
    // Comes to 16,890 bytes: 10,890 digits and 3,000 line breaks of two bytes. That leaves room
    // below the limit of 40,000, as the 12 bytes of the short text do below 300.
    for (int i = 0; i < 3000; ++i)
        lines += std::to_string(i) + "\r\n";
    {
        SCOPED_TRACE("a short text");
        RandomEdits(std::string("かな\r\nabc\tｶﾅ"_cp), 300);
    }
    SCOPED_TRACE("3,000 lines");
    RandomEdits(lines, 40000);
}

// A fatal assertion in here returns from this helper only, so a failure with the short text does
// not keep the caller from running the long one.
void EditTest::RandomEdits(const std::string& text, std::size_t limit) {
    const std::size_t kLimit = limit;
    wnd.SendMessage(EM_LIMITTEXT, kLimit);
    Load(text);
    // Backspace stands twice to be drawn two times in ten, which offsets part of the growth. The
    // others cover one-byte and two-byte codes, Enter, Tab and duplicate codes.
    const UINT codes[] = {0x82A0, 'a', '\r', '\t', VK_BACK, VK_BACK, 0xB6, 0xED40, 0x8790, 0x8140};
    const std::u16string clips[] = {u"x\ny",       u"\r\nあ\r",     u"漢字\u301C",
                                    u"\U0001F600", u"\uF780\uF70D", u"ｶﾞ行"};
    const std::string_view raw[] = {"\x82\r\n", "\x85\x40", "\xED\x40\xFA\x5C", "\n\r"};
    // The fixed seed makes the steps repeatable, so the step number in a failure can be found
    // again. The remainder in pick is used because the standard's distributions may give other
    // numbers with another library.
    std::mt19937 rng(2024);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    for (int step = 0; step < 600; ++step) {
        // Qt counts the separator that closes the last block as a character, so an empty document
        // has a count of 1 and chars is 0. A caret may also stand after the last character, hence
        // pick(chars + 1) below.
        const auto chars = static_cast<std::size_t>(Widget().document()->characterCount() - 1);
        switch (pick(10)) {
        case 0:
        case 1:
        case 2:
            Type(codes[pick(std::size(codes))]);
            break;
        case 3:
            // The start may come out greater than the end, so reversed ranges are tried too.
            Select(pick(chars + 1), static_cast<LPARAM>(pick(chars + 1)));
            break;
        case 4:
            SetClipboard(clips[pick(std::size(clips))]);
            wnd.SendMessage(WM_PASTE);
            break;
        case 5:
            wnd.SendMessage(pick(2) ? WM_CUT : WM_CLEAR);
            break;
        case 6: {
            // An undo undone gives the text back; the undo stays done.
            const std::string before = Text();
            // A false answer means there was nothing to undo, and the step leaves the text alone.
            if (wnd.SendMessage(EM_UNDO)) {
                wnd.SendMessage(EM_UNDO);
                ASSERT_EQ(Text(), before) << step;
                wnd.SendMessage(EM_UNDO);
            }
            break;
        }
        case 7:
            wnd.SendMessage(WM_KEYDOWN, VK_DELETE);
            break;
        case 8: {
            std::string_view bytes = raw[pick(std::size(raw))];
            wnd.SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(&bytes));
            break;
        }
        // The second draw makes a load happen in about one step of a hundred, some six times in a
        // run. Loading more often would keep the text too short for the other steps to matter.
        case 9:
            // A new text starts the lengths afresh.
            if (pick(10) == 0)
                Load(raw[pick(std::size(raw))]);
            break;
        }
        SCOPED_TRACE(step);
        // Three accounts of the text have to agree after each step: the bytes the control keeps,
        // the widget's text encoded afresh, and the length it reports. The limit check can also
        // hold after a load because the loaded texts are all shorter than the limit.
        const std::string text = Text();
        ASSERT_EQ(text, Shown());
        ASSERT_EQ(Length(), text.size());
        ASSERT_LE(text.size(), kLimit);
    }
}

// Loading must not tidy anything up: lone CR or LF, a lead byte without its trail and duplicate
// codes all have to come back byte for byte, although the widget holds them as Unicode text.
TEST_F(EditTest, LoadedBytesComeBackUnchanged) {
    const struct {
        const char* name;
        std::string_view bytes;
    } cases[] = {
        {"bytes that are no character", "\x80\xA0\xFD\xFE\xFF"},
        {"lead byte at the end", "a\x82"},
        {"lead byte before a line break", "\x82\r\nb"},
        {"lone CR and LF", "a\rb\nc\n\rd"},
        {"undefined pair", "\x85\x40"},
        {"duplicate codes", "\x87\x90\x81\xE0\xED\x40\xFA\x5C\xFA\x4A\x87\x54"},
        {"line breaks, one at the end", "1\r\n\r\n2\r\n"},
        {"CR before a line break, LF after one", "a\r\r\n\n\r\n\r"},
        {"nothing", ""},
        {"Japanese with tabs", "漢字\tかな\tｶﾅ"_cp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.bytes);
        EXPECT_EQ(Text(), c.bytes);
        EXPECT_EQ(Shown(), c.bytes);
        EXPECT_EQ(Length(), c.bytes.size());
    }
    // The lines as the bytes have them are the widget's blocks, whatever stands around a CR LF.
    static constexpr char kAround[] = {'\r',   '\n',   '\r',   '\n',   '\x82', '\x81',
                                       '\x40', '\xA0', '\xFC', '\x80', 'a',    '\xFA'};
    std::mt19937 random(13);
    // Lengths run from 0 to 23. CR and LF each stand twice among the twelve bytes to choose from,
    // so a third of the bytes are one or the other, and they meet each other and stray lead bytes
    // more often.
    for (int n = 0; n < 300; ++n) {
        std::string bytes(random() % 24, 'a');
        for (char& b : bytes)
            b = kAround[random() % std::size(kAround)];
        Load(bytes);
        ASSERT_EQ(Text(), bytes);
        ASSERT_EQ(Shown(), bytes);
        ASSERT_EQ(Length(), bytes.size());
    }
}

// Typing goes in by WM_CHAR alone. Enter is the one code that adds two bytes: '\r' takes "a" from
// length 1 to 3, whereas '\n' is among the codes that are ignored.
TEST_F(EditTest, CharactersTypeByTheirCodes) {
    const struct {
        const char* name;
        std::string_view text;
        bool selectAll;
        std::vector<UINT> codes;
        std::string_view expected;
    } cases[] = {
        {"double-byte code", "a", false, {0x82A0}, "aあ"_cp},
        {"Enter is CR LF", "a", false, {'\r'}, "a\r\n"},
        {"tab", "", false, {'\t'}, "\t"},
        {"half-width katakana", "", false, {0xB6}, "ｶ"_cp},
        {"other control codes type nothing", "a", false, {1, 0x1B, 0x7F, 0, '\n'}, "a"},
        {"a character replaces the selection", "abc", true, {0x82A0}, "あ"_cp},
        {"backspace deletes a double-byte character whole", "aあ"_cp, false, {VK_BACK}, "a"},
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
        // The length is in bytes, so "aあ" must report 3, not 2.
        EXPECT_EQ(Length(), c.expected.size());
    }
}

// The cut stops at the first character that does not fit, even if a later one would. With 8 bytes
// of 10 used, "x\ny" adds x for 9; the line break would make 11, so it is dropped and y with it.
TEST_F(EditTest, LimitCutsAnInsertionAtACharacterBoundary) {
    const struct {
        const char* name;
        std::string_view text;
        int selectFrom; // -1: caret at the end
        std::u16string clip;
        std::string_view expected;
    } cases[] = {
        {"fits exactly", "abcdefgh", -1, u"あ", "abcdefghあ"_cp},
        {"a two-byte character at the boundary is dropped whole", "abcdefgh", -1, u"aあい",
         "abcdefgha"_cp},
        {"a line break needs both bytes", "abcdefgh", -1, u"x\ny", "abcdefghx"},
        {"the selection makes room", "abcdefghij", 8, u"あい", "abcdefghあ"_cp},
        {"nothing fits: the selection stays", "abcdefghij", 9, u"あ", "abcdefghij"},
    };
    // Stays in force for the whole test, the typed characters at the end included.
    wnd.SendMessage(EM_LIMITTEXT, 10);
    EXPECT_EQ(wnd.SendMessage(EM_GETLIMITTEXT), 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.text);
        if (c.selectFrom < 0)
            CaretToEnd();
        else
            Select(static_cast<WPARAM>(c.selectFrom), -1);
        SetClipboard(c.clip);
        wnd.SendMessage(WM_PASTE);
        EXPECT_EQ(Text(), c.expected);
    }

    // Typed characters beyond the limit are dropped.
    Load("abcdefghi");
    CaretToEnd();
    // あ would make 11 bytes and is dropped whole, while the one byte of j still fits; after that
    // the text is full and k is dropped.
    Type(0x82A0);
    EXPECT_EQ(Text(), "abcdefghi");
    Type('j');
    Type('k');
    EXPECT_EQ(Text(), "abcdefghij");
}

// Pasting makes a CR LF out of LF, CR LF and a lone CR alike, so the text may come out longer than
// the clipboard's. A surrogate pair outside the code page gives one question mark, not two.
TEST_F(EditTest, PasteTakesTheEnteringRulesAndCopyGivesUnicode) {
    const struct {
        const char* name;
        std::u16string clip;
        std::string_view expected;
    } cases[] = {
        {"LF", u"a\nb", "a\r\nb"},
        {"CR LF", u"a\r\nb", "a\r\nb"},
        {"lone CR", u"a\rb", "a\r\nb"},
        {"two CRs", u"a\r\rb", "a\r\n\r\nb"},
        {"wave dash", u"\u301C", "\x81\x60"},
        {"beyond the code page", u"\U0001F600x", "?x"},
        {"marker of a byte", u"\uF780", "\x80"},
        {"a zero ends the text", std::u16string(u"a\0b", 3), "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load("");
        SetClipboard(c.clip);
        wnd.SendMessage(WM_PASTE);
        EXPECT_EQ(Text(), c.expected);
    }

    // A lone CR and a duplicate code travel as their markers and come back as their bytes.
    const std::string_view bytes = "a\r\n\r\xED\x40";
    Load(bytes);
    Select(0, -1);
    wnd.SendMessage(WM_COPY);
    // CR LF travels as a line feed, the lone CR as U+F70D and the bytes ED 40 as U+7E8A followed
    // by the variation selector U+FE00. As a plain CR the lone one would come back from the paste
    // below as CR LF.
    EXPECT_EQ(Clipboard(), u"a\n\uF70D\u7E8A\uFE00");
    EXPECT_EQ(Text(), bytes);
    // Works on the selection made for the copy, which copying leaves in place.
    wnd.SendMessage(WM_CUT);
    EXPECT_EQ(Text(), "");
    wnd.SendMessage(WM_PASTE);
    EXPECT_EQ(Text(), bytes);
}

// The steps share one text and build on each other, so their order matters: "abc", "abcd", cut to
// nothing, undone to "abcd", then "bcd" after Delete at the start. The later steps leave "bcd" or
// return to it, which the last line checks.
TEST_F(EditTest, ChangeNotificationFollowsEveryEditOfTheText) {
    const struct {
        const char* name;
        std::function<void(EditTest&)> act;
        int changes;
    } steps[] = {
        // A multiline edit control reports no change for WM_SETTEXT.
        {"new text", [](EditTest& t) { t.Load("abc"); }, 0},
        {"typed character",
         [](EditTest& t) {
             t.CaretToEnd();
             t.Type('d');
         },
         1},
        {"selecting and copying",
         [](EditTest& t) {
             // This selection is also what the next step cuts.
             t.Select(0, -1);
             t.wnd.SendMessage(WM_COPY);
         },
         0},
        {"cut", [](EditTest& t) { t.wnd.SendMessage(WM_CUT); }, 1},
        {"undo", [](EditTest& t) { t.wnd.SendMessage(EM_UNDO); }, 1},
        {"Delete at the end",
         [](EditTest& t) {
             t.CaretToEnd();
             t.wnd.SendMessage(WM_KEYDOWN, VK_DELETE);
         },
         0},
        {"Delete at the start",
         [](EditTest& t) {
             t.Select(0, 0);
             t.wnd.SendMessage(WM_KEYDOWN, VK_DELETE);
         },
         1},
        {"a composition",
         [](EditTest& t) {
             // The first event shows a composition; the second, empty one ends it with nothing
             // committed. The text is the same throughout, so no change may be reported.
             QInputMethodEvent e(QStringLiteral("か"), {});
             QApplication::sendEvent(&t.Widget(), &e);
             QInputMethodEvent end;
             QApplication::sendEvent(&t.Widget(), &end);
         },
         0},
        {"a character refused by the limit",
         [](EditTest& t) {
             // With the limit at the present length, even one byte more is too many.
             t.wnd.SendMessage(EM_LIMITTEXT, t.Length());
             t.Type('x');
         },
         0},
        {"an assistive client's insertion",
         [](EditTest& t) {
             // Lifts the limit of the step before; otherwise the insertion would be refused as
             // well.
             t.wnd.SendMessage(EM_LIMITTEXT, 0xFFFFF);
             t.Accessible().editableTextInterface()->insertText(0, QStringLiteral("z"));
         },
         1},
        {"an assistive client's deletion",
         [](EditTest& t) { t.Accessible().editableTextInterface()->deleteText(0, 1); }, 1},
        {"an edit behind the messages' back",
         [](EditTest& t) {
             // Edits the document directly, with no message involved. The new cursor stands at 0,
             // so the y lands at the start, and positions 0 to 1 then select just that y.
             // Insertion and removal count as two changes.
             QTextCursor c(t.Widget().document());
             c.insertText(QStringLiteral("y"));
             c.setPosition(0);
             c.setPosition(1, QTextCursor::KeepAnchor);
             c.removeSelectedText();
         },
         2},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // The count starts afresh for each step, so a failure points to the step that caused it.
        wnd.changes = 0;
        s.act(*this);
        EXPECT_EQ(wnd.changes, s.changes);
    }
    EXPECT_EQ(Text(), "bcd");
}

TEST_F(EditTest, ContextMenuSendsItsRequestsToTheWindowProcedure) {
    const struct {
        int action; // among the menu's items, separators left out
        UINT message;
        LPARAM lParam;
    } items[] = {
        {0, WM_UNDO, 0},  {1, WM_CUT, 0},   {2, WM_COPY, 0},
        {3, WM_PASTE, 0}, {4, WM_CLEAR, 0}, {5, EM_SETSEL, -1},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.action);
        // The previous round left EM_SETSEL among the swallowed messages, and without this the
        // Select below would do nothing.
        wnd.swallowed.clear();
        Load("abc");
        CaretToEnd();
        // The typed character enables Undo. The selection does the same for Cut, Copy and Delete,
        // and the clipboard text for Paste, so each item can be triggered.
        Type('d');
        Select(1, 2);
        SetClipboard(u"zz");
        // Nothing is passed on, so nothing may change unless the menu acts by itself.
        wnd.swallowed = {WM_UNDO, WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR, EM_SETSEL};
        // Cleared before the menu is built, so the count of one below also shows that building it
        // sends no messages.
        wnd.messages.clear();

        auto menu = Widget().CreateContextMenu();
        QList<QAction*> actions;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                actions.append(a);
        ASSERT_EQ(actions.size(), 6);
        ASSERT_TRUE(actions[item.action]->isEnabled());
        actions[item.action]->trigger();

        // Has to come before Text(), whose own WM_GETTEXT would be recorded too.
        ASSERT_EQ(wnd.messages.size(), 1u);
        EXPECT_EQ(wnd.messages[0].message, item.message);
        EXPECT_EQ(wnd.messages[0].lParam, item.lParam);
        EXPECT_EQ(Text(), "abcd");
        EXPECT_EQ(Clipboard(), u"zz");
    }

    // Passed on, the request does what it says.
    wnd.swallowed.clear();
    auto menu = Widget().CreateContextMenu();
    // Index 2 counts the separator after Undo, unlike the filtered list above, where Cut is 1. The
    // text is still "abcd" with b selected, because the loop's requests were all swallowed.
    menu->actions()[2]->trigger(); // Cut
    EXPECT_EQ(Text(), "acd");
    EXPECT_EQ(Clipboard(), u"b");
}

TEST_F(EditTest, ShiftF10OpensTheContextMenuAtTheCaret) {
    Load("abc");
    Widget().show();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F10, Qt::ShiftModifier);
    // WM_KEYDOWN carries only the key code; Shift is known from the Qt event. The pointer is to a
    // local, so it is set for the length of the message and taken back right after.
    Control().SetCurrentKeyEvent(&key);
    wnd.SendMessage(WM_KEYDOWN, VK_F10);
    Control().SetCurrentKeyEvent(nullptr);
    QStringList shown;
    // Queued after the key message and run by the sendPostedEvents below, when the menu is the
    // active popup. It notes the items and closes the menu, so that no popup stays open after the
    // test.
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions())
                shown.push_back(action->text());
            menu->close();
        }
    });
    QCoreApplication::sendPostedEvents();
    Widget().hide();
    // value(0) gives an empty string if no menu opened, so the test fails here instead of reading
    // past the end of the list.
    EXPECT_EQ(shown.value(0), QString::fromUtf16(u"元に戻す(&U)"));
    EXPECT_EQ(Text(), "abc");
}

TEST_F(EditTest, ContextMenuEnablesItsItemsAsTheTextAllows) {
    // A new menu is built for each question, so the states are those of the text, selection and
    // clipboard at that moment.
    auto enabled = [&] {
        std::vector<bool> states;
        const auto menu = Widget().CreateContextMenu();
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                states.push_back(a->isEnabled());
        return states;
    };
    // Undo, Cut, Copy, Paste, Delete, Select All.
    Load("");
    // Paste is disabled because SetUp emptied the clipboard, and Select All because there is
    // nothing to select.
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false, false, false}));
    Load("abc");
    CaretToEnd();
    Type('d');
    SetClipboard(u"z");
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false, true, false, true}));
    Select(0, 2);
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true, true, true}));
    Select(0, -1);
    // Select All is offered only while something is still unselected.
    EXPECT_EQ(enabled().back(), false);
}

// Text comes in by WM_CHAR, so a key press with text such as "a" must change nothing, and the
// editing shortcuts of Qt's widget have to stay without effect too.
TEST_F(EditTest, KeysMoveAndDeleteButNeverTypeOrEdit) {
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
    } keys[] = {
        {"letter", Qt::Key_A, Qt::NoModifier, "a"},
        {"Enter", Qt::Key_Return, Qt::NoModifier, "\r"},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t"},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b"},
        {"undo", Qt::Key_Z, Qt::ControlModifier, ""},
        {"redo", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, ""},
        {"redo (Y)", Qt::Key_Y, Qt::ControlModifier, ""},
        {"paste", Qt::Key_V, Qt::ControlModifier, ""},
        {"paste (Insert)", Qt::Key_Insert, Qt::ShiftModifier, ""},
        {"cut", Qt::Key_X, Qt::ControlModifier, ""},
        {"cut (Delete)", Qt::Key_Delete, Qt::ShiftModifier, ""},
        {"delete to the end of the line", Qt::Key_K, Qt::ControlModifier, ""},
        {"delete a word back", Qt::Key_Backspace, Qt::ControlModifier, ""},
        {"delete a word", Qt::Key_Delete, Qt::ControlModifier, ""},
        {"overwrite mode", Qt::Key_Insert, Qt::NoModifier, ""},
    };
    SetClipboard(u"zz");
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        Load("ab cd");
        CaretToEnd();
        Type('e'); // something to undo
        // Selects "b c" of "ab cde". With that, something to undo and "zz" on the clipboard, a key
        // that typed, cut, pasted, deleted or undid would show in the text.
        Select(1, 4);
        // Both ways a key can reach the widget: the window's WM_KEYDOWN default and Qt itself.
        QKeyEvent e(QEvent::KeyPress, k.key, k.modifiers, QString::fromLatin1(k.text));
        Control().SetCurrentKeyEvent(&e);
        // The key code is 0, so only the Qt event set above tells which key it is.
        wnd.SendMessage(WM_KEYDOWN, 0);
        Control().SetCurrentKeyEvent(nullptr);
        // A second event object is used because handling the first one may have changed its
        // accepted state.
        QKeyEvent again(QEvent::KeyPress, k.key, k.modifiers, QString::fromLatin1(k.text));
        QApplication::sendEvent(&Widget(), &again);
        EXPECT_EQ(Text(), "ab cde");
    }

    Load("abc");
    CaretToEnd();
    // Moving is still left to the keys: Shift+Left from the end of "abc" selects position 2 to 3.
    // The plain VK_DELETE sent afterwards, with no Qt event set, does delete that selection.
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::ShiftModifier);
    Control().SetCurrentKeyEvent(&left);
    wnd.SendMessage(WM_KEYDOWN, 0);
    Control().SetCurrentKeyEvent(nullptr);
    UINT start = 0, end = 0;
    wnd.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 3u);
    wnd.SendMessage(WM_KEYDOWN, VK_DELETE);
    EXPECT_EQ(Text(), "ab");
}

TEST_F(EditTest, InputMethodCommitArrivesAsOneCharacterMessageEach) {
    // Delivers a commit as an input method would, straight to the widget; the control turns it
    // into WM_CHAR messages that pass through the window procedure.
    auto commit = [&](const QString& text) {
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(&Widget(), &e);
    };
    Load("");
    wnd.chars.clear();
    commit(QStringLiteral("あいう"));
    EXPECT_EQ(wnd.chars, (std::vector<UINT>{0x82A0, 0x82A2, 0x82A4}));
    EXPECT_EQ(Text(), "あいう"_cp);

    // Each is judged on its own.
    Load("");
    // Refusing the middle character must not hold back the ones around it.
    wnd.refusedChars = {0x82A2};
    commit(QStringLiteral("あいう"));
    EXPECT_EQ(Text(), "あう"_cp);
    wnd.refusedChars.clear();

    // A composition leaves the selection in place; the committed text replaces it.
    Load("abc");
    Select(1, 3);
    // While か is being composed, the text must still read "abc" with "bc" selected. The commit
    // then takes the place of "bc".
    QInputMethodEvent preedit(QStringLiteral("か"), {});
    QApplication::sendEvent(&Widget(), &preedit);
    EXPECT_EQ(Text(), "abc");
    commit(QStringLiteral("火"));
    EXPECT_EQ(Text(), "a火"_cp);
}

// There is one level of undo, and it swaps: undoing puts the old text back, undoing again restores
// the edit. The cases show which inputs are gathered into a single change.
TEST_F(EditTest, UndoTakesBackTheLastChangeAndASecondUndoRestoresIt) {
    // The returned function keeps its own copy of the codes, because the vector passed in is gone
    // by the time the case runs.
    const auto type = [](std::vector<UINT> codes) {
        return [codes](EditTest& t) {
            for (UINT code : codes)
                t.Type(code);
        };
    };
    const auto del = [](EditTest& t) { t.wnd.SendMessage(WM_KEYDOWN, VK_DELETE); };
    const struct {
        const char* name;
        std::string_view text;
        WPARAM selectFrom, selectTo; // kFar: the end
        std::function<void(EditTest&)> edit;
        std::string_view edited;
        std::string_view undone;
    } cases[] = {
        {"a run of typing with Enter", "abc", kFar, kFar, type({'d', 0x82A0, '\r', 'e'}),
         "abcdあ\r\ne"_cp, "abc"},
        {"typing over a selection", "abcd", 1, 3, type({'x', 'y'}), "axyd", "abcd"},
        {"Backspace takes back typing, then what was there", "abc", kFar, kFar,
         [&](EditTest& t) {
             // "abcde" after typing, "ab" after three Backspaces, "abx" at the end. One undo goes
             // back to "abc", so the c that was there before the typing returns as well.
             type({'d', 'e', VK_BACK, VK_BACK, VK_BACK, 'x'})(t);
         },
         "abx", "abc"},
        {"Backspace over a duplicate code and a line break", "a\r\n\xED\x40", kFar, kFar,
         type({VK_BACK, VK_BACK}), "a", "a\r\n\xED\x40"},
        {"Delete pressed again and again", "abcdef", 1, 1,
         [&](EditTest& t) {
             // Both presses at position 1 make one change: b goes, then c, and one undo brings
             // back the two.
             del(t);
             del(t);
         },
         "adef", "abcdef"},
        {"typing elsewhere is a change of its own", "abc", kFar, kFar,
         [](EditTest& t) {
             t.Type('d');
             // Moving the caret ends the run of typing, so the undo takes back x alone and leaves
             // the d.
             t.Select(0, 0);
             t.Type('x');
         },
         "xabcd", "abcd"},
        {"paste over a selection", "abc", 1, 2,
         [](EditTest& t) {
             // Removing b and inserting the three new characters are one change, undone together.
             t.SetClipboard(u"X\nY");
             t.wnd.SendMessage(WM_PASTE);
         },
         "aX\r\nYc", "abc"},
        {"cut of everything", "a\r\nb", 0, kFar, [](EditTest& t) { t.wnd.SendMessage(WM_CUT); }, "",
         "a\r\nb"},
        {"a replacement that can be undone", "abc", 0, 1,
         [](EditTest& t) {
             std::string_view bytes = "\x82\xA0";
             t.wnd.SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(&bytes));
         },
         "あbc"_cp, "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.text);
        // Loading must leave nothing to undo, or the undo of one case could reach into the case
        // before.
        EXPECT_EQ(wnd.SendMessage(EM_CANUNDO), FALSE);
        Select(c.selectFrom, static_cast<LPARAM>(c.selectTo));
        c.edit(*this);
        // Fatal, because the undo checks below mean nothing if the edit itself went wrong.
        ASSERT_EQ(Text(), c.edited);
        EXPECT_EQ(wnd.SendMessage(EM_CANUNDO), TRUE);
        EXPECT_EQ(wnd.SendMessage(EM_UNDO), TRUE);
        EXPECT_EQ(Text(), c.undone);
        EXPECT_EQ(Length(), c.undone.size());
        // The undo is undone in turn, again and again.
        EXPECT_EQ(wnd.SendMessage(EM_CANUNDO), TRUE);
        EXPECT_EQ(wnd.SendMessage(WM_UNDO), TRUE);
        EXPECT_EQ(Text(), c.edited);
        wnd.SendMessage(EM_UNDO);
        EXPECT_EQ(Text(), c.undone);
    }

    // Typing after an undo is a new change, at the caret the undo left.
    Load("ab");
    CaretToEnd();
    Type('c');
    wnd.SendMessage(EM_UNDO);
    // The undo took "abc" back to "ab", and x makes "abx". The next two undos switch between "ab"
    // and "abx", so the undone c cannot come back.
    Type('x');
    wnd.SendMessage(EM_UNDO);
    EXPECT_EQ(Text(), "ab");
    wnd.SendMessage(EM_UNDO);
    EXPECT_EQ(Text(), "abx");
}

TEST_F(EditTest, NothingToUndoAfterANewTextOrWhatCannotBeUndone) {
    const struct {
        const char* name;
        std::function<void(EditTest&)> act;
    } cases[] = {
        {"a new text", [](EditTest& t) { t.Load("new"); }},
        {"emptied", [](EditTest& t) { t.wnd.SendMessage(EM_EMPTYUNDOBUFFER); }},
        {"a replacement that cannot be undone",
         [](EditTest& t) {
             std::string_view bytes = "z";
             t.wnd.SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(&bytes));
         }},
        {"an edit behind the messages' back",
         [](EditTest& t) { QTextCursor(t.Widget().document()).insertText(QStringLiteral("y")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load("abc");
        CaretToEnd();
        // Gives each case something to undo, so that a false EM_CANUNDO afterwards is the work of
        // the case's own action.
        Type('d');
        c.act(*this);
        // Taken after the action, to show that an undo with nothing to undo leaves the text as it
        // is.
        const std::string text = Text();
        EXPECT_EQ(wnd.SendMessage(EM_CANUNDO), FALSE);
        EXPECT_EQ(wnd.SendMessage(EM_UNDO), FALSE);
        EXPECT_EQ(Text(), text);
    }
}

// Loading leaves the flag clear and typing sets it. EM_SETMODIFY clears it again without touching
// the text.
TEST_F(EditTest, ModifyFlag) {
    Load("abc");
    EXPECT_EQ(wnd.SendMessage(EM_GETMODIFY), FALSE);
    CaretToEnd();
    Type(0x82A0);
    EXPECT_EQ(wnd.SendMessage(EM_GETMODIFY), TRUE);
    wnd.SendMessage(EM_SETMODIFY, FALSE);
    EXPECT_EQ(wnd.SendMessage(EM_GETMODIFY), FALSE);
}

// Requests through the accessibility interface must pass through the window procedure as keyboard
// input and pastes do, so that the window can refuse a single character here as well.
TEST_F(EditTest, AssistiveEditsArriveAsTheMessagesOfInput) {
    const struct {
        const char* name;
        std::u16string clip;
        std::set<WPARAM> refused; // WM_CHAR codes the window does not pass on
        std::function<void(QAccessibleInterface&)> act;
        std::vector<UINT> chars;
        // Empty where the request is made of characters alone.
        std::optional<UINT> message; // and its wParam: VK_DELETE for WM_KEYDOWN
        std::string_view expected;
    } cases[] = {
        {"insertion: a message per character, unencodable ones as ?",
         u"",
         {},
         [](QAccessibleInterface& a) {
             // Neither Ä nor the emoji exists in the code page. The emoji's surrogate pair counts
             // as one character, so there are four messages, not five.
             a.editableTextInterface()->insertText(1, QString::fromUtf16(u"Xあ\u00C4\U0001F600"));
         },
         {'X', 0x82A0, '?', '?'},
         {},
         "aXあ??b"_cp},
        {"insertion: CR LF is one Enter, a duplicate code one character",
         u"",
         {},
         [](QAccessibleInterface& a) {
             // CR LF and the single LF each become one '\r'. U+7E8A and its variation selector
             // become the single code 0xED40, since sending them apart would lose the duplicate
             // code.
             a.editableTextInterface()->insertText(0, QString::fromUtf16(u"1\r\n2\n\u7E8A\uFE00"));
         },
         {'1', '\r', '2', '\r', 0xED40},
         {},
         "1\r\n2\r\n\xED\x40"
         "ab"},
        {"insertion: each character judged on its own",
         u"",
         {'Y'},
         [](QAccessibleInterface& a) { a.editableTextInterface()->insertText(2, "XYZ"); },
         {'X', 'Y', 'Z'},
         {},
         "abXZ"},
        {"the clipboard's text inserted is a paste",
         u"clip",
         {},
         [](QAccessibleInterface& a) { a.editableTextInterface()->insertText(2, "clip"); },
         {},
         WM_PASTE,
         "abclip"},
        {"deletion as the Delete key",
         u"",
         {},
         [](QAccessibleInterface& a) { a.editableTextInterface()->deleteText(0, 1); },
         {},
         WM_KEYDOWN,
         "b"},
        {"replacement: deletion, then insertion",
         u"",
         {},
         [](QAccessibleInterface& a) { a.editableTextInterface()->replaceText(0, 1, "cd"); },
         {'c', 'd'},
         WM_KEYDOWN,
         "cdb"},
        {"a new value replaces the whole text",
         u"",
         {},
         [](QAccessibleInterface& a) { a.setText(QAccessible::Value, QStringLiteral("new")); },
         {'n', 'e', 'w'},
         WM_KEYDOWN,
         "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load("ab");
        // Inserting just what the clipboard holds is taken as a paste, so the cases that expect
        // characters leave the clipboard empty.
        SetClipboard(c.clip);
        wnd.refusedChars = c.refused;
        // Cleared after the setup, whose own messages would otherwise be searched as well.
        wnd.messages.clear();
        wnd.chars.clear();
        c.act(Accessible());
        EXPECT_EQ(Text(), c.expected);
        EXPECT_EQ(wnd.chars, c.chars);
        if (c.message) {
            EXPECT_TRUE(Seen(*c.message, *c.message == WM_KEYDOWN ? VK_DELETE : 0));
        }
        // Its release follows, so that the window counts again.
        EXPECT_FALSE(Seen(WM_KEYUP));
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(Seen(WM_KEYUP));
    }
    wnd.refusedChars.clear();
}

// Offsets given to assistive clients count a line break as one character: the six bytes of
// "aあ\r\nb" are the four characters a, あ, line feed and b at offsets 0 to 3.
TEST_F(EditTest, AssistiveClientsAreToldTheTextCaretAndSelection) {
    Load("aあ\r\nb"_cp);
    Select(1, 2);
    QAccessibleInterface& a = Accessible();
    QAccessibleTextInterface& text = *a.textInterface();
    EXPECT_EQ(a.role(), QAccessible::EditableText);
    EXPECT_TRUE(a.state().editable);
    EXPECT_TRUE(a.state().multiLine);
    EXPECT_EQ(a.text(QAccessible::Value), QString::fromUtf16(u"aあ\nb"));
    EXPECT_EQ(text.characterCount(), 4);
    // The caret stands at the end of the selection, which covers あ from 1 to 2.
    EXPECT_EQ(text.cursorPosition(), 2);
    int start = -1;
    int end = -1;
    ASSERT_EQ(text.selectionCount(), 1);
    text.selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(1, 2));
    EXPECT_EQ(text.text(1, 4), QString::fromUtf16(u"あ\nb"));
    // The line around offset 3 is b alone, from 3 to 4; the line feed at 2 belongs to the line
    // before.
    EXPECT_EQ(text.textAtOffset(3, QAccessible::LineBoundary, &start, &end), "b");
    EXPECT_EQ(std::pair(start, end), std::pair(3, 4));
    EXPECT_EQ(text.textBeforeOffset(3, QAccessible::CharBoundary, &start, &end), "\n");
    EXPECT_EQ(text.textAfterOffset(0, QAccessible::CharBoundary, &start, &end),
              QString::fromUtf16(u"あ"));
    // Moving the caret or the selection is no edit.
    wnd.changes = 0;
    // Selects the whole text through the accessibility interface. The two calls after it move the
    // caret by message and by interface, so both ways are checked to report no change.
    text.setSelection(0, 0, 4);
    Select(0, 0);
    text.setCursorPosition(3);
    EXPECT_EQ(wnd.changes, 0);
    EXPECT_EQ(Widget().textCursor().position(), 3);
}

} // namespace
