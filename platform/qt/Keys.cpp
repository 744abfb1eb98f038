/*
 * Translates between Qt key events and the values a Windows key message carries: virtual-key
 * codes, character codes and the flag word. Letters, digits and function keys are computed from
 * ranges, the remaining keys come from constant tables. VirtualKeyFromQt and QtKeyFromVirtualKey
 * read the same two key tables in opposite directions, and the way back is not exact because
 * several Qt keys share one code. CharCodesOfKey takes characters from the event's own text
 * through CharCodeOf, while TextForVirtualKey has only the code and assumes a US layout. No state
 * is kept between calls.
 */
#include "platform/qt/Keys.h"

#include <array>
#include <utility>

#include <QKeyEvent>

#include "platform/Messages.h"
#include "platform/text/Cp932.h"

namespace platform::native {

namespace {

// Searched from the front in both directions, so the order of pairs with the same vk matters:
// Key_Tab stands before Key_Backtab, and VK_TAB therefore maps back to Key_Tab.
struct KeyPair {
    int qt;
    UINT vk;
};

// Keys whose virtual-key code is not their ASCII code. Shifted symbols of a US keyboard map to
// the key that carries them, so that Shift+1 is still the key '1'.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU},
    {Qt::Key_Pause, 0x13},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, 0x20},
    {Qt::Key_PageUp, 0x21},
    {Qt::Key_PageDown, 0x22},
    {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},
    {Qt::Key_Left, 0x25},
    {Qt::Key_Up, 0x26},
    {Qt::Key_Right, 0x27},
    {Qt::Key_Down, 0x28},
    {Qt::Key_Print, 0x2C},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, 0x2F},
    {Qt::Key_Meta, 0x5B},
    {Qt::Key_Menu, 0x5D},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Semicolon, 0xBA},
    {Qt::Key_Colon, 0xBA},
    {Qt::Key_Equal, 0xBB},
    {Qt::Key_Plus, 0xBB},
    {Qt::Key_Comma, 0xBC},
    {Qt::Key_Less, 0xBC},
    {Qt::Key_Minus, 0xBD},
    {Qt::Key_Underscore, 0xBD},
    {Qt::Key_Period, 0xBE},
    {Qt::Key_Greater, 0xBE},
    {Qt::Key_Slash, 0xBF},
    {Qt::Key_Question, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0},
    {Qt::Key_AsciiTilde, 0xC0},
    {Qt::Key_BracketLeft, 0xDB},
    {Qt::Key_BraceLeft, 0xDB},
    {Qt::Key_Backslash, 0xDC},
    {Qt::Key_Bar, 0xDC},
    {Qt::Key_yen, 0xDC},
    {Qt::Key_BracketRight, 0xDD},
    {Qt::Key_BraceRight, 0xDD},
    {Qt::Key_Apostrophe, 0xDE},
    {Qt::Key_QuoteDbl, 0xDE},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
    {Qt::Key_Kanji, 0x19},
    {Qt::Key_Zenkaku_Hankaku, 0xF4},
    {Qt::Key_Henkan, 0x1C},
    {Qt::Key_Muhenkan, 0x1D},
};

// Keypad keys, told apart by Qt's keypad modifier.
constexpr KeyPair kKeypad[] = {
    {Qt::Key_0, 0x60},          {Qt::Key_1, 0x61},        {Qt::Key_2, 0x62},
    {Qt::Key_3, 0x63},          {Qt::Key_4, 0x64},        {Qt::Key_5, 0x65},
    {Qt::Key_6, 0x66},          {Qt::Key_7, 0x67},        {Qt::Key_8, 0x68},
    {Qt::Key_9, 0x69},          {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0x6B},
    {Qt::Key_Minus, 0x6D},      {Qt::Key_Period, 0x6E},   {Qt::Key_Slash, 0x6F},
    {Qt::Key_Enter, VK_RETURN},
};

// The text of the unshifted and shifted key of a US keyboard, for the symbol keys.
struct KeyText {
    UINT vk;
    char plain;
    char shifted;
};

// The digit keys belong here too, because Shift turns them into symbols; a keypad digit has a code
// of its own and is not found in this table.
constexpr KeyText kSymbolTexts[] = {
    {0xBA, ';', ':'},  {0xBB, '=', '+'}, {0xBC, ',', '<'}, {0xBD, '-', '_'},  {0xBE, '.', '>'},
    {0xBF, '/', '?'},  {0xC0, '`', '~'}, {0xDB, '[', '{'}, {0xDC, '\\', '|'}, {0xDD, ']', '}'},
    {0xDE, '\'', '"'}, {'1', '1', '!'},  {'2', '2', '@'},  {'3', '3', '#'},   {'4', '4', '$'},
    {'5', '5', '%'},   {'6', '6', '^'},  {'7', '7', '&'},  {'8', '8', '*'},   {'9', '9', '('},
    {'0', '0', ')'},
};

} // namespace

UINT VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers) {
    // Must come before the digit range: keypad 5 is also Qt::Key_5, and would become '5' (0x35)
    // instead of 0x65. A keypad key missing from kKeypad, such as Home, falls through to the
    // common lookups.
    if (modifiers & Qt::KeypadModifier) {
        for (const auto& k : kKeypad)
            if (k.qt == qtKey)
                return k.vk;
    }
    // Qt reports the same key value for a letter with or without Shift, so both cases give the
    // capital's code.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return static_cast<UINT>('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<UINT>('0' + (qtKey - Qt::Key_0));
    // F1 to F24 are consecutive on both sides: F5 gives 0x70 + 4 = 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<UINT>(0x70 + (qtKey - Qt::Key_F1));
    for (const auto& k : kKeys)
        if (k.qt == qtKey)
            return k.vk;
    // A key that no range or table covers still gets a code. QtKeyFromVirtualKey cannot undo this
    // one and answers Key_unknown.
    return VK_PACKET;
}

// The result carries no keypad modifier: 0x61 and '1' both give Qt::Key_1, so a caller that needs
// the difference has to keep it itself.
int QtKeyFromVirtualKey(UINT vk) {
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key_A + static_cast<int>(vk - 'A');
    if (vk >= '0' && vk <= '9')
        return Qt::Key_0 + static_cast<int>(vk - '0');
    if (vk >= 0x70 && vk <= 0x87)
        return Qt::Key_F1 + static_cast<int>(vk - 0x70);
    // VK_RETURN is passed over here because kKeypad would answer Key_Enter; kKeys then gives the
    // main Key_Return.
    for (const auto& k : kKeypad)
        if (k.vk == vk && vk != VK_RETURN)
            return k.qt;
    for (const auto& k : kKeys) // the first pair of a code is its plain key
        if (k.vk == vk)
            return k.qt;
    return Qt::Key_unknown;
}

// Only Shift counts, not Caps Lock. Keys that make no character, such as arrows and function keys,
// give an empty string.
QString TextForVirtualKey(UINT vk, bool shift) {
    if (vk >= 'A' && vk <= 'Z')
        return QString(QChar(shift ? vk : vk - 'A' + 'a'));
    for (const auto& t : kSymbolTexts)
        if (t.vk == vk)
            return QString(QChar(shift ? t.shifted : t.plain));
    if (vk >= 0x60 && vk <= 0x69)
        return QString(QChar(static_cast<char16_t>('0' + (vk - 0x60))));
    switch (vk) {
    case 0x20:
        return QStringLiteral(" ");
    case VK_RETURN:
        return QStringLiteral("\r");
    case VK_TAB:
        return QStringLiteral("\t");
    case VK_BACK:
        return QStringLiteral("\b");
    case VK_ESCAPE:
        return QStringLiteral("\x1b");
    case 0x6A:
        return QStringLiteral("*");
    case 0x6B:
        return QStringLiteral("+");
    case 0x6D:
        return QStringLiteral("-");
    case 0x6E:
        return QStringLiteral(".");
    case 0x6F:
        return QStringLiteral("/");
    default:
        return {};
    }
}

// Gives a character as one number in code page 932, with the lead byte high: U+3042 encodes as 82
// A0 and becomes 0x82A0. PrintDevice::CharWidth takes codes packed this way.
UINT CharCodeOf(char32_t c) {
    if (c < 0x80)
        return static_cast<UINT>(c);
    std::u16string utf16;
    // Beyond U+FFFF a character needs a surrogate pair: for U+20000, v is 0x10000, which gives
    // D840 and DC00.
    if (c > 0xFFFF) {
        char32_t v = c - 0x10000;
        utf16 = {static_cast<char16_t>(0xD800 + (v >> 10)),
                 static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
    } else {
        utf16 = {static_cast<char16_t>(c)};
    }
    const std::string bytes = cp932::Encode(utf16);
    // The casts to unsigned char keep a byte such as 0x82 from being sign-extended where char is
    // signed, which would fill the upper bits of the code.
    if (bytes.size() == 2)
        return static_cast<UINT>(static_cast<unsigned char>(bytes[0])) << 8 |
               static_cast<unsigned char>(bytes[1]);
    if (bytes.size() == 1)
        return static_cast<unsigned char>(bytes[0]);
    return '?';
}

QList<UINT> CharCodesOfKey(const QKeyEvent& e) {
    // Control keys make characters of their own whatever text the platform attaches.
    switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {13};
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return {9};
    case Qt::Key_Backspace:
        return {8};
    case Qt::Key_Escape:
        return {27};
    default:
        break;
    }
    // Shortcuts enter no text. The check stands after the switch, so Ctrl+Return still gives 13.
    if (e.modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))
        return {};
    QList<UINT> codes;
    // The text can hold several characters, each giving one code in order. toUcs4 joins surrogate
    // pairs first, so CharCodeOf sees whole characters; control characters and DEL are dropped.
    for (char32_t c : e.text().toUcs4())
        if (c >= 0x20 && c != 0x7F)
            codes.push_back(CharCodeOf(c));
    return codes;
}

// Builds the lParam of a key message. With scan code 0x26 and no Alt, a first press gives
// 0x00260001, an auto-repeat 0x40260001 and a release 0xC0260001.
LPARAM KeyMessageFlags(const QKeyEvent& e, bool release) {
    LPARAM flags = 1; // repeat count
    // The mask keeps the scan code within bits 16 to 23; a larger native code would spill into the
    // flag bits above.
    flags |= static_cast<LPARAM>(e.nativeScanCode() & 0xFF) << 16;
    if (e.modifiers() & Qt::AltModifier)
        flags |= LPARAM{1} << 29;
    // Bit 30 says the key was already down before this message, which holds for a repeat and for a
    // release alike.
    if (e.isAutoRepeat() || release)
        flags |= LPARAM{1} << 30;
    if (release)
        flags |= LPARAM{1} << 31;
    return flags;
}

} // namespace platform::native
