#pragma once
// Windows laid out by a dialog template, for the dialog bar and the modal dialogs alike: the
// template's font and base units, its controls as child windows, its initialisation data.

#include <memory>
#include <vector>

#include "platform/ResourceTables.h"
#include "platform/Wnd.h"

namespace platform {

struct BuiltTemplate {
    int width = 0; // the template's size in pixels of its font
    int height = 0;
    bool complete = false; // false when a control or a list item could not be made
};

// Gives parent's window the template's font, then creates the template's controls as children
// of parent at their places in its font's dialog units, in template order, which is also their
// tab order and makes the first control the top one, then adds the list items of the template's
// initialisation data. The controls made stay in controls, also when a later one fails.
BuiltTemplate BuildFromTemplate(CWnd& parent, const res::DialogTemplate& dialog,
                                std::vector<std::unique_ptr<CWnd>>& controls);

} // namespace platform
