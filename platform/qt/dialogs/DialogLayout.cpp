// A dialog template's font and the controls' order on Qt widgets (native/Dialogs.h).

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QWidget>

#include "platform/DialogUnits.h"
#include "platform/native/Dialogs.h"
#include "platform/qt/window/WindowSeam.h"

namespace platform::native {

namespace {

// Starts from the application's font, which keeps its family where the template's is empty or not
// installed, and its size where the point size is not positive.
QFont FontOf(const DialogFont& face) {
    QFont font = QApplication::font();
    const QString family =
        QString::fromLatin1(face.face.data(), static_cast<qsizetype>(face.face.size()));
    if (!family.isEmpty() && QFontDatabase::hasFamily(family))
        font.setFamily(family);
    if (face.pointSize > 0)
        font.setPointSize(face.pointSize);
    // Only two weights come out: 600 and above is bold, so 500 is drawn as normal.
    font.setWeight(face.weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(face.italic);
    return font;
}

QWidget* WidgetOf(Window* window) {
    qt::NativeWindow* native = window ? qt::RealisationOf(*window) : nullptr;
    return native ? native->Widget() : nullptr;
}

} // namespace

// The template's font, or the widget's own without one, is set on the container and then measured,
// so the units match the font in use. A container without a widget gives default units.
BaseUnits UseDialogFont(Window& container, const std::optional<DialogFont>& font) {
    QWidget* widget = WidgetOf(&container);
    if (!widget)
        return {};
    const QFont used = font ? FontOf(*font) : widget->font();
    widget->setFont(used);
    const QFontMetrics metrics(used);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {AverageCharWidth(letters), metrics.height()};
}

void OrderControls(std::span<Window* const> controls) {
    QWidget* previous = nullptr;
    for (Window* control : controls) {
        QWidget* w = WidgetOf(control);
        if (!w)
            continue;
        // Tab stops are linked in pairs: A, B, C gives A to B, then B to C. A control without a
        // widget is passed over and its neighbours are linked directly.
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
    // The first lies on top.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        if (QWidget* w = WidgetOf(*it))
            w->raise();
}

} // namespace platform::native
