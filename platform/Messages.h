/*
 * Gives the layer and the application the numeric vocabulary of Win32 as typed constants, with
 * three small functions that pack and split message parameters. A control's notification travels
 * as WM_COMMAND: MakeWParam joins the control's id and the notification code, and LoWord and
 * HiWord take them apart again. The numbers are unique only within their own group, so a value has
 * meaning only together with the message, style word or control class it belongs to. Some groups
 * are single bits to be combined, others are values to be compared under a mask.
 */
#pragma once
// Message codes, styles and other numbers of Windows, as the application and the layer use them.

#include <cstdint>

#include "platform/CommandIds.h"
#include "platform/text/WinTypes.h"

// Window messages.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
// Carries a character code, where WM_KEYDOWN carries a virtual-key code: 0x2E is "." here but
// VK_DELETE there.
inline constexpr UINT WM_CHAR = 0x0102;
// In Windows, keys pressed with Alt held arrive as this message instead of WM_KEYDOWN, and so does
// F10 alone.
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_CTLCOLOR = 0x0019; // the layer's one colour message for all control kinds
inline constexpr UINT WM_DROPFILES = 0x0233;
inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_PASTE = 0x0302;
inline constexpr UINT WM_CLEAR = 0x0303;
inline constexpr UINT WM_UNDO = 0x0304;

// Edit control messages and notifications.
inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_SCROLLCARET = 0x00B7;
inline constexpr UINT EM_GETMODIFY = 0x00B8;
inline constexpr UINT EM_SETMODIFY = 0x00B9;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
inline constexpr UINT EM_CANUNDO = 0x00C6;
inline constexpr UINT EM_UNDO = 0x00C7;
inline constexpr UINT EM_SETTABSTOPS = 0x00CB;
inline constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;
// A notification code, sent in the high word of WM_COMMAND's wParam and not as a message, so it
// does not clash with WM_CUT, which has the same number.
inline constexpr UINT EN_CHANGE = 0x0300;

// Combo box messages and notifications.
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_SETCURSEL = 0x014E;
// An unsigned value with all bits set. A signed result wider than UINT must be cast to UINT before
// the comparison, because a 64-bit -1 does not equal 0xFFFFFFFF.
inline constexpr UINT CB_ERR = static_cast<UINT>(-1);
inline constexpr UINT CBN_SELCHANGE = 1;
// Being 0, it leaves the high word empty, so the wParam of a button's click is just the button's
// id and looks like that of a menu command.
inline constexpr UINT BN_CLICKED = 0;

// WM_COMMAND's wParam of a control's notification: the control's id low, the code high.
constexpr WPARAM MakeWParam(UINT low, UINT high) {
    // The masks keep an oversized id from spilling into the code. Id 0x03E9 with EN_CHANGE gives
    // 0x030003E9, from which LoWord returns 0x03E9 and HiWord 0x0300.
    return static_cast<WPARAM>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}

// The words of a message parameter.
constexpr UINT LoWord(std::uintptr_t value) {
    return static_cast<UINT>(value & 0xFFFF);
}
// The result is unsigned, here as in LoWord: a word of 0xFFFF comes out as 65535, so a signed
// coordinate has to be cast to a 16-bit type first. Bits above the lower 32 are dropped.
constexpr UINT HiWord(std::uintptr_t value) {
    return static_cast<UINT>((value >> 16) & 0xFFFF);
}

// Command notification codes used in message maps.
inline constexpr UINT CN_COMMAND = 0;
// Wider than a word, so no code taken out with HiWord, at most 0xFFFF, can equal it. It must not
// go through MakeWParam, which would cut it to 0xFFFF.
inline constexpr UINT CN_UPDATE_COMMAND_UI = static_cast<UINT>(-1);

// Window styles.
inline constexpr UINT WS_POPUP = 0x80000000;
inline constexpr UINT WS_CHILD = 0x40000000;
inline constexpr UINT WS_VISIBLE = 0x10000000;
inline constexpr UINT WS_CLIPSIBLINGS = 0x04000000;
// Two bits, one of which is WS_BORDER. Test it with (style & WS_CAPTION) == WS_CAPTION, as a plain
// border also gives a result that is not zero.
inline constexpr UINT WS_CAPTION = 0x00C00000;
inline constexpr UINT WS_BORDER = 0x00800000;
inline constexpr UINT WS_VSCROLL = 0x00200000;
inline constexpr UINT WS_HSCROLL = 0x00100000;
inline constexpr UINT WS_SYSMENU = 0x00080000;
inline constexpr UINT WS_GROUP = 0x00020000;
inline constexpr UINT WS_TABSTOP = 0x00010000;
// Includes the bits 0x00020000 and 0x00010000, which on a top-level window mean the minimize and
// maximize boxes and on a control WS_GROUP and WS_TABSTOP.
inline constexpr UINT WS_OVERLAPPEDWINDOW = 0x00CF0000;
// Belongs to the separate extended style word; in the ordinary one, 0x0200 is SS_CENTERIMAGE for a
// static control.
inline constexpr UINT WS_EX_CLIENTEDGE = 0x00000200;

// The low sixteen bits of a style depend on the control's class: 0x0080 is ES_AUTOHSCROLL for an
// edit control but SS_NOPREFIX for a static one.
inline constexpr UINT ES_MULTILINE = 0x0004;
inline constexpr UINT ES_AUTOVSCROLL = 0x0040;
inline constexpr UINT ES_AUTOHSCROLL = 0x0080;
inline constexpr UINT ES_NOHIDESEL = 0x0100;

// The types from SS_LEFT to SS_ICON are values and not bits: SS_ICON, 3, contains the bits of
// SS_CENTER and SS_RIGHT. Mask with SS_TYPEMASK, then compare.
inline constexpr UINT SS_LEFT = 0x0000;
inline constexpr UINT SS_CENTER = 0x0001;
inline constexpr UINT SS_RIGHT = 0x0002;
inline constexpr UINT SS_ICON = 0x0003;
inline constexpr UINT SS_NOPREFIX = 0x0080;
inline constexpr UINT SS_CENTERIMAGE = 0x0200;
inline constexpr UINT SS_SUNKEN = 0x1000;
inline constexpr UINT SS_TYPEMASK = 0x001F;

inline constexpr UINT CBS_DROPDOWN = 0x0002;
inline constexpr UINT CBS_DROPDOWNLIST = 0x0003;
inline constexpr UINT CBS_AUTOHSCROLL = 0x0040;
inline constexpr UINT CBS_TYPEMASK = 0x0003; // simple, drop-down or drop-down list
inline constexpr UINT BS_PUSHBUTTON = 0x0000;
inline constexpr UINT BS_DEFPUSHBUTTON = 0x0001;
inline constexpr UINT BS_TYPEMASK = 0x000F;

// Dialog template styles.
inline constexpr UINT DS_SETFONT = 0x0040;
inline constexpr UINT DS_MODALFRAME = 0x0080;

// Control bar styles.
inline constexpr UINT CBRS_ALIGN_LEFT = 0x1000;
inline constexpr UINT CBRS_ALIGN_TOP = 0x2000;
inline constexpr UINT CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr UINT CBRS_ALIGN_BOTTOM = 0x8000;
// The four sides together, 0x1000 to 0x8000; as a mask it extracts the side a bar is docked to.
inline constexpr UINT CBRS_ALIGN_ANY = 0xF000;
inline constexpr UINT CBRS_BORDER_TOP = 0x0200;
inline constexpr UINT CBRS_BORDER_BOTTOM = 0x0800;
// A bar has its border on the side that faces the window's content: the bottom edge for a bar at
// the top, the top edge for one at the bottom.
inline constexpr UINT CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
inline constexpr UINT CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
inline constexpr UINT CBRS_TOOLTIPS = 0x0010;
inline constexpr UINT CBRS_FLYBY = 0x0020;
inline constexpr UINT CBRS_GRIPPER = 0x00400000;
inline constexpr UINT CBRS_SIZE_DYNAMIC = 0x0004;
// The same bit as CBRS_BORDER_BOTTOM, so toolbar styles and control bar styles must not be mixed
// in one word.
inline constexpr UINT TBSTYLE_FLAT = 0x0800;

// The kind of control that asks for its colours, needed because WM_CTLCOLOR is shared by all
// kinds.
inline constexpr UINT CTLCOLOR_EDIT = 1;
inline constexpr UINT CTLCOLOR_BTN = 3;
inline constexpr UINT CTLCOLOR_STATIC = 6;

// ShowWindow.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;

// Message boxes.
inline constexpr UINT MB_OK = 0x0000;
// Buttons and icon are each a number in their own four bits. MB_YESNO | MB_ICONEXCLAMATION is
// 0x34: this mask gives 4, MB_ICONMASK gives 0x30. Testing single bits would fail, since 0x30 also
// contains MB_ICONSTOP and MB_ICONQUESTION.
inline constexpr UINT MB_TYPEMASK = 0x000F; // the buttons
inline constexpr UINT MB_ICONMASK = 0x00F0;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_ICONSTOP = 0x0010;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONINFORMATION = 0x0040;

// Message box results beside IDOK and IDCANCEL (platform/CommandIds.h).
inline constexpr UINT IDYES = 6;
inline constexpr UINT IDNO = 7;

// Virtual-key codes. Letters and digits are their ASCII codes ('A', '0').
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
// The Alt key.
inline constexpr UINT VK_MENU = 0x12;
inline constexpr UINT VK_PAUSE = 0x13;
inline constexpr UINT VK_CAPITAL = 0x14;
inline constexpr UINT VK_KANJI = 0x19;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_CONVERT = 0x1C;
inline constexpr UINT VK_NONCONVERT = 0x1D;
inline constexpr UINT VK_SPACE = 0x20;
// Page Up; VK_NEXT is Page Down.
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_SNAPSHOT = 0x2C;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_HELP = 0x2F;
inline constexpr UINT VK_LWIN = 0x5B;
inline constexpr UINT VK_APPS = 0x5D;
// The keys are consecutive, so code - VK_NUMPAD0 is the digit; the digits of the main row have
// other codes, from 0x30.
inline constexpr UINT VK_NUMPAD0 = 0x60; // to VK_NUMPAD9, 0x69
inline constexpr UINT VK_MULTIPLY = 0x6A;
inline constexpr UINT VK_ADD = 0x6B;
inline constexpr UINT VK_SUBTRACT = 0x6D;
inline constexpr UINT VK_DECIMAL = 0x6E;
inline constexpr UINT VK_DIVIDE = 0x6F;
// Function key n is VK_F1 + n - 1: F6 is 0x70 + 5 = 0x75.
inline constexpr UINT VK_F1 = 0x70; // to VK_F24, 0x87
inline constexpr UINT VK_F6 = 0x75;
inline constexpr UINT VK_F10 = 0x79;
inline constexpr UINT VK_F24 = 0x87;
inline constexpr UINT VK_NUMLOCK = 0x90;
inline constexpr UINT VK_SCROLL = 0x91;
// The symbol keys of a US keyboard, by the character of their plain key.
inline constexpr UINT VK_OEM_1 = 0xBA;        // ;
inline constexpr UINT VK_OEM_PLUS = 0xBB;     // =
inline constexpr UINT VK_OEM_COMMA = 0xBC;    // ,
inline constexpr UINT VK_OEM_MINUS = 0xBD;    // -
inline constexpr UINT VK_OEM_PERIOD = 0xBE;   // .
inline constexpr UINT VK_OEM_2 = 0xBF;        // /
inline constexpr UINT VK_OEM_3 = 0xC0;        // `
inline constexpr UINT VK_OEM_4 = 0xDB;        // [
inline constexpr UINT VK_OEM_5 = 0xDC;        // backslash
inline constexpr UINT VK_OEM_6 = 0xDD;        // ]
inline constexpr UINT VK_OEM_7 = 0xDE;        // '
inline constexpr UINT VK_PACKET = 0xE7;       // a character without a key of its own
inline constexpr UINT VK_DBE_DBCSCHAR = 0xF4; // the half-width/full-width key

// System metrics and colours.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
// The COLOR_ numbers are indexes into the system's colours, not colour values.
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
