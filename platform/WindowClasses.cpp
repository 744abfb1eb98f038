// The window classes CWnd::CreateEx knows, text at the Qt boundary, dialog fonts and the controls
// of dialog templates.

#include <algorithm>
#include <cctype>
#include <vector>

#include <QApplication>
#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include "platform/Controls.h"
#include "platform/WinApp.h"
#include "platform/detail/Controls.h"
#include "platform/detail/Layer.h"

namespace platform::detail {

namespace {

// Turns class names and resource data into Qt objects: a window class name into the factory for
// its native window, a dialog template item into a control with its window, a face name into a
// font, an icon id into a QIcon. CreateTemplateControl chooses the C++ class and the native class
// name, lets CreateEx make the window, and fetches a static's icon through IconGroup. Icons come
// from the resources of the running application, so without an application or its resources
// IconGroup gives an empty icon. The class table is constant, and nothing is kept between calls.
class GenericNative : public NativeWindow {
public:
    GenericNative(CWnd& owner, QWidget* parent)
        : NativeWindow(owner), m_widget(new QWidget(parent)) {}
    // The QPointer turns null when Qt has already deleted the widget, for instance together with
    // its parent, and the delete then does nothing.
    ~GenericNative() override { delete m_widget.data(); }
    QWidget* Widget() const override { return m_widget; }

private:
    QPointer<QWidget> m_widget;
};

struct WindowClass {
    std::string_view name;
    NativeFactory factory;
};

// Searched from the top. The empty name and kWindowClass both lead to the generic window.
constexpr WindowClass kClasses[] = {
    {"", &CreateGenericWindow},
    {kWindowClass, &CreateGenericWindow},
    {"STATIC", &CreateStaticControl},
    {"BUTTON", &CreateButtonControl},
    {"COMBOBOX", &CreateComboBoxControl},
    {"EDIT", &CreateEditControl},
    {kFrameClass, &CreateFrameWindow},
    {kToolBarClass, &CreateToolBarWindow},
    {kStatusBarClass, &CreateStatusBarWindow},
    {kDialogBarClass, &CreateDialogBarWindow},
    {kDialogClass, &CreateDialogWindow},
};

// The four-iterator std::equal also compares the lengths, so "EDIT" does not match "EDITBOX". The
// casts keep bytes above 127 from reaching tolower as negative values, which is undefined.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::unique_ptr<NativeWindow> CreateGenericWindow(CWnd& owner, const CREATESTRUCT&,
                                                  QWidget* parent) {
    return std::make_unique<GenericNative>(owner, parent);
}

// Null for a name not in the table, so the result needs a check before it is called.
NativeFactory FindWindowClass(std::string_view className) {
    for (const WindowClass& c : kClasses)
        if (EqualsIgnoringCase(c.name, className))
            return c.factory;
    return nullptr;
}

// Starts from the application's font, so an unknown face or a size of 0 or less keeps the
// application's own. Weights fall into two classes: 700 gives bold, 500 gives normal.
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

// The horizontal unit comes from the width of all 52 letters together, which AverageCharWidth
// brings down to one character; the vertical unit is the font's height.
DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {AverageCharWidth(letters), metrics.height()};
}

namespace {
bool HasTransparency(const QImage& image) {
    // One common format makes the alpha readable for every source; an image without an alpha
    // channel comes out as 255 throughout.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) != 255)
                return true;
    return false;
}
} // namespace

QIcon IconGroup(UINT nID) {
    QIcon icon;
    CWinApp* app = AfxGetApp();
    if (!app || !app->HasResources())
        return icon;
    for (const res::Image& group : app->Resources().icons) {
        if (group.id != nID)
            continue;
        QByteArray data(reinterpret_cast<const char*>(group.data.data()),
                        static_cast<qsizetype>(group.data.size()));
        // The buffer reads from data without copying it, so data has to outlive both buffer and
        // reader.
        QBuffer buffer(&data);
        QImageReader reader(&buffer, "ICO");
        // One image per size, the deepest that keeps its transparency: Qt's reader drops the
        // mask of 24-bit images and would give them black corners.
        std::vector<QImage> bySize;
        for (int i = 0; i < reader.imageCount(); ++i) {
            // A failed jump ends the reading but keeps the images gathered so far; an image that
            // cannot be decoded is merely skipped.
            if (!reader.jumpToImage(i))
                break;
            const QImage image = reader.read();
            if (image.isNull())
                continue;
            auto same = std::find_if(bySize.begin(), bySize.end(),
                                     [&](const QImage& o) { return o.size() == image.size(); });
            // A later image of the same size wins unless it would lose transparency: an opaque
            // 16x16 after a transparent 16x16 is dropped, while of two opaque ones the second
            // stays.
            if (same == bySize.end())
                bySize.push_back(image);
            else if (HasTransparency(image) || !HasTransparency(*same))
                *same = image;
        }
        for (const QImage& image : bySize)
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// The caller owns the control. Null means a class other than these four, or a window that could
// not be created.
std::unique_ptr<CWnd> CreateTemplateControl(const res::DialogItem& item, const CRect& rect,
                                            CWnd& parent) {
    // Only the low 16 bits count: 0xFFFFFFFF becomes 0xFFFF.
    const UINT id = static_cast<std::uint16_t>(item.id);
    const std::string_view cls = item.windowClass;
    std::unique_ptr<CWnd> control;
    std::string_view nativeClass;
    if (EqualsIgnoringCase(cls, "button")) {
        control = std::make_unique<CButton>();
        nativeClass = "BUTTON";
    } else if (EqualsIgnoringCase(cls, "static")) {
        control = std::make_unique<CStatic>();
        nativeClass = "STATIC";
    } else if (EqualsIgnoringCase(cls, "combobox")) {
        control = std::make_unique<CComboBox>();
        nativeClass = "COMBOBOX";
    } else if (EqualsIgnoringCase(cls, "edit")) {
        // A plain CWnd is enough here, as the native class supplies the editing.
        control = std::make_unique<CWnd>();
        nativeClass = "EDIT";
    } else {
        return nullptr;
    }
    if (!control->CreateEx(item.exStyle, nativeClass, item.text, item.style, rect, &parent, id))
        return nullptr;
    if (item.iconId != 0) {
        // The cast lets only a static take the icon; an icon id on another control is ignored.
        if (auto* stat = dynamic_cast<StaticNative*>(control->Native()))
            stat->SetIcon(IconGroup(item.iconId).pixmap(QSize(rect.Width(), rect.Height())));
    }
    return control;
}

} // namespace platform::detail
