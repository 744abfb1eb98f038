// A dialog template's controls over the seam (native/Dialogs.h): the font's base units are the
// toolkit's, the places, the order and the list items the layer's.

#include "platform/DialogTemplate.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "platform/Controls.h"
#include "platform/DialogUnits.h"
#include "platform/RunningResources.h"
#include "platform/native/Controls.h"
#include "platform/native/Dialogs.h"
#include "platform/text/Cp932.h"

namespace platform {

namespace {

// The code of CB_ADDSTRING in a template's initialisation data.
constexpr std::uint16_t kResourceAddString = 0x0403;

// Ties the class name a template uses to the native class to create and to the function making the
// C++ object for it.
struct ControlClass {
    std::string_view resourceName;
    std::string_view nativeClass;
    std::unique_ptr<CWnd> (*make)();
};

// Gives every control class a maker of one signature, so that the table can hold its address.
template <class T> std::unique_ptr<CWnd> Make() {
    return std::make_unique<T>();
}

// A class name outside this table fails the whole build. Edit controls have no class of their own
// here and become a plain CWnd.
constexpr ControlClass kControlClasses[] = {
    {"button", "BUTTON", &Make<CButton>},
    {"static", "STATIC", &Make<CStatic>},
    {"combobox", "COMBOBOX", &Make<CComboBox>},
    {"edit", "EDIT", &Make<CWnd>},
};

// Null means an unknown class or a window that could not be created. A missing icon is no failure:
// the control is returned without its picture.
std::unique_ptr<CWnd> CreateTemplateControl(const res::DialogItem& item, const CRect& rect,
                                            CWnd& parent) {
    const auto known = std::find_if(
        std::begin(kControlClasses), std::end(kControlClasses), [&](const ControlClass& c) {
            return cp932::EqualsIgnoringCase(item.windowClass, c.resourceName);
        });
    if (known == std::end(kControlClasses))
        return nullptr;
    std::unique_ptr<CWnd> control = known->make();
    // Only the low 16 bits count, so an id of -1 becomes 65535 (0xFFFF), the default id of
    // CStatic::Create.
    const UINT id = static_cast<std::uint16_t>(item.id);
    if (!control->CreateEx(item.exStyle, known->nativeClass, item.text, item.style, rect, &parent,
                           id))
        return nullptr;
    if (item.iconId != 0) {
        auto* stat = SeamOf<native::StaticWindow>(control.get());
        if (const res::Image* icon = FindResource(&res::ResourceSet::icons, item.iconId);
            stat && icon)
            stat->SetIcon(icon->data);
    }
    return control;
}

// Stops at the first entry that names no control, carries another message or is refused by the
// control; the items added before it stay.
bool RunDialogInit(CWnd& parent, const res::DialogInitData& init) {
    for (const res::DialogInit& entry : init.entries) {
        CWnd* control = parent.GetDlgItem(entry.controlId);
        if (!control || entry.message != kResourceAddString)
            return false;
        std::string_view text = entry.text;
        // The parameter is the address of the string_view, not of its characters. Negative results
        // are the list's errors, CB_ERR and CB_ERRSPACE.
        if (control->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&text)) < 0)
            return false;
    }
    return true;
}

} // namespace

BuiltTemplate BuildFromTemplate(CWnd& parent, const res::DialogTemplate& dialog,
                                std::vector<std::unique_ptr<CWnd>>& controls) {
    native::Window* container = parent.Seam();
    if (!container)
        return {};
    std::optional<native::DialogFont> font;
    if (dialog.style & DS_SETFONT)
        font = native::DialogFont{dialog.fontFace, dialog.pointSize, dialog.weight, dialog.italic};
    // The font must be set before anything is measured, since all sizes and places below are
    // multiples of its base units.
    const native::BaseUnits units = native::UseDialogFont(*container, font);
    const DialogBaseUnits base{units.x, units.y};
    // With base units of 6 by 12, a template of 100 by 40 units becomes 100 * 6 / 4 = 150 by 40 *
    // 12 / 8 = 60 pixels.
    const CRect size = DialogUnitsToPixels(0, 0, dialog.cx, dialog.cy, base);
    // Starts as incomplete, so the early return in the loop reports failure while still giving the
    // size.
    BuiltTemplate built{size.Width(), size.Height(), false};

    for (const res::DialogItem& item : dialog.items) {
        const CRect rect = DialogUnitsToPixels(item.x, item.y, item.cx, item.cy, base);
        std::unique_ptr<CWnd> control = CreateTemplateControl(item, rect, parent);
        if (!control)
            return built;
        controls.push_back(std::move(control));
    }
    // The order is set in one go once all the controls exist; controls holds them in template
    // order.
    std::vector<native::Window*> order;
    order.reserve(controls.size());
    for (const auto& control : controls)
        order.push_back(control->Seam());
    native::OrderControls(order);

    const res::DialogInitData* init = FindResource(&res::ResourceSet::dialogInits, dialog.id);
    // A dialog without initialisation data has no list items to add and is complete already.
    built.complete = !init || RunDialogInit(parent, *init);
    return built;
}

} // namespace platform
