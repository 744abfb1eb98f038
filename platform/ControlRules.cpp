// The controls' own messages over the seam, for a realisation that leaves them to the layer.

#include "platform/ControlRules.h"

#include <algorithm>
#include <utility>

#include "platform/Clipboard.h"
#include "platform/Controls.h"
#include "platform/EnteringNote.h"
#include "platform/Messages.h"
#include "platform/text/Cp932.h"
#include "platform/text/TextUnits.h"

namespace platform {

namespace {

// Stands for no limit: EM_LIMITTEXT with 0 stores it in m_limit, which counts code page bytes.
constexpr std::size_t kNoLimit = 0xFFFFFFFF;

bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// A position inside a character (a pair, CR LF, before its variation selector) moves to its start.
std::size_t CharacterStart(const native::EditWindow& edit, std::size_t position) {
    position = std::min(position, edit.Size());
    // One unit is stepped back at a time because the cases chain: with a pair at 4 and 5 and its
    // variation selector at 6, position 6 goes to 5 and then to 4. A selector right after a line
    // feed stays a start of its own.
    while (position > 0) {
        const char16_t here = edit.UnitAt(position);
        const char16_t before = edit.UnitAt(position - 1);
        if (!(IsLowSurrogate(here) || (here == u'\n' && before == u'\r') ||
              (cp932::IsVariantSelector(here) && before != u'\n')))
            break;
        --position;
    }
    return position;
}

// A half-open range of UTF-16 units, with from never above to, whichever way the user selected.
struct Selection {
    std::size_t from;
    std::size_t to;
    bool Empty() const { return from == to; }
};

// The selection at whole characters, shown so when it was not.
Selection Selected(native::EditWindow& edit) {
    const std::size_t anchor = edit.Anchor();
    const std::size_t caret = edit.Caret();
    Selection s{CharacterStart(edit, std::min(anchor, caret)), std::max(anchor, caret)};
    // The start has moved down to a character's start, while an end inside a character moves up
    // past it. In "a", CR, LF with 0 to 2 selected, the end goes to 3, so CR LF is never split.
    if (s.to > s.from && s.to < edit.Size() && CharacterStart(edit, s.to) != s.to)
        s.to = edit.NextCharacter(CharacterStart(edit, s.to));
    s.to = std::min(s.to, edit.Size());
    // The selection is written back only when it moved, and the caret stays on the side where it
    // was.
    if (s.from != std::min(anchor, caret) || s.to != std::max(anchor, caret))
        edit.Select(anchor <= caret ? s.from : s.to, anchor <= caret ? s.to : s.from);
    return s;
}

} // namespace

// An empty result leaves the message to the realisation. Dispatch only sets m_changed; the owner
// hears of it here, once the outermost message is done, so nested messages give one EN_CHANGE
// between them.
std::optional<LRESULT> EditRules::Handle(native::EditWindow& edit, native::WindowOwner& owner,
                                         UINT id, UINT message, WPARAM wParam, LPARAM lParam) {
    ++m_depth;
    const std::optional<LRESULT> result = Dispatch(edit, message, wParam, lParam);
    // The flag is read and cleared only at depth 0, so a nested call leaves it for the outer one.
    // It is cleared before the Send, so a handler that changes the text again gets a notification
    // of its own.
    if (--m_depth == 0 && std::exchange(m_changed, false))
        owner.Send(WM_COMMAND, MakeWParam(id, EN_CHANGE), 0);
    return result;
}

std::optional<LRESULT> EditRules::Dispatch(native::EditWindow& edit, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    switch (message) {
    case WM_SETTEXT: {
        // In this layer lParam points to a string_view and not to a zero-terminated string; null
        // means empty text.
        const std::string_view bytes =
            lParam ? *reinterpret_cast<const std::string_view*>(lParam) : std::string_view{};
        const std::u16string text = cp932::Decode(cp932::UpToZero(bytes));
        edit.SetWholeText(text, cp932::HasRunTooLongToWrapAtWords(text));
        // A multiline edit control reports no change for WM_SETTEXT: a new or loaded text must not
        // mark the document modified.
        m_undo.reset();
        m_modified = false;
        return TRUE;
    }
    case WM_CHAR:
        Char(edit, static_cast<UINT>(wParam), lParam);
        return 0;
    case WM_KEYDOWN:
        // The Delete key's character goes as the layer's change, so that it can be undone.
        if (wParam == VK_DELETE) {
            const Selection s = Selected(edit);
            // With no selection, the character after the caret goes. At the end of the text
            // nothing is removed or recorded, yet the key still counts as handled.
            if (!s.Empty())
                Remove(edit, s.from, s.to, Kind::DeletingForward, true);
            else if (const std::size_t end = edit.NextCharacter(s.from); end > s.from)
                Remove(edit, s.from, end, Kind::DeletingForward, false);
            return 0;
        }
        return std::nullopt;
    case WM_CUT:
    case WM_COPY: {
        const Selection s = Selected(edit);
        // Without a selection the clipboard keeps what it had.
        if (s.Empty())
            return 0;
        std::u16string text = edit.Slice(s.from, s.to);
        std::erase(text, u'\r');
        SetClipboardText(text);
        if (message == WM_CUT)
            Remove(edit, s.from, s.to, Kind::Other, true);
        return 0;
    }
    case WM_PASTE:
        Paste(edit);
        return 0;
    case WM_CLEAR:
        if (const Selection s = Selected(edit); !s.Empty())
            Remove(edit, s.from, s.to, Kind::Other, true);
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        return UndoChange(edit) ? TRUE : FALSE;
    case EM_CANUNDO:
        return m_undo ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        m_undo.reset();
        return 0;
    case EM_REPLACESEL: {
        const std::string_view bytes =
            lParam ? *reinterpret_cast<const std::string_view*>(lParam) : std::string_view{};
        // An insertion by the program is Kind::Other, so later typing never joins it. With wParam
        // 0 it cannot be undone, and the older change is dropped too, as its position may no
        // longer fit the text.
        ReplaceSelection(edit, cp932::Decode(cp932::UpToZero(bytes)), Kind::Other);
        if (!wParam)
            m_undo.reset();
        return 0;
    }
    case EM_GETSEL: {
        const auto start = static_cast<UINT>(std::min(edit.Anchor(), edit.Caret()));
        const auto end = static_cast<UINT>(std::max(edit.Anchor(), edit.Caret()));
        if (wParam)
            *reinterpret_cast<UINT*>(wParam) = start;
        if (lParam)
            *reinterpret_cast<UINT*>(lParam) = end;
        // The packed result has 16 bits for each end: 3 to 5 gives 0x00050003. Larger positions
        // give -1, and the caller must read them through the pointers, which are filled in before
        // this test.
        if (start > 0xFFFF || end > 0xFFFF)
            return -1;
        return static_cast<LRESULT>(start | end << 16);
    }
    case EM_SETSEL: {
        const std::size_t length = edit.Size();
        const auto start = static_cast<LPARAM>(wParam);
        // A start of -1 drops the selection and leaves the caret in place.
        if (start == -1) {
            edit.Select(edit.Caret(), edit.Caret());
            return 0;
        }
        // Negative or too large positions mean the end of the text, so 0 and -1 select everything.
        // The two are not sorted: a start above the end puts the caret first.
        const auto clamp = [&](LPARAM p) {
            return p < 0 || static_cast<std::size_t>(p) > length ? length
                                                                 : static_cast<std::size_t>(p);
        };
        edit.Select(clamp(start), clamp(lParam));
        return 0;
    }
    case EM_SCROLLCARET:
        edit.ShowCaret();
        return TRUE;
    case EM_LIMITTEXT:
        m_limit = wParam == 0 ? kNoLimit : static_cast<std::size_t>(wParam);
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(m_limit);
    case EM_SETTABSTOPS: {
        // No stops given means the default spacing of 32 dialog units; a single value is the
        // distance between all stops.
        if (wParam == 0) {
            const int every = 32;
            edit.SetTabStops({&every, 1});
        } else if (lParam) {
            edit.SetTabStops({reinterpret_cast<const int*>(lParam), wParam});
        }
        return TRUE;
    }
    case EM_GETMODIFY:
        return m_modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        m_modified = wParam != 0;
        return 0;
    default:
        return std::nullopt;
    }
}

// Returns how many units of text went in, counted before line breaks are widened to CR LF, or
// nothing when the edit was left alone.
std::optional<std::size_t> EditRules::ReplaceSelection(native::EditWindow& edit,
                                                       std::u16string_view text, Kind kind) {
    const Selection s = Selected(edit);
    const std::u16string selected = edit.Slice(s.from, s.to);
    // The limit is in encoded bytes, and the selected text makes room for the new. With a limit of
    // 10, 8 bytes present and 3 of them selected, rest is 5 and room is 5.
    const std::size_t rest = cp932::EncodedLength(edit.Contents()) - cp932::EncodedLength(selected);
    // Text set by WM_SETTEXT is not held to the limit, so rest may exceed it; the test keeps the
    // unsigned subtraction from wrapping.
    const std::size_t room = m_limit > rest ? m_limit - rest : 0;
    // Taken before the cut below, to tell an empty replacement, which deletes the selection, from
    // text of which nothing fits.
    const bool wasEmpty = text.empty();
    text = text.substr(0, cp932::FittingPrefix(text, room));
    // Nothing of it fits: the selection stays, as with a refused keystroke.
    if (text.empty() && (!wasEmpty || s.Empty()))
        return std::nullopt;
    const std::u16string inserted = cp932::WithCrLf(text);
    edit.Replace(s.from, s.to, inserted);
    // The widened text is recorded, since UndoChange compares it with what stands in the edit.
    Record(s.from, selected, inserted, kind, !s.Empty());
    return text.size();
}

void EditRules::Remove(native::EditWindow& edit, std::size_t from, std::size_t to, Kind kind,
                       bool selected) {
    std::u16string removed = edit.Slice(from, to);
    edit.Replace(from, to, {});
    Record(from, std::move(removed), {}, kind, selected);
}

// Keeps the single undo step: at position, inserted now stands where removed stood. Every change
// of the text except WM_SETTEXT and undo itself must pass here, or the step goes stale.
void EditRules::Record(std::size_t position, std::u16string removed, std::u16string inserted,
                       Kind kind, bool selected) {
    m_modified = true;
    m_changed = true;
    // A character typed or deleted at the end of a growing change, with nothing selected, joins
    // it; anything else starts a change of its own.
    if (m_undo && m_undo->growing && !selected && kind != Kind::Other) {
        Undo& u = *m_undo;
        const std::size_t end = u.position + u.inserted.size();
        if (kind == Kind::Typing && position == end) {
            u.inserted += inserted;
            return;
        }
        // Text deleted forward lay right behind the change, so it goes at the end of removed.
        // After typing "ab" at 5, deleting "c" at 7 leaves inserted "ab" and removed "c".
        if (kind == Kind::DeletingForward && position == end) {
            u.removed += removed;
            return;
        }
        if (kind == Kind::DeletingBack && position + removed.size() == end) {
            // What was typed goes first; what lay before the change goes into it.
            const std::size_t fromInserted = std::min(removed.size(), u.inserted.size());
            // With "ab" typed at 5, two backspaces empty inserted; a third takes the older
            // character at 4, which goes to the front of removed, and position becomes 4.
            u.inserted.resize(u.inserted.size() - fromInserted);
            const std::size_t before = removed.size() - fromInserted;
            u.removed.insert(0, removed, 0, before);
            u.position -= before;
            return;
        }
    }
    // Typing over a selection starts a new change here, but one that still grows with the next
    // characters.
    m_undo = Undo{position, std::move(inserted), std::move(removed), kind != Kind::Other};
}

bool EditRules::UndoChange(native::EditWindow& edit) {
    if (!m_undo)
        return false;
    Undo& u = *m_undo;
    const std::size_t end = u.position + u.inserted.size();
    // Should the text not be what the change left, undoing it would damage it.
    if (end > edit.Size() || edit.Slice(u.position, end) != u.inserted) {
        m_undo.reset();
        return false;
    }
    edit.Replace(u.position, end, u.removed);
    // After the swap the step describes the reverse change, so a second undo brings the text back.
    // Growing ends, so that new typing does not join it.
    std::swap(u.inserted, u.removed);
    u.growing = false;
    m_modified = true;
    m_changed = true;
    return true;
}

void EditRules::Char(native::EditWindow& edit, UINT code, LPARAM flags) {
    if (code == VK_BACK) {
        // Backspace before the caret starts from the unit just before it: after "a", CR, LF the
        // caret is at 3, CharacterStart turns 2 into 1, and both units go.
        const Selection s = Selected(edit);
        if (!s.Empty()) {
            Remove(edit, s.from, s.to, Kind::DeletingBack, true);
        } else if (s.from > 0) {
            // One character of the code page: a pair, CR LF, with its variation selector.
            Remove(edit, CharacterStart(edit, s.from - 1), s.from, Kind::DeletingBack, false);
        }
        return;
    }
    // The code is a code page character, not UTF-16: above 0xFF the high byte is the lead byte, so
    // 0x82A0 becomes the bytes 82 A0 and is decoded as one character. A replaced character is
    // noted only if it really entered.
    std::string bytes;
    if (code == '\r')
        bytes = "\r\n";
    else if (code == '\t' || (code >= 0x20 && code != 0x7F && code <= 0xFF))
        bytes.push_back(static_cast<char>(code));
    else if (code > 0xFF && code <= 0xFFFF)
        bytes = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    // Other control codes type nothing.
    if (!bytes.empty() && ReplaceSelection(edit, cp932::Decode(bytes), Kind::Typing) &&
        (flags & native::kReplacedCharacter))
        NoteReplacedCharacters(1);
}

void EditRules::Paste(native::EditWindow& edit) {
    const std::optional<std::u16string> text = GetClipboardText();
    if (!text)
        return;
    // The entering rules: what the code page cannot hold becomes "?", every line break CR LF.
    const std::u16string entered = cp932::Decode(cp932::UpToZero(cp932::Encode(*text)));
    if (cp932::HasRunTooLongToWrapAtWords(entered))
        edit.SetWrapAnywhere();
    // The limit may cut the paste short, so only the part that entered is counted. The clipboard's
    // own text is passed along, because a "?" already in it is no replacement.
    if (const auto units = ReplaceSelection(edit, entered, Kind::Other)) {
        // Of the "?" that entered, those that stand for a character.
        const std::size_t bytes =
            cp932::EncodedLength(std::u16string_view(entered).substr(0, *units));
        NoteReplacedCharacters(cp932::CountReplaced(*text, bytes));
    }
}

std::optional<LRESULT> HandleComboBoxMessage(native::ComboBoxWindow& combo, UINT message,
                                             WPARAM wParam, LPARAM lParam) {
    // Going through int keeps the error value negative in a wider LRESULT; the index below is
    // narrowed likewise, so that -1 arrives as -1.
    const LRESULT err = static_cast<int>(CB_ERR);
    const auto index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (message) {
    case CB_ADDSTRING:
        if (!lParam)
            return err;
        return combo.AddItem(*reinterpret_cast<const std::string_view*>(lParam));
    case CB_GETCOUNT:
        return combo.Count();
    case CB_GETCURSEL:
        return combo.Chosen() < 0 ? err : combo.Chosen();
    case CB_SETCURSEL:
        // Any index out of range, -1 included, clears the choice and returns CB_ERR, even when
        // clearing was what the caller wanted.
        if (index < 0 || index >= combo.Count()) {
            combo.Choose(-1);
            return err;
        }
        combo.Choose(index);
        return index;
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN: {
        if (index < 0 || index >= combo.Count())
            return err;
        std::string text = combo.Item(index);
        // The length in bytes is taken before the text is moved out. For CB_GETLBTEXT lParam
        // points to a CString, not to a character buffer.
        const auto length = static_cast<LRESULT>(text.size());
        if (message == CB_GETLBTEXT && lParam)
            *reinterpret_cast<CString*>(lParam) = CString(std::move(text));
        return length;
    }
    case WM_SETTEXT:
        // Only an editable combo box has a text to set, and that is left to the realisation; a
        // plain list refuses.
        return combo.IsEditable() ? std::nullopt : std::optional<LRESULT>(err);
    default:
        return std::nullopt;
    }
}

} // namespace platform
