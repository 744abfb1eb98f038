#pragma once
// The seam for the controls of Windows: what the layer asks of a static, a combo box and an edit
// control beyond a window's operations (platform/native/Window.h). The controls' rules (the
// combo box's messages, the edit control's limit in bytes, its undo, what enters as "?") are the
// layer's; the native control holds the text, shows it and takes the input.
//
// A button has nothing beyond a window's operations: its click is Notify(BN_CLICKED), and a
// BS_DEFPUSHBUTTON style makes it the default one.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/native/Window.h"

namespace platform::native {

// A bit of WM_CHAR's lParam that Windows reserves: the character code is the "?" that stands for
// a character code page 932 lacks, so that the edit control can tell the user once it entered.
inline constexpr std::intptr_t kReplacedCharacter = std::intptr_t{1} << 25;

// A text or an icon, drawn in the colours WindowOwner::ControlColours gives at every paint. The
// text is shown with "&" marking the next character unless the style has SS_NOPREFIX.
class StaticWindow : public Window {
public:
    // An icon group (ICO) drawn at the control's size; SS_ICON.
    virtual void SetIcon(std::span<const std::uint8_t> iconGroup) = 0;
};

// A drop-down list, with an editable field unless its style is CBS_DROPDOWNLIST. A pick from the
// list is Notify(CBN_SELCHANGE), once the box shows the new item; typing is none. Its text is the
// field's, or the chosen item's where there is no field.
class ComboBoxWindow : public Window {
public:
    // The new item's index; no item is chosen after the first is added.
    virtual int AddItem(std::string_view bytes) = 0;
    virtual int Count() const = 0;
    virtual std::string Item(int index) const = 0;
    // The chosen item's index, -1 for none.
    virtual int Chosen() const = 0;
    // Shows item index, -1 none (and an empty field); no notification follows.
    virtual void Choose(int index) = 0;
    virtual bool IsEditable() const = 0;
};

// The text of an edit control, held and shown by the toolkit, changed only when the layer asks.
// Positions count the control's own units of its UTF-16 text, a line break as LineBreak() is
// long; Contents and Slice give the text with that break. The layer's changes report nothing back;
// a change the layer did not ask for (which no toolkit should make) is WindowOwner::Send of
// EN_CHANGE's WM_COMMAND, with lParam 0.
//
// What the control does itself: the caret and the selection by the keys and the mouse, a
// composition of an input method (whose commit arrives as one WM_CHAR per character, see
// cp932::CharCodesOf), its context menu (WindowOwner::ContextMenu's items), what an assistive
// client reads; what those ask for arrives as the messages a person's input makes.
class EditWindow : public Window {
public:
    virtual std::u16string_view LineBreak() const = 0;
    virtual std::size_t Size() const = 0;
    virtual std::u16string Contents() const = 0;
    virtual std::u16string Slice(std::size_t from, std::size_t to) const = 0;
    virtual char16_t UnitAt(std::size_t position) const = 0;
    // Where the Delete key's character after position ends: one character with what is joined to
    // it (a pair, a combining mark).
    virtual std::size_t NextCharacter(std::size_t position) const = 0;

    // The selection: where it started and where the caret is; equal for none.
    virtual std::size_t Anchor() const = 0;
    virtual std::size_t Caret() const = 0;
    virtual void Select(std::size_t anchor, std::size_t caret) = 0;
    // Replaces [from, to) with text (a line break as "\n"), the caret after it and in view.
    virtual void Replace(std::size_t from, std::size_t to, std::u16string_view text) = 0;
    // The whole text anew (a line break as "\n"), the caret at its start; wrapAnywhere: lines
    // wrap at the edge anywhere, not after their last white space (see
    // cp932::HasRunTooLongToWrapAtWords). SetWrapAnywhere changes only that.
    virtual void SetWholeText(std::u16string_view text, bool wrapAnywhere) = 0;
    virtual void SetWrapAnywhere() = 0;
    virtual void ShowCaret() = 0;
    // Tab stops in dialog units (4 to an average character width): one, every so many; more,
    // where each stands.
    virtual void SetTabStops(std::span<const int> stops) = 0;
    // The context menu at the caret, as the Menu key opens it, once the key's message is done.
    virtual void RequestContextMenu() = 0;
};

} // namespace platform::native
