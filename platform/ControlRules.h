#pragma once
// The messages of the edit control and the combo box, carried out over the seam's EditWindow and
// ComboBoxWindow, for a realisation whose native controls leave them to the layer (Win32): the
// edit control's limit in bytes of code page 932, its one change to undo, typing, the clipboard,
// what enters as "?"; the combo box's list. Positions are the control's UTF-16 units, CR LF two.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/native/Controls.h"
#include "platform/text/WinTypes.h"

namespace platform {

class EditRules {
public:
    // The result of a message the edit control handles itself, nullopt for the layer's default.
    // A change made here is told once the outermost message ends: EN_CHANGE's WM_COMMAND through
    // the window's own owner.
    std::optional<LRESULT> Handle(native::EditWindow& edit, native::WindowOwner& owner, UINT id,
                                  UINT message, WPARAM wParam, LPARAM lParam);

private:
    enum class Kind { Typing, DeletingBack, DeletingForward, Other };
    // What the next undo puts back: the units at position are now inserted, and were removed.
    struct Undo {
        std::size_t position = 0;
        std::u16string inserted;
        std::u16string removed;
        bool growing = false; // typing or deleting at its end joins it
    };

    std::optional<LRESULT> Dispatch(native::EditWindow& edit, UINT message, WPARAM wParam,
                                    LPARAM lParam);
    // Replaces the selection with text within the limit: the units that entered, nullopt when
    // nothing changed.
    std::optional<std::size_t> ReplaceSelection(native::EditWindow& edit, std::u16string_view text,
                                                Kind kind);
    void Remove(native::EditWindow& edit, std::size_t from, std::size_t to, Kind kind,
                bool selected);
    void Record(std::size_t position, std::u16string removed, std::u16string inserted, Kind kind,
                bool selected);
    bool UndoChange(native::EditWindow& edit);
    void Char(native::EditWindow& edit, UINT code, LPARAM flags);
    void Paste(native::EditWindow& edit);

    std::size_t m_limit = 0x7FFF; // until EM_LIMITTEXT, as a new edit control of Windows
    std::optional<Undo> m_undo;
    bool m_modified = false;
    bool m_changed = false;
    int m_depth = 0;
};

// The result of a combo box's message (CB_*, and WM_SETTEXT of a box without a field), nullopt
// for the layer's default.
std::optional<LRESULT> HandleComboBoxMessage(native::ComboBoxWindow& combo, UINT message,
                                             WPARAM wParam, LPARAM lParam);

} // namespace platform
