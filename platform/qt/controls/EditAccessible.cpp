// The edit control's accessible interface: Qt's texts, caret and selection as before, and every
// edit routed through the control's window as messages.

#include "platform/qt/controls/EditAccessible.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

#include "platform/Clipboard.h"
#include "platform/qt/controls/EditControl.h"
#include "platform/qt/input/Keys.h"
#include "platform/qt/window/QtText.h"

namespace platform::qt {

namespace {

using EditPointer = QPointer<EditWidget>;

// QTextDocument counts the closing paragraph separator that even an empty text has; less that one,
// this is also the last position a caret can take. "ab", a line break and "c" count 5, so 4.
int CharacterCount(const EditWidget& w) {
    return w.document()->characterCount() - 1;
}

// Moving without KeepAnchor also drops any selection, so an insertion that follows goes in at the
// offset and replaces nothing.
void PlaceCaret(EditWidget& w, int offset) {
    QTextCursor c = w.textCursor();
    c.setPosition(std::clamp(offset, 0, CharacterCount(w)));
    w.setTextCursor(c);
}

bool IsClipboardText(const QString& text) {
    const std::optional<std::u16string> clip = GetClipboardText();
    return clip && !clip->empty() && *clip == ToUtf16(text);
}

// At the caret. The messages may destroy the window, and this interface with it.
void Insert(const EditPointer& w, const QString& text) {
    // The pointer is null here when the deletion half of a replacement destroyed the window. An
    // empty text sends nothing, which makes replacing with it a plain deletion.
    if (!w || text.isEmpty())
        return;
    // A client's paste comes as an insertion of the clipboard's text.
    if (IsClipboardText(text))
        w->Control().Host().Send(WM_PASTE);
    else
        w->SendCharacters(text);
}

// The range selected, then the Delete key, which is never refused.
void Delete(const EditPointer& w, int start, int end) {
    if (!w)
        return;
    const int count = CharacterCount(*w);
    // With 5 characters, a request for 3 to 99 becomes 3 to 5, and one for 7 to 9 becomes 5 to 5,
    // which sends no key.
    start = std::clamp(start, 0, count);
    end = std::clamp(end, 0, count);
    if (start == end)
        return;
    // With a selection, EditControl::DeleteForward removes the whole of it instead of one
    // character. The ends may come in either order.
    QTextCursor c = w->textCursor();
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    w->setTextCursor(c);

    EditControl& control = w->Control();
    // EditControl::Dispatch hands this event to the widget. Without it the message would be built
    // from the modifiers held at that moment, and with Shift down the Delete would not count as
    // one of the widget's own keys.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // The request may arrive while another key's message is still being handled, so that key's
    // event is put back afterwards. The event above lives on this stack and must not stay
    // registered.
    QKeyEvent* savedEvent = control.CurrentKeyEvent();
    QObject* savedReceiver = control.CurrentKeyReceiver();
    control.SetCurrentKeyEvent(&key, w.data());
    control.Host().Send(WM_KEYDOWN, VK_DELETE, KeyMessageFlags(key, false, false));
    // The control deletes its widget in its destructor, so once the widget is gone the control
    // reference may dangle too.
    if (w)
        control.SetCurrentKeyEvent(savedEvent, savedReceiver);
}

// The release that follows a key's characters: the labels and the message catch up.
void PostKeyUp(const EditPointer& w) {
    if (w)
        w->Control().Host().Post(WM_KEYUP, 0, 0);
}

// Backslash before the characters that delimit attribute values.
QString Escaped(QString value) {
    // The backslash has to come first: "a:b" becomes "a\:b", while a later pass for backslashes
    // would double the one just added.
    for (const QChar c : {u'\\', u':', u',', u'=', u';', u'"'})
        value.replace(c, QString(u'\\') + c);
    return value;
}

// Keeps no state of its own: each reading call asks the live widget, and caret and selection are
// set on it directly. Only changes of the text go through Insert and Delete above.
class EditAccessible final : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
public:
    explicit EditAccessible(EditWidget& widget)
        : QAccessibleWidget(&widget, QAccessible::EditableText) {}

    // The casts matter because the result is a void pointer: each base sits at its own address
    // within the object, and the caller takes the pointer for exactly the interface it asked for.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? Edit().toPlainText() : QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value)
            replaceText(0, characterCount(), text);
        else
            QAccessibleWidget::setText(t, text);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectableText = true;
        s.multiLine = true;
        // Only the read-only flag decides here. CanEdit also requires an enabled widget, and the
        // base state already reports a disabled one.
        if (Edit().isReadOnly())
            s.readOnly = true;
        else
            s.editable = true;
        return s;
    }

    // ---- reading: offsets are positions of the widget's text, as Qt's own interface has them

    void selection(int index, int* start, int* end) const override {
        const QTextCursor c = Edit().textCursor();
        const bool any = index == 0 && c.hasSelection();
        *start = any ? c.selectionStart() : 0;
        *end = any ? c.selectionEnd() : 0;
    }
    int selectionCount() const override { return Edit().textCursor().hasSelection() ? 1 : 0; }
    // The widget has a single selection, so adding one replaces the one before.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index != 0)
            return;
        QTextCursor c = Edit().textCursor();
        c.clearSelection();
        Edit().setTextCursor(c);
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0)
            Edit().setTextCursor(Range(start, end));
    }
    int cursorPosition() const override { return Edit().textCursor().position(); }
    void setCursorPosition(int position) override { PlaceCaret(Edit(), position); }
    int characterCount() const override { return CharacterCount(Edit()); }

    QString text(int start, int end) const override {
        // The cursor gives line breaks as U+2029. Each is exchanged for one character, so offsets
        // into the result still match the document's.
        return Range(start, end).selectedText().replace(QChar::ParagraphSeparator, u'\n');
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        return Around(Clamp(offset), type, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        int first = 0;
        int last = 0;
        // Finds the unit around the offset, then the unit holding the character just before it. By
        // characters in "abc", offset 2 gives 2 to 3, then position 1 gives "b".
        Around(Clamp(offset), type, &first, &last);
        if (first == 0) {
            *start = *end = 0;
            return {};
        }
        return Around(first - 1, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        int first = 0;
        int last = 0;
        Around(Clamp(offset), type, &first, &last);
        // The end of a unit is exclusive, so it is where the next one begins, unless the text ends
        // there.
        if (last >= characterCount()) {
            *start = *end = characterCount();
            return {};
        }
        return Around(last, type, start, end);
    }

    QRect characterRect(int offset) const override {
        const EditWidget& w = Edit();
        // The position after the last character is valid for a caret but has no character to
        // measure.
        if (offset < 0 || offset >= characterCount())
            return {};
        QTextCursor c = w.textCursor();
        c.setPosition(offset);
        // The caret's rectangle gives only place and height, in viewport coordinates; the width
        // comes from the font.
        const QRect caret = w.cursorRect(c);
        const int width = QFontMetrics(w.font()).horizontalAdvance(text(offset, offset + 1));
        return {w.viewport()->mapToGlobal(caret.topLeft()), QSize(width, caret.height())};
    }
    int offsetAtPoint(const QPoint& point) const override {
        const EditWidget& w = Edit();
        const QPoint at = w.viewport()->mapFromGlobal(point);
        // cursorForPosition answers with the nearest position for any point, so points outside the
        // visible text area are turned away first.
        return w.viewport()->rect().contains(at) ? w.cursorForPosition(at).position() : -1;
    }
    // Qt's plain text widget offers no way to scroll to a range without moving the caret.
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        // One font for the whole text; -2 is the caret and -1 the end, by IAccessible2.
        const int count = characterCount();
        if (offset < -2 || offset > count) {
            *start = *end = -1;
            return {};
        }
        *start = 0;
        *end = count;
        const QFont font = Edit().font();
        return QStringLiteral("font-family:\"%1\";font-size:%2pt;font-weight:%3;font-style:%4;")
            .arg(Escaped(font.family()))
            .arg(font.pointSize())
            .arg(font.weight() > QFont::Normal ? QStringLiteral("bold") : QStringLiteral("normal"))
            .arg(font.style() == QFont::StyleItalic    ? QStringLiteral("italic")
                 : font.style() == QFont::StyleOblique ? QStringLiteral("oblique")
                                                       : QStringLiteral("normal"));
    }

    // ---- editing: through the window's messages

    void insertText(int offset, const QString& text) override {
        if (!CanEdit())
            return;
        // Guarded, because the messages may destroy the widget and this object with it. After the
        // first message only this local pointer is used, no member.
        const EditPointer w(&Edit());
        PlaceCaret(*w, offset);
        Insert(w, text);
        PostKeyUp(w);
    }
    void deleteText(int start, int end) override {
        if (!CanEdit())
            return;
        const EditPointer w(&Edit());
        Delete(w, start, end);
        PostKeyUp(w);
    }
    void replaceText(int start, int end, const QString& text) override {
        if (!CanEdit())
            return;
        const EditPointer w(&Edit());
        Delete(w, start, end);
        // The smaller end, as the range may be given backwards. This also drops the selection if
        // the window procedure kept the Delete key from removing it, so the insertion does not
        // replace it.
        if (w)
            PlaceCaret(*w, std::min(start, end));
        Insert(w, text);
        PostKeyUp(w);
    }

private:
    // The cast holds because the factory below makes this interface only for an EditWidget.
    EditWidget& Edit() const { return *static_cast<EditWidget*>(widget()); }
    bool CanEdit() const { return !Edit().isReadOnly() && Edit().isEnabled(); }
    int Clamp(int offset) const { return std::clamp(offset, 0, characterCount()); }
    // Works on a copy of the widget's cursor, so the visible caret and selection stay put until a
    // caller sets it. Clamped, since QTextCursor refuses positions outside the document.
    QTextCursor Range(int start, int end) const {
        QTextCursor c = Edit().textCursor();
        c.setPosition(Clamp(start));
        c.setPosition(Clamp(end), QTextCursor::KeepAnchor);
        return c;
    }
    // The offset must already lie within the text: callers clamp it or pass a boundary found
    // before.
    QString Around(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const {
        QTextCursor c = Edit().textCursor();
        c.setPosition(offset);
        const auto [first, last] = QAccessible::qAccessibleTextBoundaryHelper(c, type);
        *start = first;
        *end = last;
        return text(first, last);
    }
};

// Asked for each class from the object's own up to QObject's: the first answer counts.
QAccessibleInterface* EditAccessibleFactory(const QString&, QObject* object) {
    // The object's real type decides, not the class name passed in. While the base class is still
    // being constructed the cast fails, and null leaves the object to the next factory.
    if (auto* widget = dynamic_cast<EditWidget*>(object))
        return new EditAccessible(*widget);
    return nullptr;
}

} // namespace

void UseEditAccessibility(EditWidget& widget) {
    // Factories installed later are asked first, so this one comes before Qt's own.
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(&EditAccessibleFactory);
        return true;
    }();
    // An interface made while the widget was still only a QPlainTextEdit would be Qt's.
    QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(&widget);
    // Deleting it also takes it out of Qt's cache, so the next query runs the factories again and
    // gets an EditAccessible.
    if (existing && !dynamic_cast<EditAccessible*>(existing))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
}

} // namespace platform::qt
