/*
 * Translates keys between Qt and the Windows message model: key codes in both directions, the text
 * a virtual key types on a US keyboard, and the character codes and lParam bits of key messages.
 * Letters, digits and function keys are computed from their offset in a contiguous range; the rest
 * is looked up in small tables, where the first matching row wins. For each key event the input
 * filter takes the virtual key first, then the flags, then the characters, which become WM_CHAR
 * messages. The functions keep no state, so results depend on the arguments alone.
 */
#include "platform/qt/input/Keys.h"

#include <array>
#include <utility>

#include <QKeyEvent>

#include "platform/Messages.h"
#include "platform/text/TextUnits.h"

namespace platform::qt {

namespace {

// Read in both directions. Several Qt keys may share one virtual key, so the order of rows decides
// which Qt key the way back yields.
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
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP},
    {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Menu, VK_APPS},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_yen, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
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
    {Qt::Key_Kanji, VK_KANJI},
    {Qt::Key_Zenkaku_Hankaku, VK_DBE_DBCSCHAR},
    {Qt::Key_Henkan, VK_CONVERT},
    {Qt::Key_Muhenkan, VK_NONCONVERT},
};

// Keypad keys, told apart by Qt's keypad modifier.
constexpr KeyPair kKeypad[] = {
    {Qt::Key_0, VK_NUMPAD0},      {Qt::Key_1, VK_NUMPAD0 + 1},     {Qt::Key_2, VK_NUMPAD0 + 2},
    {Qt::Key_3, VK_NUMPAD0 + 3},  {Qt::Key_4, VK_NUMPAD0 + 4},     {Qt::Key_5, VK_NUMPAD0 + 5},
    {Qt::Key_6, VK_NUMPAD0 + 6},  {Qt::Key_7, VK_NUMPAD0 + 7},     {Qt::Key_8, VK_NUMPAD0 + 8},
    {Qt::Key_9, VK_NUMPAD0 + 9},  {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},
    {Qt::Key_Minus, VK_SUBTRACT}, {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Slash, VK_DIVIDE},
    {Qt::Key_Enter, VK_RETURN},
};

// The text of the unshifted and shifted key of a US keyboard, for the symbol keys.
struct KeyText {
    UINT vk;
    char plain;
    char shifted;
};

// Holds the digits as well as the symbols, because Shift turns them into symbols: '1' gives "1" or
// "!".
constexpr KeyText kSymbolTexts[] = {
    {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'},
    {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},
    {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'},     {'1', '1', '!'},
    {'2', '2', '@'},          {'3', '3', '#'},           {'4', '4', '$'},
    {'5', '5', '%'},          {'6', '6', '^'},           {'7', '7', '&'},
    {'8', '8', '*'},          {'9', '9', '('},           {'0', '0', ')'},
};

} // namespace

// Gives the key rather than the character, so Key_Exclam and Key_1 both return '1'. Never fails: a
// key with no code of its own comes back as VK_PACKET.
UINT VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers) {
    // Must come before the digit range, or keypad 5 would return '5' instead of VK_NUMPAD0 + 5.
    // Keypad keys missing from the table, such as an arrow, fall through to the general lookups.
    if (modifiers & Qt::KeypadModifier) {
        for (const auto& k : kKeypad)
            if (k.qt == qtKey)
                return k.vk;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return static_cast<UINT>('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<UINT>('0' + (qtKey - Qt::Key_0));
    // Key_F5 lies 4 above Key_F1 and so becomes VK_F1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(qtKey - Qt::Key_F1);
    for (const auto& k : kKeys)
        if (k.qt == qtKey)
            return k.vk;
    return VK_PACKET;
}

// The keypad modifier is not part of the result. VK_MULTIPLY gives Key_Asterisk, which
// VirtualKeyFromQt turns back into VK_MULTIPLY only with KeypadModifier set; without it the answer
// is '8'.
int QtKeyFromVirtualKey(UINT vk) {
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key_A + static_cast<int>(vk - 'A');
    // Digits are answered here, so the rows of kKeys that map shifted symbols to digits do not
    // come into play on the way back.
    if (vk >= '0' && vk <= '9')
        return Qt::Key_0 + static_cast<int>(vk - '0');
    if (vk >= VK_F1 && vk <= VK_F24)
        return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
    // VK_RETURN is skipped so that it finds Key_Return in kKeys and not the keypad's Key_Enter.
    for (const auto& k : kKeypad)
        if (k.vk == vk && vk != VK_RETURN)
            return k.qt;
    for (const auto& k : kKeys) // the first pair of a code is its plain key
        if (k.vk == vk)
            return k.qt;
    return Qt::Key_unknown;
}

// Uses the US layout whatever keyboard is attached, and knows nothing of Caps Lock. A key that
// types nothing, such as an arrow, gives an empty string.
QString TextForVirtualKey(UINT vk, bool shift) {
    // Virtual keys of letters are the capitals' ASCII codes: 'A' is 65, and without Shift 65 - 65
    // + 97 gives 'a'.
    if (vk >= 'A' && vk <= 'Z')
        return QString(QChar(shift ? vk : vk - 'A' + 'a'));
    for (const auto& t : kSymbolTexts)
        if (t.vk == vk)
            return QString(QChar(shift ? t.shifted : t.plain));
    // Shift makes no difference to the keypad's digits and operators.
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return QString(QChar(static_cast<char16_t>('0' + (vk - VK_NUMPAD0))));
    switch (vk) {
    case VK_SPACE:
        return QStringLiteral(" ");
    case VK_RETURN:
        return QStringLiteral("\r");
    case VK_TAB:
        return QStringLiteral("\t");
    case VK_BACK:
        return QStringLiteral("\b");
    case VK_ESCAPE:
        return QStringLiteral("\x1b");
    case VK_MULTIPLY:
        return QStringLiteral("*");
    case VK_ADD:
        return QStringLiteral("+");
    case VK_SUBTRACT:
        return QStringLiteral("-");
    case VK_DECIMAL:
        return QStringLiteral(".");
    case VK_DIVIDE:
        return QStringLiteral("/");
    default:
        return {};
    }
}

// One code for each WM_CHAR to send, in the order of the text; an empty list means the key sends
// WM_KEYDOWN alone. The order of the checks matters: the control keys return before the modifiers
// are looked at, so Alt+Enter still makes '\r'.
QList<UINT> CharCodesOfKey(const QKeyEvent& e) {
    // Control keys make characters of their own whatever text the window system attaches.
    switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {'\r'};
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return {'\t'};
    case Qt::Key_Backspace:
        // With Ctrl as well: Windows would make 0x7F there, which its edit control shows as a
        // box; here Ctrl+Backspace deletes one character as Backspace does.
        return {'\b'};
    case Qt::Key_Escape:
        return {'\x1b'};
    default:
        break;
    }
    // Ctrl with H, M and I makes the codes of Backspace, Enter and Tab, as on Windows.
    if ((e.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::ControlModifier) {
        // Shift and the keypad flag were masked out of the comparison, so Ctrl+Shift+H counts as
        // Ctrl+H, but Ctrl+Alt+H does not and ends with no character below.
        switch (e.key()) {
        case Qt::Key_H:
            return {'\b'};
        case Qt::Key_M:
            return {'\r'};
        case Qt::Key_I:
            return {'\t'};
        default:
            break;
        }
    }
    // Key combinations are commands, not typing, even where the event carries text.
    if (e.modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))
        return {};
    QList<UINT> codes;
    // Taken as UCS-4, so a character outside the basic plane, two units in a QString, makes one
    // code and not two. Control characters and DEL in the text are dropped.
    for (char32_t c : e.text().toUcs4())
        if (c >= 0x20 && c != 0x7F)
            codes.push_back(cp932::CharCode(c));
    return codes;
}

// Packs the lParam layout of Windows key messages. For scan code 0x26 a first press gives
// 0x00260001, a repeat 0x40260001 and a release 0xC0260001. The count stays 1 because the input
// filter sends a message for every repeat.
LPARAM KeyMessageFlags(const QKeyEvent& e, bool release, bool repeat) {
    LPARAM flags = 1; // repeat count
    // Only 8 bits are reserved for the scan code; without the mask a larger one would spill into
    // the flag bits above.
    flags |= static_cast<LPARAM>(e.nativeScanCode() & 0xFF) << 16;
    if (e.modifiers() & Qt::AltModifier)
        flags |= LPARAM{1} << 29;
    // Bit 30 says the key was down before this message, which holds for a repeat and for any
    // release.
    if (repeat || release)
        flags |= LPARAM{1} << 30;
    if (release)
        flags |= LPARAM{1} << 31;
    return flags;
}

} // namespace platform::qt
