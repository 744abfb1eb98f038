/*
 * Builds a dialog's child controls from a resource template. Positions are in dialog units, so the
 * font is settled first and its metrics turn them into pixels. The controls are then created in
 * template order, chained for Tab, stacked, and last given their initial strings, which are
 * addressed by control id and so need the controls to exist. A control that cannot be made ends
 * the build early, with complete still false.
 */
#include "platform/qt/dialogs/DialogTemplate.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QWidget>

#include "platform/Controls.h"
#include "platform/DialogUnits.h"
#include "platform/qt/controls/StaticNative.h"
#include "platform/qt/window/Icons.h"
#include "platform/qt/window/RunningResources.h"
#include "platform/text/Cp932.h"

namespace platform::qt {

namespace {

// The code of CB_ADDSTRING in a template's initialisation data.
constexpr std::uint16_t kResourceAddString = 0x0403;

// Starts from the application's font, so a family that is not installed or a point size of 0 or
// less leaves the application's own value. Weight has two steps only: 600 and above is bold, while
// 500 becomes normal.
QFont DialogFont(std::string_view face, int pointSize, int weight, bool italic) {
    QFont font = QApplication::font();
    const QString family = QString::fromLatin1(face.data(), static_cast<qsizetype>(face.size()));
    if (!family.isEmpty() && QFontDatabase::hasFamily(family))
        font.setFamily(family);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    font.setWeight(weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    return font;
}

// The horizontal unit is derived from the width of all 52 letters set as one string, the vertical
// one from the font's full height.
DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {AverageCharWidth(letters), metrics.height()};
}

// Returns null for a class outside these four or when the window cannot be created; the caller
// takes both as a failed build.
std::unique_ptr<CWnd> CreateTemplateControl(const res::DialogItem& item, const CRect& rect,
                                            CWnd& parent) {
    // Ids are 16 bits wide, so an id of -1 becomes 65535.
    const UINT id = static_cast<std::uint16_t>(item.id);
    const std::string_view cls = item.windowClass;
    std::unique_ptr<CWnd> control;
    std::string_view nativeClass;
    if (cp932::EqualsIgnoringCase(cls, "button")) {
        control = std::make_unique<CButton>();
        nativeClass = "BUTTON";
    } else if (cp932::EqualsIgnoringCase(cls, "static")) {
        control = std::make_unique<CStatic>();
        nativeClass = "STATIC";
    } else if (cp932::EqualsIgnoringCase(cls, "combobox")) {
        control = std::make_unique<CComboBox>();
        nativeClass = "COMBOBOX";
    } else if (cp932::EqualsIgnoringCase(cls, "edit")) {
        control = std::make_unique<CWnd>();
        nativeClass = "EDIT";
    } else {
        return nullptr;
    }
    if (!control->CreateEx(item.exStyle, nativeClass, item.text, item.style, rect, &parent, id))
        return nullptr;
    // Only a static control takes the icon, scaled to the item's pixel rectangle; on other classes
    // the id is ignored.
    if (item.iconId != 0) {
        if (auto* stat = NativeOf<StaticNative>(control.get()))
            stat->SetIcon(IconGroup(item.iconId).pixmap(QSize(rect.Width(), rect.Height())));
    }
    return control;
}

// Stops at the first entry that fails; strings added before it stay in their controls.
bool RunDialogInit(CWnd& parent, const res::DialogInitData& init) {
    for (const res::DialogInit& entry : init.entries) {
        CWnd* control = parent.GetDlgItem(entry.controlId);
        if (!control || entry.message != kResourceAddString)
            return false;
        // The message carries the address of this string_view, not of its characters, so the
        // receiver must read it as one while the call lasts.
        std::string_view text = entry.text;
        if (control->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&text)) < 0)
            return false;
    }
    return true;
}

} // namespace

BuiltTemplate BuildFromTemplate(CWnd& parent, QWidget& widget, const res::DialogTemplate& dialog,
                                std::vector<std::unique_ptr<CWnd>>& controls) {
    const QFont font = (dialog.style & DS_SETFONT) ? DialogFont(dialog.fontFace, dialog.pointSize,
                                                                dialog.weight, dialog.italic)
                                                   : widget.font();
    widget.setFont(font);
    const DialogBaseUnits base = BaseUnitsOf(font);
    const CRect size = DialogUnitsToPixels(0, 0, dialog.cx, dialog.cy, base);
    BuiltTemplate built{QSize(size.Width(), size.Height()), false};

    for (const res::DialogItem& item : dialog.items) {
        const CRect rect = DialogUnitsToPixels(item.x, item.y, item.cx, item.cy, base);
        std::unique_ptr<CWnd> control = CreateTemplateControl(item, rect, parent);
        // Controls made so far stay in the caller's vector, without tab order or stacking.
        if (!control)
            return built;
        controls.push_back(std::move(control));
    }
    // Template order is tab order, and the first control lies on top.
    QWidget* previous = nullptr;
    for (const auto& control : controls) {
        QWidget* w = NativeOf(control.get())->Widget();
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
    // Raised from last to first: with A, B, C the calls go C, B, A, which leaves A on top.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        NativeOf(it->get())->Widget()->raise();

    // A dialog without initialisation data counts as complete.
    const res::DialogInitData* init = FindResource(&res::ResourceSet::dialogInits, dialog.id);
    built.complete = !init || RunDialogInit(parent, *init);
    return built;
}

} // namespace platform::qt
