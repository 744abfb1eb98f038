#include "platform/qt/controls/ComboBoxNative.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QValidator>

#include "platform/qt/window/QtText.h"

namespace platform::qt {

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

ComboBoxNative::ComboBoxNative(native::WindowOwner& host, const native::CreateParams& params,
                               QWidget* parent)
    : NativeWindow(host, params), m_combo(new ComboWidget(parent)) {
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setMaxVisibleItems(std::max(1, params.rect.Height() / 16));
    if ((params.style & CBS_TYPEMASK) != CBS_DROPDOWNLIST) {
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
        if (!(params.style & CBS_AUTOHSCROLL))
            edit->setValidator(new FitsFieldValidator(*edit));
    }
    QObject::connect(m_combo, &QComboBox::activated, m_combo, [this](int) { OnActivated(); });
}

ComboBoxNative::~ComboBoxNative() {
    delete m_combo.data();
}

void ComboBoxNative::ApplyCreateGeometry(const native::Rect& rect) {
    const int height = std::min(std::max(rect.Height(), 0), m_combo->sizeHint().height());
    m_combo->setGeometry(rect.left, rect.top, std::max(rect.Width(), 0), height);
}

void ComboBoxNative::OnActivated() {
    // The box already shows the new item; the parent hears of it as CBN_SELCHANGE.
    Host().Notify(CBN_SELCHANGE);
}

void ComboBoxNative::SetText(std::string_view bytes) {
    if (!m_combo->isEditable())
        return;
    const QSignalBlocker block(m_combo);
    m_combo->setCurrentIndex(-1);
    m_combo->lineEdit()->setText(ToQString(bytes));
    // The caret, and with it the view, at the start, as the Windows edit field leaves them: a
    // text longer than the field shows its beginning.
    m_combo->lineEdit()->setCursorPosition(0);
}

CString ComboBoxNative::Text() const {
    if (m_combo->isEditable())
        return FromQString(m_combo->lineEdit()->text());
    const int i = m_combo->currentIndex();
    return i < 0 ? CString() : CString(m_combo->itemData(i).toByteArray().toStdString());
}

std::optional<LRESULT> ComboBoxNative::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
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
            // Adding to an empty list selects nothing, as the Windows combo box does.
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

std::unique_ptr<NativeWindow> CreateComboBoxControl(native::WindowOwner& host,
                                                    const native::CreateParams& params,
                                                    QWidget* parent, NativeWindow*) {
    return std::make_unique<ComboBoxNative>(host, params, parent);
}

} // namespace platform::qt
