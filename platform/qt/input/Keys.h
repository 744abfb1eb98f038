#pragma once
// Keys between Qt and the Windows virtual-key codes and character codes.

#include <QString>
#include <Qt>

#include "platform/Messages.h"

class QKeyEvent;

namespace platform::qt {

// The virtual-key code of a Qt key; keypad keys have their own codes. A key without one (a
// character of a non-Latin layout) is VK_PACKET, as for injected characters.
UINT VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);
// The Qt key of a virtual-key code, Qt::Key_unknown when there is none.
int QtKeyFromVirtualKey(UINT vk);
// The text a key makes without modifiers other than Shift (what a keyboard sends for it).
QString TextForVirtualKey(UINT vk, bool shift);

// The character codes of WM_CHAR that a key press makes, in code page 932 (a double-byte
// character as one number, lead byte high); empty when the key makes no character.
QList<UINT> CharCodesOfKey(const QKeyEvent& e);
// The lParam of WM_KEYDOWN / WM_KEYUP / WM_CHAR: repeat count, scan code, previous state and
// transition bits; repeat: the key was down already.
LPARAM KeyMessageFlags(const QKeyEvent& e, bool release, bool repeat);
// A bit of WM_CHAR's lParam that Windows reserves: the character code is the "?" that stands for
// a character code page 932 lacks, so that the edit control can tell the user once it entered.
inline constexpr LPARAM kReplacedCharacter = LPARAM{1} << 25;

} // namespace platform::qt
