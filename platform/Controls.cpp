// The static, combo box and push-button controls on QLabel, QComboBox and QPushButton.

#include "platform/Controls.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QValidator>

#include "platform/WinApp.h"
#include "platform/detail/Controls.h"
#include "platform/detail/Layer.h"

namespace platform::detail {

namespace {

constexpr UINT SS_TYPEMASK = 0x001F;
constexpr UINT SS_CENTER = 0x0001;
constexpr UINT SS_RIGHT = 0x0002;
constexpr UINT CBS_AUTOHSCROLL = 0x0040;
constexpr UINT CBS_TYPEMASK = 0x0003;

QString WithoutMnemonics(QString text) {
    // "&&" stands for one "&"; a single "&" marks the next character.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

} // namespace

// ---- Static

class StaticWidget : public QLabel {
public:
    StaticWidget(StaticNative& native, QWidget* parent) : QLabel(parent), m_native(native) {}
    using QFrame::drawFrame;

protected:
    void paintEvent(QPaintEvent*) override { m_native.Paint(*this); }

private:
    StaticNative& m_native;
};

StaticNative::StaticNative(CWnd& owner, const CREATESTRUCT& cs, QWidget* parent)
    : NativeWindow(owner), m_label(new StaticWidget(*this, parent)), m_style(cs.style) {
    if (cs.style & SS_SUNKEN) {
        m_label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        m_label->setLineWidth(1);
    } else if (cs.dwExStyle & WS_EX_CLIENTEDGE) {
        m_label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        m_label->setLineWidth(2);
    }
    m_label->setTextFormat(Qt::PlainText);
}

StaticNative::~StaticNative() {
    delete m_label.data();
}

QWidget* StaticNative::Widget() const {
    return m_label;
}

void StaticNative::SetText(std::string_view bytes) {
    m_bytes = CString(bytes);
    const QString text = ToQString(bytes);
    m_label->setText(text);
    m_label->setAccessibleName((m_style & SS_NOPREFIX) ? text : WithoutMnemonics(text));
    // Also an unchanged text is drawn again, in the colours its parent gives now.
    m_label->update();
}

void StaticNative::SetIcon(const QPixmap& pixmap) {
    m_icon = pixmap;
    m_label->update();
}

void StaticNative::Paint(StaticWidget& widget) {
    CDC dc;
    CtlColorParams params{&dc, &Owner(), CTLCOLOR_STATIC};
    HBRUSH brush = nullptr;
    if (CWnd* parent = Parent())
        brush = reinterpret_cast<HBRUSH>(
            parent->SendMessage(WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&params)));
    if (!brush) {
        dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
        dc.SetBkColor(GetSysColor(COLOR_BTNFACE));
        brush = GetSysColorBrush(COLOR_BTNFACE);
    }

    QPainter painter(&widget);
    const QRect area = widget.contentsRect();
    painter.fillRect(area, ToQColor(brush->colour));
    if ((m_style & SS_TYPEMASK) == SS_ICON) {
        if (!m_icon.isNull())
            painter.drawPixmap(area.topLeft(), m_icon);
    } else {
        int flags = (m_style & SS_CENTERIMAGE) ? Qt::AlignVCenter | Qt::TextSingleLine
                                               : Qt::AlignTop | Qt::TextWordWrap;
        switch (m_style & SS_TYPEMASK) {
        case SS_CENTER:
            flags |= Qt::AlignHCenter;
            break;
        case SS_RIGHT:
            flags |= Qt::AlignRight;
            break;
        default:
            flags |= Qt::AlignLeft;
            break;
        }
        flags |= (m_style & SS_NOPREFIX) ? 0 : Qt::TextShowMnemonic;
        const QString text = widget.text();
        painter.setFont(widget.font());
        painter.fillRect(painter.boundingRect(area, flags, text), ToQColor(dc.GetBkColor()));
        painter.setPen(ToQColor(dc.GetTextColor()));
        painter.drawText(area, flags, text);
    }
    widget.drawFrame(&painter);
    m_last = {true, dc.GetTextColor(), dc.GetBkColor(), brush->colour};
}

std::unique_ptr<NativeWindow> CreateStaticControl(CWnd& owner, const CREATESTRUCT& cs,
                                                  QWidget* parent) {
    return std::make_unique<StaticNative>(owner, cs, parent);
}

// ---- Combo box

namespace {

// Without CBS_AUTOHSCROLL the field does not scroll: an edit that would not fit is refused.
class FitsFieldValidator : public QValidator {
public:
    FitsFieldValidator(QLineEdit& edit) : QValidator(&edit), m_edit(edit) {}
    State validate(QString& input, int&) const override {
        const QRect field = m_edit.contentsRect().marginsRemoved(m_edit.textMargins());
        const int room = field.width() - 2 * 2 - 1; // the line edit's own margins and caret
        return QFontMetrics(m_edit.font()).horizontalAdvance(input) <= room ? Acceptable : Invalid;
    }

private:
    QLineEdit& m_edit;
};

// Middle-click paste would change the text behind the window's back.
class NoMiddleClickPaste : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease)
            return static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton;
        return false;
    }
};

class ComboWidget : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void wheelEvent(QWheelEvent* e) override {
        // Only a combo box with the focus turns its selection with the wheel.
        if (hasFocus())
            QComboBox::wheelEvent(e);
        else
            e->ignore();
    }
};

bool IsEditingShortcut(const QKeyEvent& e) {
    for (auto key : {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut, QKeySequence::Copy,
                     QKeySequence::Paste, QKeySequence::SelectAll})
        if (e.matches(key))
            return true;
    return false;
}

} // namespace

ComboNative::ComboNative(CWnd& owner, const CREATESTRUCT& cs, QWidget* parent)
    : NativeWindow(owner), m_combo(new ComboWidget(parent)) {
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setMaxVisibleItems(std::max(1, cs.cy / 16));
    if ((cs.style & CBS_TYPEMASK) != CBS_DROPDOWNLIST) {
        m_combo->setEditable(true);
        m_combo->setCompleter(nullptr);
        QLineEdit* edit = m_combo->lineEdit();
        // Typing selects nothing: only a pick from the list is a selection change.
        QObject::disconnect(edit, SIGNAL(editingFinished()), m_combo, nullptr);
        QObject::disconnect(edit, SIGNAL(returnPressed()), m_combo, nullptr);
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        edit->setAcceptDrops(false);
        edit->setDragEnabled(false);
        edit->installEventFilter(new NoMiddleClickPaste(edit));
        if (!(cs.style & CBS_AUTOHSCROLL))
            edit->setValidator(new FitsFieldValidator(*edit));
    }
    QObject::connect(m_combo, &QComboBox::activated, m_combo, [this](int) { OnActivated(); });
}

ComboNative::~ComboNative() {
    delete m_combo.data();
}

void ComboNative::ApplyCreateGeometry(const CREATESTRUCT& cs) {
    const int height = std::min(std::max(cs.cy, 0), m_combo->sizeHint().height());
    m_combo->setGeometry(cs.x, cs.y, std::max(cs.cx, 0), height);
}

void ComboNative::OnActivated() {
    // The box already shows the new item; the parent hears of it as CBN_SELCHANGE.
    if (CWnd* parent = Parent())
        parent->SendMessage(WM_COMMAND, MakeWParam(Id(), CBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(Owner().GetSafeHwnd()));
}

void ComboNative::SetText(std::string_view bytes) {
    if (!m_combo->isEditable())
        return;
    const QSignalBlocker block(m_combo);
    m_combo->setCurrentIndex(-1);
    m_combo->lineEdit()->setText(ToQString(bytes));
}

CString ComboNative::Text() const {
    if (m_combo->isEditable())
        return FromQString(m_combo->lineEdit()->text());
    const int i = m_combo->currentIndex();
    return i < 0 ? CString() : CString(m_combo->itemData(i).toByteArray().toStdString());
}

LRESULT ComboNative::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT err = static_cast<int>(CB_ERR);
    switch (message) {
    case CB_ADDSTRING: {
        if (!lParam)
            return err;
        const auto text = *reinterpret_cast<const std::string_view*>(lParam);
        const QSignalBlocker block(m_combo);
        const int index = m_combo->count();
        const QString shown = ToQString(text);
        m_combo->addItem(shown, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
        if (index == 0 && m_combo->currentIndex() != -1) {
            // Adding to an empty list selects nothing, as the platform's combo box does.
            m_combo->setCurrentIndex(-1);
            if (m_combo->isEditable())
                m_combo->lineEdit()->clear();
        }
        return index;
    }
    case CB_GETCOUNT:
        return m_combo->count();
    case CB_GETCURSEL:
        return m_combo->currentIndex() < 0 ? err : m_combo->currentIndex();
    case CB_SETCURSEL: {
        const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
        const QSignalBlocker block(m_combo);
        if (index < 0 || index >= m_combo->count()) {
            m_combo->setCurrentIndex(-1);
            if (m_combo->isEditable())
                m_combo->lineEdit()->clear();
            return err;
        }
        m_combo->setCurrentIndex(index);
        return index;
    }
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN: {
        const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
        if (index < 0 || index >= m_combo->count())
            return err;
        const QByteArray bytes = m_combo->itemData(index).toByteArray();
        if (message == CB_GETLBTEXT && lParam)
            *reinterpret_cast<CString*>(lParam) = CString(bytes.toStdString());
        return bytes.size();
    }
    case WM_SETTEXT:
        if (!m_combo->isEditable())
            return err;
        return NativeWindow::DefWindowProc(message, wParam, lParam);
    case WM_KEYDOWN:
        // The frame's accelerators come first; Qt's own editing keys of the field stay off.
        if (CurrentKeyEvent() && IsEditingShortcut(*CurrentKeyEvent()))
            return 0;
        return NativeWindow::DefWindowProc(message, wParam, lParam);
    default:
        return NativeWindow::DefWindowProc(message, wParam, lParam);
    }
}

std::unique_ptr<NativeWindow> CreateComboBoxControl(CWnd& owner, const CREATESTRUCT& cs,
                                                    QWidget* parent) {
    return std::make_unique<ComboNative>(owner, cs, parent);
}

// ---- Push button

ButtonNative::ButtonNative(CWnd& owner, const CREATESTRUCT& cs, QWidget* parent)
    : NativeWindow(owner), m_button(new QPushButton(parent)) {
    m_button->setDefault((cs.style & 0x000F) == BS_DEFPUSHBUTTON);
    m_button->setAutoDefault(false);
    QObject::connect(m_button, &QPushButton::clicked, m_button, [this] {
        if (CWnd* parent = Parent())
            parent->SendMessage(WM_COMMAND, MakeWParam(Id(), BN_CLICKED),
                                reinterpret_cast<LPARAM>(Owner().GetSafeHwnd()));
    });
}

ButtonNative::~ButtonNative() {
    delete m_button.data();
}

void ButtonNative::SetText(std::string_view bytes) {
    m_bytes = CString(bytes);
    m_button->setText(ToQString(bytes));
}

std::unique_ptr<NativeWindow> CreateButtonControl(CWnd& owner, const CREATESTRUCT& cs,
                                                  QWidget* parent) {
    return std::make_unique<ButtonNative>(owner, cs, parent);
}

} // namespace platform::detail

// ---- The application's control classes

BOOL CStatic::Create(std::string_view text, UINT dwStyle, const CRect& rect, CWnd* pParentWnd,
                     UINT nID) {
    return CreateEx(0, "STATIC", text, dwStyle, rect, pParentWnd, nID);
}

BOOL CButton::Create(std::string_view text, UINT dwStyle, const CRect& rect, CWnd* pParentWnd,
                     UINT nID) {
    return CreateEx(0, "BUTTON", text, dwStyle, rect, pParentWnd, nID);
}

BOOL CComboBox::Create(UINT dwStyle, const CRect& rect, CWnd* pParentWnd, UINT nID) {
    return CreateEx(0, "COMBOBOX", {}, dwStyle, rect, pParentWnd, nID);
}

int CComboBox::GetCurSel() const {
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETCURSEL));
}

int CComboBox::GetCount() const {
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETCOUNT));
}

CString CComboBox::GetLBText(int nIndex) const {
    CString text;
    const_cast<CComboBox*>(this)->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(nIndex),
                                              reinterpret_cast<LPARAM>(&text));
    return text;
}
