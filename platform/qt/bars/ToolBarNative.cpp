/*
 * Builds a toolbar from one strip bitmap and a list of buttons, and places the items by hand at
 * fixed sizes. Load cuts the strip into icons and fills m_items; Layout then sets their positions
 * and tells the client its total size, and runs again when the bar changes orientation. Item
 * indexes count separators too and hold until the next Load. A click travels from the button's
 * action through the event queue to ExecuteCommand on the parent frame, while enabled and checked
 * states come in through SetButtonState.
 */
#include "platform/qt/bars/ToolBarNative.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "platform/CommandUI.h"
#include "platform/FrameWnd.h"
#include "platform/qt/bars/BarClient.h"
#include "platform/qt/bars/BarSeam.h"
#include "platform/qt/bars/FrameNative.h"
#include "platform/qt/window/QtText.h"

namespace platform::qt {

namespace {

class ToolBarSeam final : public BarSeam<native::ToolBarWindow> {
public:
    explicit ToolBarSeam(ToolBarNative& bar) : BarSeam(bar), m_bar(bar) {}
    bool Load(std::span<const std::uint8_t> bitmap, int imageWidth, int imageHeight,
              std::span<const native::ToolButton> buttons, bool flat, bool showTips,
              bool showPrompts) override {
        return m_bar.Load(bitmap, imageWidth, imageHeight, buttons, flat, showTips, showPrompts);
    }
    native::Rect ItemRect(int index) const override { return m_bar.ItemRect(index); }
    void SetButtonState(int index, const native::CommandState& state) override {
        m_bar.SetButtonState(index, state);
    }

private:
    ToolBarNative& m_bar;
};

class ToolBarSeparator : public QWidget {
public:
    using QWidget::QWidget;
    Qt::Orientation orientation = Qt::Horizontal;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        // The flag tells the style which way the bar runs; the separator line is drawn across it.
        if (orientation == Qt::Horizontal)
            option.state |= QStyle::State_Horizontal;
        style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, this);
    }
};

// Black, grey, light grey and white of the bitmap become the button colours of the system.
QImage MapToSystemColours(QImage image) {
    // Four bytes a pixel, so that a scan line can be read as QRgb below.
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb text = ToQColor(GetSysColor(COLOR_BTNTEXT)).rgb();
    const QRgb shadow = ToQColor(GetSysColor(COLOR_BTNSHADOW)).rgb();
    const QRgb face = ToQColor(GetSysColor(COLOR_BTNFACE)).rgb();
    const QRgb highlight = ToQColor(GetSysColor(COLOR_BTNHIGHLIGHT)).rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops alpha, so only the colour counts. A pixel is tested once, by its
            // original value, so a mapped colour is not mapped again.
            switch (line[x] & RGB_MASK) {
            case qRgb(0, 0, 0) & RGB_MASK:
                line[x] = text;
                break;
            case qRgb(128, 128, 128) & RGB_MASK:
                line[x] = shadow;
                break;
            case qRgb(192, 192, 192) & RGB_MASK:
                line[x] = face;
                break;
            case qRgb(255, 255, 255) & RGB_MASK:
                line[x] = highlight;
                break;
            default:
                break;
            }
        }
    }
    return image;
}

} // namespace

ToolBarNative::ToolBarNative(CWnd& owner, const CREATESTRUCT&, QWidget* parent, FrameNative* frame)
    : BarNative(owner), m_frame(frame), m_bar(new QToolBar(parent)) {
    m_client = new BarClient(m_bar);
    m_bar->addWidget(m_client);
    m_bar->setMovable((BarStyleOf(owner) & CBRS_GRIPPER) != 0);
    m_bar->setFloatable(false);
    m_bar->setAllowedAreas(ToolBarAreasOf(BarStyleOf(owner) & CBRS_ALIGN_ANY));
    // m_bar is also the context object, so the connection, and its use of this, ends with the
    // widget.
    QObject::connect(m_bar, &QToolBar::orientationChanged, m_bar,
                     [this](Qt::Orientation o) { Layout(o); });
    if (m_frame) {
        m_frame->Window()->addToolBar(ToolBarAreaOf(BarStyleOf(owner), Qt::TopToolBarArea), m_bar);
        m_frame->AddToolBar(this);
    }
}

ToolBarNative::~ToolBarNative() {
    if (m_frame)
        m_frame->RemoveToolBar(this);
    // Takes the client and the buttons and separators on it along, as its Qt children.
    delete m_bar.data();
}

native::Window& ToolBarNative::Seam() {
    if (!m_seam)
        m_seam = std::make_unique<ToolBarSeam>(*this);
    return *m_seam;
}

QWidget* ToolBarNative::Widget() const {
    return m_bar;
}
QWidget* ToolBarNative::ChildParent() const {
    return m_client;
}

// With alignments 0 the bar neither floats nor, without a gripper, moves.
void ToolBarNative::SetDockable(UINT alignments) {
    m_bar->setAllowedAreas(ToolBarAreasOf(alignments));
    m_bar->setMovable(alignments != 0 || (BarStyleOf(Owner()) & CBRS_GRIPPER));
    m_bar->setFloatable(alignments != 0);
}

void ToolBarNative::Dock(UINT alignment) {
    // For a bar already in the window, addToolBar only moves it to the new area.
    if (m_frame)
        m_frame->Window()->addToolBar(ToolBarAreaOf(alignment, Qt::TopToolBarArea), m_bar);
}

bool ToolBarNative::IsFloating() const {
    return m_bar->isFloating();
}

bool ToolBarNative::Load(std::span<const std::uint8_t> bitmap, int imageWidth, int imageHeight,
                         std::span<const native::ToolButton> buttons, bool flat, bool showTips,
                         bool showPrompts) {
    QImage images;
    // Decoded before the old items go, so a bad bitmap leaves the bar as it was.
    if (!images.loadFromData(bitmap.data(), static_cast<int>(bitmap.size()), "BMP"))
        return false;
    for (Item& item : m_items) {
        delete item.button;
        delete item.separator;
    }
    m_items.clear();
    const QImage mapped = MapToSystemColours(images);
    // A 16 by 15 image gives a 23 by 22 button.
    m_buttonSize = QSize(imageWidth + kButtonExtra, imageHeight + kButtonExtra);
    int image = 0;
    for (const native::ToolButton& one : buttons) {
        const UINT id = one.id;
        Item item;
        item.id = id;
        if (id == ID_SEPARATOR) {
            item.separator = new ToolBarSeparator(m_client);
            m_items.push_back(item);
            continue;
        }
        auto* button = new QToolButton(m_client);
        // A child of the button, so deleting the button on a later Load deletes the action too.
        auto* action = new QAction(button);
        // Separators have no picture in the strip, so image counts buttons only: for button,
        // separator, button at width 16, the second button's picture starts at x = 16, not 32.
        const QImage picture = mapped.copy(image * imageWidth, 0, imageWidth, imageHeight);
        ++image;
        action->setIcon(QIcon(QPixmap::fromImage(picture)));
        action->setData(id);
        const QString tip = ToQString(one.tooltip);
        const QString prompt = ToQString(one.prompt);
        if (showTips)
            action->setToolTip(tip);
        if (showPrompts)
            action->setStatusTip(prompt);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setIconSize(QSize(imageWidth, imageHeight));
        button->setAutoRaise(flat);
        // A click leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        // An icon alone says nothing to a screen reader, so the tip names the button, or the
        // prompt if there is no tip.
        button->setAccessibleName(tip.isEmpty() ? prompt : tip);
        button->setAccessibleDescription(prompt);
        // setDefaultAction copied the action's tooltip to the button, so it is cleared after that
        // call.
        if (!showTips)
            button->setToolTip({});
        // Queued: the command may destroy the frame, and this button with it.
        QObject::connect(
            action, &QAction::triggered, m_bar,
            [this, id] {
                // Looked up when the queued click arrives; without a parent frame nothing runs.
                if (CWnd* frame = Owner().GetParentFrame())
                    ExecuteCommand(*frame, id);
            },
            Qt::QueuedConnection);
        item.button = button;
        m_items.push_back(item);
    }
    Layout(m_bar->orientation());
    return true;
}

// Button, separator, button at 23 wide stand at 0, 23 and 29, and the client's length is 52. A
// vertical bar runs the same sum downwards over the heights.
void ToolBarNative::Layout(Qt::Orientation orientation) {
    const bool horizontal = orientation == Qt::Horizontal;
    int pos = 0;
    for (Item& item : m_items) {
        QWidget* w = item.button ? static_cast<QWidget*>(item.button) : item.separator;
        const int length = item.button ? (horizontal ? m_buttonSize.width() : m_buttonSize.height())
                                       : kSeparatorWidth;
        if (horizontal)
            w->setGeometry(pos, 0, length, m_buttonSize.height());
        else
            w->setGeometry(0, pos, m_buttonSize.width(), length);
        if (item.separator)
            static_cast<ToolBarSeparator*>(item.separator)->orientation = orientation;
        pos += length;
    }
    static_cast<BarClient*>(m_client)->SetNatural(horizontal ? QSize(pos, m_buttonSize.height())
                                                             : QSize(m_buttonSize.width(), pos));
}

native::Rect ToolBarNative::ItemRect(int index) const {
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return {};
    const Item& item = m_items[static_cast<std::size_t>(index)];
    const QRect r = item.button ? item.button->geometry() : item.separator->geometry();
    // Right and bottom lie one past the last pixel, whereas QRect::right() is the last pixel
    // itself: a button at 29, 23 wide, gives 52.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void ToolBarNative::SetButtonState(int index, const native::CommandState& state) {
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return;
    const Item& item = m_items[static_cast<std::size_t>(index)];
    if (!item.button)
        return;
    QAction* action = item.button->defaultAction();
    action->setEnabled(state.enabled);
    // A state that sets no check leaves the button's check as it is; the first that does makes it
    // checkable, and it stays so until the next Load.
    if (state.checkSet) {
        action->setCheckable(true);
        action->setChecked(state.checked);
    }
}

QToolButton* ToolBarNative::Button(UINT nID) const {
    // Separators are passed over, and of two buttons with one id the first is found.
    for (const Item& item : m_items)
        if (item.button && item.id == nID)
            return item.button;
    return nullptr;
}

std::unique_ptr<NativeWindow> CreateToolBarWindow(CWnd& owner, const CREATESTRUCT& cs,
                                                  QWidget* parent) {
    return std::make_unique<ToolBarNative>(owner, cs, parent, FrameNativeOf(cs.hwndParent));
}

} // namespace platform::qt
