// Toolbar on QToolBar, status bar on QStatusBar, dialog bar on QDockWidget.

#include <QApplication>
#include <QDockWidget>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "platform/FrameWnd.h"
#include "platform/WinApp.h"
#include "platform/detail/Frame.h"
#include "platform/detail/Layer.h"

namespace platform::detail {

namespace {

// The first bit set wins, in the order top, bottom, left, right. No bit gives the top, so
// addToolBar is handed a single valid area in each case.
Qt::ToolBarArea ToolBarAreaOf(UINT alignment) {
    if (alignment & CBRS_ALIGN_TOP)
        return Qt::TopToolBarArea;
    if (alignment & CBRS_ALIGN_BOTTOM)
        return Qt::BottomToolBarArea;
    if (alignment & CBRS_ALIGN_LEFT)
        return Qt::LeftToolBarArea;
    if (alignment & CBRS_ALIGN_RIGHT)
        return Qt::RightToolBarArea;
    return Qt::TopToolBarArea;
}

// Unlike ToolBarAreaOf this has no fallback: an empty mask means that no edge is allowed.
Qt::ToolBarAreas ToolBarAreasOf(UINT alignments) {
    Qt::ToolBarAreas areas;
    if (alignments & CBRS_ALIGN_TOP)
        areas |= Qt::TopToolBarArea;
    if (alignments & CBRS_ALIGN_BOTTOM)
        areas |= Qt::BottomToolBarArea;
    if (alignments & CBRS_ALIGN_LEFT)
        areas |= Qt::LeftToolBarArea;
    if (alignments & CBRS_ALIGN_RIGHT)
        areas |= Qt::RightToolBarArea;
    return areas;
}

// Here the bottom is the fallback and is not tested: it serves both its own bit and no bit, so
// bottom together with left gives left.
Qt::DockWidgetArea DockAreaOf(UINT alignment) {
    if (alignment & CBRS_ALIGN_TOP)
        return Qt::TopDockWidgetArea;
    if (alignment & CBRS_ALIGN_LEFT)
        return Qt::LeftDockWidgetArea;
    if (alignment & CBRS_ALIGN_RIGHT)
        return Qt::RightDockWidgetArea;
    return Qt::BottomDockWidgetArea;
}

Qt::DockWidgetAreas DockAreasOf(UINT alignments) {
    Qt::DockWidgetAreas areas;
    if (alignments & CBRS_ALIGN_TOP)
        areas |= Qt::TopDockWidgetArea;
    if (alignments & CBRS_ALIGN_BOTTOM)
        areas |= Qt::BottomDockWidgetArea;
    if (alignments & CBRS_ALIGN_LEFT)
        areas |= Qt::LeftDockWidgetArea;
    if (alignments & CBRS_ALIGN_RIGHT)
        areas |= Qt::RightDockWidgetArea;
    return areas;
}

// Gives 0 for a window that is no control bar. The native constructors call this, so the owner's
// m_dwStyle must be set before its window is created.
UINT BarStyleOf(const CWnd& owner) {
    auto* bar = dynamic_cast<const CControlBar*>(&owner);
    return bar ? bar->GetBarStyle() : 0;
}

// A bar's client area at its own size, which the frame may cut short (rather than grow to fit
// it, or fold it into an extension menu); child windows keep their places in it.
class FixedClient : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return m_natural; }
    QSize minimumSizeHint() const override { return {1, m_natural.height()}; }
    // Pins the height but lets the width shrink to 1 pixel, so that the frame can cut the bar
    // short. The resize takes effect at once; updateGeometry makes the surrounding layout ask for
    // the new hints.
    void SetNatural(QSize size) {
        m_natural = size;
        setMinimumSize(1, size.height());
        setMaximumHeight(size.height());
        resize(size);
        updateGeometry();
    }

protected:
    // A dockable bar is also dragged by its background (static texts included, as they let
    // the mouse through) into a floating window, which then follows the mouse.
    void mousePressEvent(QMouseEvent* e) override {
        // In a toolbar the parent is no dock widget, so Dock() is null and the press is handled as
        // in any other widget.
        if (e->button() != Qt::LeftButton || !Dock()) {
            QWidget::mousePressEvent(e);
            return;
        }
        m_press = e->globalPosition().toPoint();
        m_pressed = true;
        m_dragging = false;
        e->accept();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        QDockWidget* dock = Dock();
        if (!m_pressed || !dock || !(e->buttons() & Qt::LeftButton)) {
            QWidget::mouseMoveEvent(e);
            return;
        }
        const QPoint global = e->globalPosition().toPoint();
        if (!m_dragging) {
            // A press becomes a drag only after the desktop's drag distance, horizontal and
            // vertical parts added, so a slightly moved click does not float the bar. Without the
            // floatable feature no drag starts, which is how SetDockable(0) keeps the bar in
            // place.
            if ((global - m_press).manhattanLength() < QApplication::startDragDistance() ||
                !(dock->features() & QDockWidget::DockWidgetFloatable))
                return;
            m_dragging = true;
            // The offset is taken from the press point, before floating can move the dock widget,
            // so the same spot stays under the pointer. A press at (110, 210) on a dock at (100,
            // 200) gives (10, 10); a pointer at (300, 400) then puts the dock at (290, 390).
            m_grab = m_press - dock->mapToGlobal(QPoint(0, 0));
            if (!dock->isFloating())
                dock->setFloating(true);
        }
        dock->move(global - m_grab);
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        m_pressed = false;
        m_dragging = false;
        QWidget::mouseReleaseEvent(e);
    }

private:
    QDockWidget* Dock() const { return qobject_cast<QDockWidget*>(parentWidget()); }

    QSize m_natural{0, 0};
    QPoint m_press;
    QPoint m_grab;
    bool m_pressed = false;
    bool m_dragging = false;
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
        // The flag gives the direction of the toolbar, not of the line, which the style draws
        // across it.
        if (orientation == Qt::Horizontal)
            option.state |= QStyle::State_Horizontal;
        style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, this);
    }
};

// The strip by which a docked dialog bar is dragged off into a floating window.
class DockGrip : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {8, 8}; }
    QSize minimumSizeHint() const override { return {8, 8}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &option, &painter, this);
    }
    // Presses go on to the dock widget, which moves and floats the bar.
    void mousePressEvent(QMouseEvent* e) override { e->ignore(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->ignore(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->ignore(); }
};

// Black, grey, light grey and white of the bitmap become the button colours of the system.
QImage MapToSystemColours(QImage image) {
    // The QRgb access below needs 32 bits per pixel. The comparison ignores alpha, and a replaced
    // pixel is written opaque, as rgb() has full alpha; other colours stay as they are.
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb text = ToQColor(GetSysColor(COLOR_BTNTEXT)).rgb();
    const QRgb shadow = ToQColor(GetSysColor(COLOR_BTNSHADOW)).rgb();
    const QRgb face = ToQColor(GetSysColor(COLOR_BTNFACE)).rgb();
    const QRgb highlight = ToQColor(GetSysColor(COLOR_BTNHIGHLIGHT)).rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            switch (line[x] & 0xFFFFFF) {
            case 0x000000:
                line[x] = text;
                break;
            case 0x808080:
                line[x] = shadow;
                break;
            case 0xC0C0C0:
                line[x] = face;
                break;
            case 0xFFFFFF:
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

// ---- Toolbar

ToolBarNative::ToolBarNative(CWnd& owner, const CREATESTRUCT&, QWidget* parent, FrameNative* frame)
    : BarNative(owner), m_frame(frame), m_bar(new QToolBar(parent)) {
    // The toolbar holds just this one widget. Load makes the buttons and separators its children,
    // and Layout places them, not Qt's toolbar layout.
    m_client = new FixedClient(m_bar);
    m_bar->addWidget(m_client);
    m_bar->setMovable((BarStyleOf(owner) & CBRS_GRIPPER) != 0);
    m_bar->setFloatable(false);
    m_bar->setAllowedAreas(ToolBarAreasOf(BarStyleOf(owner) & CBRS_ALIGN_ANY));
    // Docking at a side edge turns the bar, and the fixed positions must then be worked out anew.
    // The connection is made before addToolBar, so a turn during that call is not missed.
    QObject::connect(m_bar, &QToolBar::orientationChanged, m_bar,
                     [this](Qt::Orientation o) { Layout(o); });
    if (m_frame) {
        m_frame->Window()->addToolBar(ToolBarAreaOf(BarStyleOf(owner)), m_bar);
        m_frame->AddToolBar(this);
    }
}

ToolBarNative::~ToolBarNative() {
    if (m_frame)
        m_frame->RemoveToolBar(this);
    delete m_bar.data();
}

QWidget* ToolBarNative::Widget() const {
    return m_bar;
}
QWidget* ToolBarNative::ChildParent() const {
    return m_client;
}

void ToolBarNative::SetDockable(UINT alignments) {
    m_bar->setAllowedAreas(ToolBarAreasOf(alignments));
    // A bar with a gripper stays movable even with no edge given, while floating needs at least
    // one alignment bit.
    m_bar->setMovable(alignments != 0 || (BarStyleOf(Owner()) & CBRS_GRIPPER));
    m_bar->setFloatable(alignments != 0);
}

void ToolBarNative::Dock(UINT alignment) {
    if (m_frame)
        m_frame->Window()->addToolBar(ToolBarAreaOf(alignment), m_bar);
}

bool ToolBarNative::IsFloating() const {
    return m_bar->isFloating();
}

// May be called again: the old buttons and separators are deleted first. The new ones are made in
// the toolbar's order, then placed by Layout and, given a parent frame, set to their commands'
// state by UpdateButtons.
bool ToolBarNative::Load(const res::Toolbar& toolbar, const QImage& images) {
    for (Item& item : m_items) {
        delete item.button;
        delete item.separator;
    }
    m_items.clear();
    const QImage mapped = MapToSystemColours(images);
    m_buttonSize = QSize(toolbar.imageWidth + kButtonExtra, toolbar.imageHeight + kButtonExtra);
    const UINT barStyle = BarStyleOf(Owner());
    int image = 0;
    for (const std::uint16_t id : toolbar.items) {
        Item item;
        item.id = id;
        if (id == ID_SEPARATOR) {
            item.separator = new ToolBarSeparator(m_client);
            m_items.push_back(item);
            continue;
        }
        auto* button = new QToolButton(m_client);
        auto* action = new QAction(button);
        // The bitmap is a strip with a picture for each button and none for separators, so image
        // counts buttons only. With pictures 16 wide and the items button, separator, button, the
        // second button is cut from x = 16, not 32.
        const QImage picture =
            mapped.copy(image * toolbar.imageWidth, 0, toolbar.imageWidth, toolbar.imageHeight);
        ++image;
        action->setIcon(QIcon(QPixmap::fromImage(picture)));
        action->setData(id);
        // An empty text leaves no tooltip where the command's string has none.
        const std::optional<std::string_view> text = LayerString(id);
        QString tip;
        QString prompt;
        if (text) {
            prompt = ToQString(PromptOf(*text));
            if (const auto t = ToolTipOf(*text))
                tip = CutToCharacters(ToQString(*t), 79);
        }
        if (barStyle & CBRS_TOOLTIPS)
            action->setToolTip(tip);
        if (barStyle & CBRS_FLYBY)
            action->setStatusTip(prompt);
        // The button takes its icon, tooltip, enabled and checked state from this action.
        // UpdateButtons can therefore work on the action alone, and the button's own tooltip has
        // to be cleared after this call.
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setIconSize(QSize(toolbar.imageWidth, toolbar.imageHeight));
        button->setAutoRaise(m_flat);
        button->setFocusPolicy(Qt::NoFocus);
        // An icon alone tells a screen reader nothing, so the tooltip names the button, or the
        // prompt where there is no tooltip.
        button->setAccessibleName(tip.isEmpty() ? prompt : tip);
        button->setAccessibleDescription(prompt);
        if (!(barStyle & CBRS_TOOLTIPS))
            button->setToolTip({});
        // Queued: the command may destroy the frame, and this button with it.
        QObject::connect(
            action, &QAction::triggered, m_bar,
            [this, id] {
                if (CWnd* frame = Owner().GetParentFrame())
                    ExecuteCommand(*frame, id);
            },
            Qt::QueuedConnection);
        item.button = button;
        m_items.push_back(item);
    }
    Layout(m_bar->orientation());
    // Until the first idle update, a button is as enabled as its command is.
    if (CWnd* frame = Owner().GetParentFrame())
        UpdateButtons(*frame);
    return true;
}

// Places the items end to end along the bar and sizes the client to fit. With buttons 24 by 22 and
// separators 8 long, the items button, separator, button start at x 0, 24 and 32 and give a client
// of 56 by 22; in an upright bar they start at y 0, 22 and 30 and give 24 by 52.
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
    static_cast<FixedClient*>(m_client)->SetNatural(horizontal ? QSize(pos, m_buttonSize.height())
                                                               : QSize(m_buttonSize.width(), pos));
}

// An index out of range gives 0, which is also ID_SEPARATOR, so a caller who must tell them apart
// checks the index against Count().
UINT ToolBarNative::ItemId(int index) const {
    return index >= 0 && index < Count() ? m_items[static_cast<std::size_t>(index)].id : 0;
}

CRect ToolBarNative::ItemRect(int index) const {
    if (index < 0 || index >= Count())
        return {};
    const Item& item = m_items[static_cast<std::size_t>(index)];
    const QRect r = item.button ? item.button->geometry() : item.separator->geometry();
    // Right and bottom lie one past the last pixel, unlike QRect::right(): a button at x 24 that
    // is 24 wide gives 48 here, where right() would say 47.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

QToolButton* ToolBarNative::Button(UINT nID) const {
    for (const Item& item : m_items)
        if (item.button && item.id == nID)
            return item.button;
    return nullptr;
}

void ToolBarNative::UpdateButtons(CWnd& target) {
    for (const Item& item : m_items) {
        if (!item.button)
            continue;
        const CommandUIState state = QueryCommandUI(target, item.id);
        QAction* action = item.button->defaultAction();
        action->setEnabled(state.enabled);
        // Only a handler that set a check state makes its button checkable, and that has to come
        // before the check itself. setChecked does not emit triggered, so no command runs from
        // here.
        if (state.checkSet) {
            action->setCheckable(true);
            action->setChecked(state.check != 0);
        }
    }
}

std::unique_ptr<NativeWindow> CreateToolBarWindow(CWnd& owner, const CREATESTRUCT& cs,
                                                  QWidget* parent) {
    return std::make_unique<ToolBarNative>(owner, cs, parent, FrameNativeOf(cs.hwndParent));
}

// ---- Status bar

StatusBarNative::StatusBarNative(CWnd& owner, QWidget* parent, FrameNative* frame)
    : BarNative(owner), m_frame(frame), m_bar(new QStatusBar(parent)) {
    m_bar->setSizeGripEnabled(false);
    if (m_frame) {
        m_frame->Window()->setStatusBar(m_bar);
        m_frame->SetStatusBar(this);
    }
}

StatusBarNative::~StatusBarNative() {
    // If another status bar has taken this one's place, clearing the pointer would make the frame
    // forget the new one.
    if (m_frame && m_frame->StatusBar() == this)
        m_frame->SetStatusBar(nullptr);
    delete m_bar.data();
}

// Replaces all panes with one per id, in order. An id without a string ends the work with false:
// the panes before it stay, those after it are not made.
bool StatusBarNative::SetIndicators(std::span<const UINT> ids) {
    for (Pane& pane : m_panes)
        delete pane.label;
    m_panes.clear();
    for (const UINT id : ids) {
        Pane pane;
        pane.id = id;
        auto* label = new QLabel(m_bar);
        if (id == ID_SEPARATOR) {
            // The message pane: the idle text; prompts are shown over it as messages.
            if (const auto idle = LayerString(AFX_IDS_IDLEMESSAGE))
                pane.text = ToQString(*idle);
            label->setText(pane.text);
            // The stretch factor gives this pane the width that the others leave. QStatusBar hides
            // such an ordinary widget while a message is shown; the indicators are permanent
            // widgets and stay in view.
            m_bar->addWidget(label, 1);
        } else {
            const auto text = LayerString(id);
            if (!text) {
                delete label;
                return false;
            }
            pane.text = ToQString(*text);
            // The width is fixed from the full text plus 8 pixels, so the pane keeps its place
            // while blank: a text 24 pixels wide gives a pane of 32. The label stays empty until
            // UpdateIndicators finds its key on.
            const int width = QFontMetrics(label->font()).horizontalAdvance(pane.text) + 8;
            label->setFixedWidth(width);
            label->setAlignment(Qt::AlignCenter);
            m_bar->addPermanentWidget(label);
        }
        pane.label = label;
        m_panes.push_back(pane);
    }
    if (AppServices* s = Services())
        UpdateIndicators(s->CurrentLockKeys());
    return true;
}

// A pane shows its own text while its lock key is on and is blank otherwise. Ids other than the
// three lock keys take the default branch and are blank; the message pane is left alone.
void StatusBarNative::UpdateIndicators(const LockKeys& locks) {
    for (Pane& pane : m_panes) {
        bool on = false;
        switch (pane.id) {
        case ID_SEPARATOR:
            continue;
        case ID_INDICATOR_CAPS:
            on = locks.caps;
            break;
        case ID_INDICATOR_NUM:
            on = locks.num;
            break;
        case ID_INDICATOR_SCRL:
            on = locks.scroll;
            break;
        default:
            break;
        }
        const QString shown = on ? pane.text : QString();
        if (pane.label->text() != shown) {
            pane.label->setText(shown);
            pane.label->setAccessibleName(shown);
        }
    }
}

QString StatusBarNative::PaneText(int nIndex) const {
    if (nIndex < 0 || nIndex >= PaneCount())
        return {};
    const Pane& pane = m_panes[static_cast<std::size_t>(nIndex)];
    // A message covers the idle text, so it is what the user sees in this pane.
    if (pane.id == ID_SEPARATOR && !m_bar->currentMessage().isEmpty())
        return m_bar->currentMessage();
    return pane.label->text();
}

std::unique_ptr<NativeWindow> CreateStatusBarWindow(CWnd& owner, const CREATESTRUCT& cs,
                                                    QWidget* parent) {
    return std::make_unique<StatusBarNative>(owner, parent, FrameNativeOf(cs.hwndParent));
}

// ---- Dialog bar

DialogBarNative::DialogBarNative(CWnd& owner, QWidget* parent, FrameNative* frame)
    : BarNative(owner), m_frame(frame) {
    // With a frame the client sits in a dock widget; without one it is a plain child of parent and
    // m_dock stays null. The methods below test for that, so such a bar can be shown and hidden
    // but neither docked nor floated.
    if (m_frame) {
        m_dock = new QDockWidget(m_frame->Window());
        // The vertical title bar puts the grip beside the controls rather than above them. The bar
        // can be neither moved nor floated until SetDockable adds those features.
        m_dock->setFeatures(QDockWidget::DockWidgetVerticalTitleBar);
        m_dock->setTitleBarWidget(new DockGrip(m_dock));
        m_bar = new FixedClient(m_dock);
        m_dock->setWidget(m_bar);
        m_frame->Window()->addDockWidget(DockAreaOf(BarStyleOf(owner)), m_dock);
    } else {
        m_bar = new FixedClient(parent);
    }
    // A child widget does not fill itself with the palette's window colour unless told to, so the
    // colour set below depends on this.
    m_bar->setAutoFillBackground(true);
    QPalette pal = m_bar->palette();
    pal.setColor(QPalette::Window, ToQColor(GetSysColor(COLOR_BTNFACE)));
    m_bar->setPalette(pal);
}

DialogBarNative::~DialogBarNative() {
    // The controls go first, while the widget they lie in still exists. Deleting the dock widget
    // takes m_bar with it, so only one of the two is deleted here.
    m_controls.clear();
    if (m_dock)
        delete m_dock.data();
    else
        delete m_bar.data();
}

void DialogBarNative::SetShown(bool shown) {
    if (m_dock)
        m_dock->setVisible(shown);
    else
        m_bar->setVisible(shown);
}

bool DialogBarNative::IsShown() const {
    // isHidden tells the bar's own setting; isVisible would also be false for a shown bar whose
    // frame is not on screen.
    return m_dock ? !m_dock->isHidden() : !m_bar->isHidden();
}

void DialogBarNative::SetDockable(UINT alignments) {
    if (!m_dock)
        return;
    m_dock->setAllowedAreas(DockAreasOf(alignments));
    // setFeatures replaces the whole set, so the vertical title bar must be named again or the
    // grip would move to the top.
    QDockWidget::DockWidgetFeatures features = QDockWidget::DockWidgetVerticalTitleBar;
    if (alignments)
        features |= QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable;
    m_dock->setFeatures(features);
}

void DialogBarNative::Dock(UINT alignment) {
    if (m_frame && m_dock) {
        m_dock->setFloating(false);
        m_frame->Window()->addDockWidget(DockAreaOf(alignment), m_dock);
    }
}

bool DialogBarNative::IsFloating() const {
    return m_dock && m_dock->isFloating();
}

bool DialogBarNative::CreateControls(const res::DialogTemplate& dialog,
                                     const res::DialogInitData* init, CSize& sizeInPixels) {
    constexpr std::uint32_t DS_SETFONT = 0x40;
    const QFont font = (dialog.style & DS_SETFONT) ? DialogFont(dialog.fontFace, dialog.pointSize,
                                                                dialog.weight, dialog.italic)
                                                   : m_bar->font();
    m_bar->setFont(font);
    // The base units come from the font and the pixel size from the base units, so this order must
    // stay. The size is handed out before the controls are made, and the caller has it even when
    // one of them fails.
    const DialogBaseUnits base = BaseUnitsOf(font);
    const CRect size = DialogUnitsToPixels(0, 0, dialog.cx, dialog.cy, base);
    sizeInPixels = {size.Width(), size.Height()};
    static_cast<FixedClient*>(m_bar.data())->SetNatural(QSize(size.Width(), size.Height()));
    if (!CreateTemplateControls(Owner(), dialog, base, m_controls))
        return false;
    return !init || RunDialogInit(Owner(), *init);
}

std::unique_ptr<NativeWindow> CreateDialogBarWindow(CWnd& owner, const CREATESTRUCT& cs,
                                                    QWidget* parent) {
    return std::make_unique<DialogBarNative>(owner, parent, FrameNativeOf(cs.hwndParent));
}

// Makes the controls in template order and gives their ownership to the vector. A failure returns
// at once: those already made stay in it, without tab order or stacking set.
bool CreateTemplateControls(CWnd& parent, const res::DialogTemplate& dialog,
                            const DialogBaseUnits& base,
                            std::vector<std::unique_ptr<CWnd>>& controls) {
    for (const res::DialogItem& item : dialog.items) {
        const CRect rect = DialogUnitsToPixels(item.x, item.y, item.cx, item.cy, base);
        std::unique_ptr<CWnd> control = CreateTemplateControl(item, rect, parent);
        if (!control)
            return false;
        controls.push_back(std::move(control));
    }
    // Template order is tab order, and the first control lies on top.
    QWidget* previous = nullptr;
    for (const auto& control : controls) {
        QWidget* w = control->Native()->Widget();
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
    // raise() puts a widget above its siblings, so going backwards leaves the first on top: for A,
    // B, C the calls are C, B, A.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        (*it)->Native()->Widget()->raise();
    return true;
}

bool RunDialogInit(CWnd& parent, const res::DialogInitData& init) {
    constexpr std::uint16_t kResourceAddString = 0x0403;
    for (const res::DialogInit& entry : init.entries) {
        CWnd* control = parent.GetDlgItem(entry.controlId);
        // One entry for an unknown control or with another message ends the run with false;
        // strings added earlier stay in their lists.
        if (!control || entry.message != kResourceAddString)
            return false;
        std::string_view text = entry.text;
        // The message carries the address of a local string_view, which holds only while
        // SendMessage runs, so the text must be taken during the call. A negative result means
        // that the string was not added.
        if (control->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&text)) < 0)
            return false;
    }
    return true;
}

} // namespace platform::detail

using namespace platform::detail;

// ---- The application's bar classes

void CControlBar::EnableDocking(UINT dwDockStyle) {
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
    if (auto* native = dynamic_cast<BarNative*>(Native()))
        native->SetDockable(m_dwDockStyle);
}

BOOL CControlBar::IsFloating() const {
    auto* native = dynamic_cast<BarNative*>(Native());
    return native && native->IsFloating() ? TRUE : FALSE;
}

LRESULT CControlBar::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if ((message == WM_COMMAND || message == WM_CTLCOLOR) && GetParent())
        return GetParent()->SendMessage(message, wParam, lParam);
    return CWnd::DefWindowProc(message, wParam, lParam);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, UINT dwCtrlStyle, UINT dwStyle, const CRect&, UINT nID) {
    // dwStyle mixes two sets of bits: those in CBRS_ALL are the bar's, the rest the window's. From
    // 0x50402834, m_dwStyle gets 0x00402834 and the window 0x50000000. It is stored before
    // CreateEx because the native constructor reads it for the gripper and the allowed edges.
    m_dwStyle = dwStyle & CBRS_ALL;
    if (!CWnd::CreateEx(0, kToolBarClass, {}, (dwStyle & ~CBRS_ALL) | WS_CHILD, CRect(), pParentWnd,
                        nID))
        return FALSE;
    // Load reads the flat setting as it makes each button, so this comes before LoadToolBar.
    if (auto* native = dynamic_cast<ToolBarNative*>(Native()))
        native->SetFlat((dwCtrlStyle & TBSTYLE_FLAT) != 0);
    return TRUE;
}

// The item list and the bitmap are two resources under one id, and both must exist. The loops run
// on after a match, so the last entry with the id counts.
BOOL CToolBar::LoadToolBar(UINT nIDResource) {
    auto* native = dynamic_cast<ToolBarNative*>(Native());
    CWinApp* app = AfxGetApp();
    if (!native || !app || !app->HasResources())
        return FALSE;
    const res::ResourceSet& resources = app->Resources();
    const res::Toolbar* toolbar = nullptr;
    for (const res::Toolbar& t : resources.toolbars)
        if (t.id == nIDResource)
            toolbar = &t;
    const res::Image* bitmap = nullptr;
    for (const res::Image& b : resources.bitmaps)
        if (b.id == nIDResource)
            bitmap = &b;
    if (!toolbar || !bitmap)
        return FALSE;
    QImage images;
    if (!images.loadFromData(bitmap->data.data(), static_cast<int>(bitmap->data.size()), "BMP"))
        return FALSE;
    return native->Load(*toolbar, images) ? TRUE : FALSE;
}

void CToolBar::GetItemRect(int nIndex, CRect* lpRect) const {
    auto* native = dynamic_cast<ToolBarNative*>(Native());
    if (lpRect)
        *lpRect = native ? native->ItemRect(nIndex) : CRect();
}

int CToolBar::GetCount() const {
    auto* native = dynamic_cast<ToolBarNative*>(Native());
    return native ? native->Count() : 0;
}

UINT CToolBar::GetItemID(int nIndex) const {
    auto* native = dynamic_cast<ToolBarNative*>(Native());
    return native ? native->ItemId(nIndex) : 0;
}

BOOL CStatusBar::Create(CWnd* pParentWnd, UINT dwStyle, UINT nID) {
    m_dwStyle = dwStyle & CBRS_ALL;
    return CWnd::CreateEx(0, kStatusBarClass, {}, (dwStyle & ~CBRS_ALL) | WS_CHILD, CRect(),
                          pParentWnd, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    auto* native = dynamic_cast<StatusBarNative*>(Native());
    // A null pointer is accepted with a count of 0, which just removes the panes. A negative count
    // is refused here, as the cast to size_t would turn it into a huge one.
    if (!native || (!lpIDArray && nIDCount > 0) || nIDCount < 0)
        return FALSE;
    return native->SetIndicators({lpIDArray, static_cast<std::size_t>(nIDCount)}) ? TRUE : FALSE;
}

CString CStatusBar::GetPaneText(int nIndex) const {
    auto* native = dynamic_cast<StatusBarNative*>(Native());
    return native ? FromQString(native->PaneText(nIndex)) : CString();
}

// Finds the template and its optional list data, makes the window in the template's style, then
// has the native bar create the controls and set m_sizeDefault. A missing template fails before
// any window is made; missing list data does not fail.
BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
    CWinApp* app = AfxGetApp();
    if (!app || !app->HasResources())
        return FALSE;
    const res::DialogTemplate* dialog = nullptr;
    const res::DialogInitData* init = nullptr;
    for (const res::DialogTemplate& d : app->Resources().dialogs)
        if (d.id == nIDTemplate)
            dialog = &d;
    for (const res::DialogInitData& i : app->Resources().dialogInits)
        if (i.dialogId == nIDTemplate)
            init = &i;
    if (!dialog)
        return FALSE;
    m_dwStyle = nStyle & CBRS_ALL;
    // A template may describe a popup with a caption, but the bar lives inside its parent, so
    // those bits are dropped and WS_CHILD is set. WS_VISIBLE is added below whatever the template
    // says.
    const UINT style = (dialog->style & ~(WS_POPUP | WS_CAPTION)) | WS_CHILD | WS_CLIPSIBLINGS;
    if (!CWnd::CreateEx(dialog->exStyle, kDialogBarClass, dialog->caption, style | WS_VISIBLE,
                        CRect(), pParentWnd, nID))
        return FALSE;
    auto* native = dynamic_cast<DialogBarNative*>(Native());
    if (!native)
        return FALSE;
    // The window and whatever controls were made stay when a list item fails.
    return native->CreateControls(*dialog, init, m_sizeDefault) ? TRUE : FALSE;
}
