#include "platform/qt/controls/EditControl.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/Clipboard.h"
#include "platform/EnteringNote.h"
#include "platform/LayerStrings.h"
#include "platform/WinApp.h"
#include "platform/qt/controls/EditAccessible.h"
#include "platform/qt/controls/NoCharacterFont.h"
#include "platform/qt/input/Keys.h"
#include "platform/qt/window/QtText.h"
#include "platform/text/Cp932.h"
#include "platform/text/TextUnits.h"

namespace platform::qt {
namespace {

using cp932::FittingPrefix;
using cp932::IsVariantSelector;
using cp932::UpToZero;

constexpr std::size_t kNoLimit = 0xFFFFFFFF;

std::u16string_view View(const QString& s) {
    return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())};
}

QString ToQt(std::u16string_view s) {
    return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

// A position inside a character (before its variation selector) moves past the selector, so an
// edit never separates the two.
int CharacterBoundary(const QTextDocument& doc, int position) {
    while (position > 0 && IsVariantSelector(doc.characterAt(position).unicode()) &&
           doc.characterAt(position - 1) != QChar::ParagraphSeparator)
        ++position;
    return position;
}

// A text as the document holds it: a line break (LF, as decoded) is a block break.
QString AsHeld(QString text) {
    text.replace(u'\n', QChar::ParagraphSeparator);
    return text;
}

// Moves both ends of the selection to character boundaries; false when they were on them, as
// they nearly always are (setting a position lays its line out again).
bool SnapToCharacters(QTextCursor& c) {
    const QTextDocument& doc = *c.document();
    const int anchor = CharacterBoundary(doc, c.anchor());
    const int position = CharacterBoundary(doc, c.position());
    if (anchor == c.anchor() && position == c.position())
        return false;
    c.setPosition(anchor);
    c.setPosition(position, QTextCursor::KeepAnchor);
    return true;
}

// See HasRunTooLongToWrapAtWords.
QTextOption::WrapMode WrapModeFor(std::u16string_view text) {
    return cp932::HasRunTooLongToWrapAtWords(text) ? QTextOption::WrapAnywhere
                                                   : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

std::size_t BlockLength(const QTextBlock& block) {
    return cp932::EncodedLength(View(block.text()));
}

// Keys the widget handles itself: the caret, the selection and Delete. Everything that types or
// edits arrives as a message instead.
constexpr QKeySequence::StandardKey kMoves[] = {
    QKeySequence::MoveToNextChar,        QKeySequence::MoveToPreviousChar,
    QKeySequence::MoveToNextWord,        QKeySequence::MoveToPreviousWord,
    QKeySequence::MoveToNextLine,        QKeySequence::MoveToPreviousLine,
    QKeySequence::MoveToNextPage,        QKeySequence::MoveToPreviousPage,
    QKeySequence::MoveToStartOfLine,     QKeySequence::MoveToEndOfLine,
    QKeySequence::MoveToStartOfBlock,    QKeySequence::MoveToEndOfBlock,
    QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument,
    QKeySequence::SelectNextChar,        QKeySequence::SelectPreviousChar,
    QKeySequence::SelectNextWord,        QKeySequence::SelectPreviousWord,
    QKeySequence::SelectNextLine,        QKeySequence::SelectPreviousLine,
    QKeySequence::SelectNextPage,        QKeySequence::SelectPreviousPage,
    QKeySequence::SelectStartOfLine,     QKeySequence::SelectEndOfLine,
    QKeySequence::SelectStartOfBlock,    QKeySequence::SelectEndOfBlock,
    QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument,
};

// The platform's keys for the moves, sorted: QKeyEvent::matches would look the bindings up anew
// for each move at every keystroke.
std::vector<int> MoveKeys() {
    std::vector<int> keys;
    for (const QKeySequence::StandardKey move : kMoves)
        for (const QKeySequence& binding : QKeySequence::keyBindings(move))
            if (binding.count() == 1)
                keys.push_back(binding[0].toCombined());
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

bool IsNativeKey(const QKeyEvent& e, const std::vector<int>& moves) {
    if (e.key() == Qt::Key_Delete && (e.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        return true;
    // As QKeyEvent::matches compares: the keypad and group switch make no difference.
    const int ignored = (Qt::KeypadModifier | Qt::GroupSwitchModifier).toInt();
    const int key = (e.modifiers().toInt() | e.key()) & ~ignored;
    return std::binary_search(moves.begin(), moves.end(), key);
}

// WM_KEYDOWN sent by code carries no key event: the keys the widget handles, by virtual key.
struct VirtualKey {
    UINT vk;
    Qt::Key key;
};
constexpr VirtualKey kVirtualKeys[] = {
    {VK_PRIOR, Qt::Key_PageUp}, {VK_NEXT, Qt::Key_PageDown}, {VK_END, Qt::Key_End},
    {VK_HOME, Qt::Key_Home},    {VK_LEFT, Qt::Key_Left},     {VK_UP, Qt::Key_Up},
    {VK_RIGHT, Qt::Key_Right},  {VK_DOWN, Qt::Key_Down},     {VK_DELETE, Qt::Key_Delete},
};

void ApplyStyles(EditWidget& w, UINT style, UINT exStyle) {
    // A byte that is no character shows as the mark it prints as.
    w.setFont(WithNoCharacterMark(QFontDatabase::systemFont(QFontDatabase::GeneralFont)));
    // Without horizontal scrolling the Windows edit control wraps at its edge.
    const bool wraps = (style & (WS_HSCROLL | ES_AUTOHSCROLL)) == 0;
    w.setLineWrapMode(wraps ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    w.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    w.setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn
                                                        : Qt::ScrollBarAlwaysOff);
    w.setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn
                                                      : Qt::ScrollBarAlwaysOff);
    if (exStyle & WS_EX_CLIENTEDGE)
        w.setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    else if (style & WS_BORDER)
        w.setFrameStyle(QFrame::Box | QFrame::Plain);
    else
        w.setFrameStyle(QFrame::NoFrame);

    QPalette p = w.palette();
    if (style & ES_NOHIDESEL) {
        p.setColor(QPalette::Inactive, QPalette::Highlight,
                   p.color(QPalette::Active, QPalette::Highlight));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   p.color(QPalette::Active, QPalette::HighlightedText));
    } else {
        p.setColor(QPalette::Inactive, QPalette::Highlight,
                   p.color(QPalette::Inactive, QPalette::Base));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   p.color(QPalette::Inactive, QPalette::Text));
    }
    w.setPalette(p);
}

} // namespace

// ---- the widget ----

EditWidget::EditWidget(EditControl& control, QWidget* parent)
    : QPlainTextEdit(parent), m_control(control), m_moveKeys(MoveKeys()) {
    // Files dropped here go on to the frame; text is never dropped in.
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    UseEditAccessibility(*this);
}

std::unique_ptr<QMenu> EditWidget::CreateContextMenu() {
    const QTextCursor c = textCursor();
    const bool selected = c.hasSelection();
    const int length = document()->characterCount() - 1;
    const bool all = c.selectionStart() == 0 && c.selectionEnd() == length;

    struct Item {
        UINT text; // 0: a separator
        UINT message;
        LPARAM lParam;
        bool enabled;
    };
    const Item items[] = {
        {IDS_LAYER_EDIT_UNDO, WM_UNDO, 0, m_control.CanUndo()},
        {0, 0, 0, false},
        {IDS_LAYER_EDIT_CUT, WM_CUT, 0, selected},
        {IDS_LAYER_EDIT_COPY, WM_COPY, 0, selected},
        {IDS_LAYER_EDIT_PASTE, WM_PASTE, 0, IsClipboardFormatAvailable(CF_TEXT) != FALSE},
        {IDS_LAYER_EDIT_DELETE, WM_CLEAR, 0, selected},
        {0, 0, 0, false},
        {IDS_LAYER_EDIT_SELECT_ALL, EM_SETSEL, -1, !all},
    };
    auto menu = std::make_unique<QMenu>();
    for (const Item& item : items) {
        if (item.text == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(ToQString(AfxLoadString(item.text).View()));
        action->setEnabled(item.enabled);
        const UINT message = item.message;
        const LPARAM lParam = item.lParam;
        // Through the owner, so that its window procedure sees the request.
        connect(action, &QAction::triggered, this,
                [this, message, lParam] { m_control.Owner().SendMessage(message, 0, lParam); });
    }
    return menu;
}

void EditWidget::DeliverKey(QKeyEvent* e) {
    keyPressEvent(e);
}

bool EditWidget::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride) {
        // Keep the keys the widget uses and typing; leave editing shortcuts to the frame.
        auto* k = static_cast<QKeyEvent*>(e);
        const bool typing = !k->text().isEmpty() && k->text().at(0).isPrint() &&
                            (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
        k->setAccepted(IsNativeKey(*k, m_moveKeys) || typing);
        return true;
    }
    const bool handled = QPlainTextEdit::event(e);
    if (e->type() == QEvent::FontChange)
        m_control.ApplyTabStops();
    return handled;
}

void EditWidget::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Delete && IsNativeKey(*e, m_moveKeys)) {
        EditControl::ChangeScope scope(m_control);
        m_control.DeleteForward();
        return;
    }
    if (IsNativeKey(*e, m_moveKeys)) {
        EditControl::ChangeScope scope(m_control);
        QPlainTextEdit::keyPressEvent(e);
        return;
    }
    // Characters come as WM_CHAR and editing keys as commands: swallow what would edit.
    const bool edits = !e->text().isEmpty() || (e->modifiers() & Qt::ControlModifier) ||
                       e->key() == Qt::Key_Insert;
    e->setAccepted(edits);
}

void EditWidget::inputMethodEvent(QInputMethodEvent* e) {
    // Qt sees only the composition; committed text comes as messages.
    const bool composing = !e->preeditString().isEmpty();
    if (!e->commitString().isEmpty()) {
        QInputMethodEvent end;
        ShowComposition(end);
        RestoreComposeSelection();
        SendCharacters(e->commitString());
    } else if (composing && m_composeAnchor < 0 && textCursor().hasSelection()) {
        // Qt would delete the selection as a composition starts; it waits for the commit.
        QTextCursor c = textCursor();
        m_composeAnchor = c.anchor();
        m_composePosition = c.position();
        c.setPosition(c.selectionStart());
        setTextCursor(c);
    }
    QInputMethodEvent preedit(e->preeditString(), e->attributes());
    ShowComposition(preedit);
    if (!composing)
        RestoreComposeSelection();
    e->accept();
}

void EditWidget::ShowComposition(QInputMethodEvent& e) {
    m_control.m_composing = true;
    QPlainTextEdit::inputMethodEvent(&e);
    m_control.m_composing = false;
}

void EditWidget::RestoreComposeSelection() {
    if (m_composeAnchor < 0)
        return;
    const int length = document()->characterCount() - 1;
    QTextCursor c = textCursor();
    c.setPosition(std::min(m_composeAnchor, length));
    c.setPosition(std::min(m_composePosition, length), QTextCursor::KeepAnchor);
    setTextCursor(c);
    m_composeAnchor = m_composePosition = -1;
}

void EditWidget::SendCharacters(const QString& text) {
    // The owner may close the window on the way.
    const QPointer<EditWidget> alive(this);
    for (const cp932::EnteredChar c : cp932::CharCodesOf(View(text))) {
        if (!alive)
            return;
        m_control.Owner().SendMessage(WM_CHAR, c.code, 1 | (c.replaced ? kReplacedCharacter : 0));
    }
}

void EditWidget::RequestContextMenu() {
    // As Qt asks for it on the Menu key: at the caret, once the key's message is done.
    const QPoint at = viewport()->mapTo(this, cursorRect().center());
    QCoreApplication::postEvent(
        this, new QContextMenuEvent(QContextMenuEvent::Keyboard, at, mapToGlobal(at)));
}

void EditWidget::contextMenuEvent(QContextMenuEvent* e) {
    CreateContextMenu()->exec(e->globalPos());
}

void EditWidget::mousePressEvent(QMouseEvent* e) {
    // The middle button would paste the X11 selection behind the messages' back.
    if (e->button() == Qt::MiddleButton) {
        e->accept();
        return;
    }
    // A press inside the selection would start a drag that can move the text away: the press
    // starts a new selection instead, as in the Windows edit control.
    if (e->button() == Qt::LeftButton && !(e->modifiers() & Qt::ShiftModifier) &&
        textCursor().hasSelection()) {
        QTextCursor c = textCursor();
        c.clearSelection();
        setTextCursor(c);
    }
    QPlainTextEdit::mousePressEvent(e);
}

void EditWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::MiddleButton) {
        e->accept();
        return;
    }
    QPlainTextEdit::mouseReleaseEvent(e);
}

// ---- the control ----

EditControl::ChangeScope::~ChangeScope() {
    if (--m_control.m_depth == 0 && std::exchange(m_control.m_changed, false)) {
        m_control.Owner().SendMessage(WM_COMMAND, MakeWParam(m_control.Id(), EN_CHANGE),
                                      reinterpret_cast<LPARAM>(&m_control));
    }
}

EditControl::EditControl(CWnd& owner, const CREATESTRUCT& cs, QWidget* parent)
    : NativeWindow(owner), m_widget(new EditWidget(*this, parent)) {
    // The control keeps its own one change to undo.
    m_widget->document()->setUndoRedoEnabled(false);
    ApplyStyles(*m_widget, cs.style, cs.dwExStyle);
    ApplyTabStops();
    QObject::connect(m_widget->document(), &QTextDocument::contentsChange, m_widget,
                     [this](int position, int removed, int added) {
                         OnContentsChange(position, removed, added);
                     });
}

EditControl::~EditControl() {
    delete m_widget.data();
}

void EditControl::OnContentsChange(int position, int charsRemoved, int charsAdded) {
    // A composition's display reports a change too, but changes no text.
    if (m_depth > 0 && !m_composing && (charsRemoved != 0 || charsAdded != 0))
        m_changed = true;
    if (!m_loading)
        MeasureChange(position, charsAdded);
    // Nothing should change the text outside an edit; should anything do so, the owner still
    // hears of it, so that no change escapes the document's modified flag.
    if (m_depth == 0 && !m_composing && (charsRemoved != 0 || charsAdded != 0)) {
        // Nor can such a change be undone.
        m_undo.reset();
        ChangeScope scope(*this);
        m_changed = true;
    }
}

void EditControl::MeasureChange(int position, int charsAdded) {
    // The blocks the change touched, by number after it; before it, the same first block and
    // as many fewer (or more) as blocks were added (or removed). The others keep their bytes.
    const QTextDocument& doc = *m_widget->document();
    QTextBlock first = doc.findBlock(position);
    QTextBlock last = doc.findBlock(position + charsAdded);
    if (!first.isValid())
        first = doc.lastBlock();
    if (!last.isValid())
        last = doc.lastBlock();
    const auto from = static_cast<std::ptrdiff_t>(first.blockNumber());
    const auto to = static_cast<std::ptrdiff_t>(last.blockNumber());
    const auto added = static_cast<std::ptrdiff_t>(doc.blockCount()) -
                       static_cast<std::ptrdiff_t>(m_blockBytes.size());
    const std::ptrdiff_t oldTo = to - added;
    if (from > to || oldTo < from - 1 ||
        oldTo >= static_cast<std::ptrdiff_t>(m_blockBytes.size())) {
        MeasureAllBlocks();
        return;
    }
    // The total follows every block that goes or changes, so it is always their sum.
    const auto at = static_cast<std::size_t>(from);
    if (added > 0)
        m_blockBytes.Insert(at, static_cast<std::size_t>(added));
    else if (added < 0)
        m_totalBytes -= m_blockBytes.Erase(at, static_cast<std::size_t>(-added));
    QTextBlock b = first;
    m_blockBytes.ForRange(at, static_cast<std::size_t>(to), [&](std::string& bytes) {
        if (b.isValid())
            EncodeBlock(b, bytes);
        b = b.next();
    });
}

void EditControl::EncodeBlock(const QTextBlock& block, std::string& bytes) {
    m_totalBytes -= bytes.size();
    bytes.clear();
    cp932::AppendEncoded(View(block.text()), bytes);
    m_totalBytes += bytes.size();
}

void EditControl::MeasureAllBlocks() {
    const QTextDocument& doc = *m_widget->document();
    const auto blocks = static_cast<std::size_t>(doc.blockCount());
    m_blockBytes.Assign(blocks);
    m_totalBytes = 0;
    QTextBlock b = doc.begin();
    m_blockBytes.ForRange(0, blocks - 1, [&](std::string& bytes) {
        if (b.isValid())
            EncodeBlock(b, bytes);
        b = b.next();
    });
}

bool EditControl::MirrorsTheText() const {
    return m_blockBytes.size() == static_cast<std::size_t>(m_widget->document()->blockCount());
}

std::size_t EditControl::ByteLength() const {
    const QTextDocument& doc = *m_widget->document();
    const auto blocks = static_cast<std::size_t>(doc.blockCount());
    std::size_t n = m_totalBytes;
    if (!MirrorsTheText()) [[unlikely]] {
        // Never expected: a change the document did not report. Measure, do not guess.
        n = 0;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            n += BlockLength(b);
    }
    // Every block but the last ends in CR LF.
    return n + 2 * (blocks - 1);
}

std::string EditControl::Bytes() const {
    if (!MirrorsTheText()) [[unlikely]] {
        // Never expected, as above: the text itself, block breaks as U+2029, which encodes as
        // CR LF.
        return cp932::Encode(View(m_widget->document()->toRawText()));
    }
    // Copied into room made once: appending piece by piece takes twice as long.
    std::string bytes(ByteLength(), '\0');
    char* at = bytes.data();
    bool first = true;
    m_blockBytes.ForEach([&](const std::string& block) {
        if (!first) {
            std::memcpy(at, "\r\n", 2);
            at += 2;
        }
        first = false;
        std::memcpy(at, block.data(), block.size());
        at += block.size();
    });
    return bytes;
}

void EditControl::SetBytes(std::string_view bytes) {
    // A multiline edit control reports no change for WM_SETTEXT: a new or loaded text must not
    // mark the document modified.
    const bool changedBefore = m_changed;
    bytes = UpToZero(bytes);
    const std::u16string text = cp932::Decode(bytes);
    ++m_depth;
    // The blocks' bytes come from the bytes themselves, not from measuring the text.
    m_loading = true;
    if (const QTextOption::WrapMode mode = WrapModeFor(text); mode != m_widget->wordWrapMode()) {
        // Emptied first: the old text is not laid out again in the new mode.
        m_widget->clear();
        m_widget->setWordWrapMode(mode);
    }
    m_widget->setPlainText(ToQt(text));
    m_loading = false;
    --m_depth;
    MirrorBytes(bytes);
    m_changed = changedBefore;
    m_undo.reset();
}

void EditControl::MirrorBytes(std::string_view bytes) {
    // Decode is lossless and makes a line break of every CR LF and of nothing else (no trail
    // byte is a CR or LF, so a CR always begins a character): the text's blocks are the bytes
    // between them.
    m_blockBytes.Assign(0);
    for (std::size_t from = 0;;) {
        const std::size_t end = bytes.find("\r\n", from);
        m_blockBytes.PushBack(std::string(bytes.substr(from, end - from)));
        if (end == std::string_view::npos)
            break;
        from = end + 2;
    }
    m_totalBytes = bytes.size() - 2 * (m_blockBytes.size() - 1);
    // Never expected: a text that did not become those blocks. Measure it.
    if (!MirrorsTheText())
        MeasureAllBlocks();
}

void EditControl::Replace(QTextCursor& c, const QString& removed, const QString& text,
                          EditKind kind, bool selected) {
    const int position = c.selectionStart();
    if (text.isEmpty())
        c.removeSelectedText();
    else
        c.insertText(text);
    Record(position, removed, AsHeld(text), kind, selected);
}

void EditControl::Record(int position, const QString& removed, const QString& inserted,
                         EditKind kind, bool selected) {
    // A character typed or deleted at the end of a growing change, with nothing selected, joins
    // it; anything else starts a change of its own.
    if (m_undo && m_undo->growing && !selected && kind != EditKind::Other) {
        UndoRecord& u = *m_undo;
        const int end = u.position + static_cast<int>(u.inserted.size());
        if (kind == EditKind::Typing && position == end) {
            u.inserted += inserted;
            return;
        }
        if (kind == EditKind::DeletingForward && position == end) {
            u.removed += removed;
            return;
        }
        if (kind == EditKind::DeletingBack && position + removed.size() == end) {
            // What was typed goes first; what lay before the change goes into it.
            const qsizetype fromInserted = std::min(removed.size(), u.inserted.size());
            u.inserted.chop(fromInserted);
            const qsizetype before = removed.size() - fromInserted;
            u.removed.prepend(removed.left(before));
            u.position -= static_cast<int>(before);
            return;
        }
    }
    m_undo = UndoRecord{position, inserted, removed, kind != EditKind::Other};
}

bool EditControl::Undo() {
    if (!m_undo)
        return false;
    UndoRecord& u = *m_undo;
    QTextDocument& doc = *m_widget->document();
    QTextCursor c(&doc);
    const int end = u.position + static_cast<int>(u.inserted.size());
    if (end > doc.characterCount() - 1) {
        m_undo.reset();
        return false;
    }
    c.setPosition(u.position);
    c.setPosition(end, QTextCursor::KeepAnchor);
    // Should the text not be what the change left, undoing it would damage it.
    if (c.selectedText() != u.inserted) {
        m_undo.reset();
        return false;
    }
    if (u.removed.isEmpty())
        c.removeSelectedText();
    else
        c.insertText(u.removed);
    std::swap(u.inserted, u.removed);
    u.growing = false;
    m_widget->setTextCursor(c);
    m_widget->ensureCursorVisible();
    return true;
}

std::optional<std::size_t> EditControl::ReplaceSelection(std::u16string_view text, EditKind kind) {
    QTextCursor c = m_widget->textCursor();
    const bool snapped = SnapToCharacters(c);
    const bool hasSelection = c.hasSelection();
    const QString selected = hasSelection ? c.selectedText() : QString();
    const std::size_t rest = ByteLength() - cp932::EncodedLength(View(selected));
    const std::size_t room = m_limit > rest ? m_limit - rest : 0;
    const bool wasEmpty = text.empty();
    text = text.substr(0, FittingPrefix(text, room));
    // Nothing of it fits: the selection stays, as with a refused keystroke.
    if (text.empty() && (!wasEmpty || !hasSelection))
        return std::nullopt;
    if (text.empty()) {
        Replace(c, selected, QString(), kind, hasSelection);
        m_widget->setTextCursor(c);
    } else {
        if (snapped)
            m_widget->setTextCursor(c);
        const QString inserted = ToQt(text);
        const int position = c.selectionStart();
        // Through the widget's own cursor, which then stands after the text, as typing leaves it.
        m_widget->insertPlainText(inserted);
        Record(position, selected, AsHeld(inserted), kind, hasSelection);
    }
    m_widget->ensureCursorVisible();
    return text.size();
}

void EditControl::Char(UINT code, LPARAM flags) {
    if (code == VK_BACK) {
        Backspace();
        return;
    }
    std::string bytes;
    if (code == '\r')
        bytes = "\r\n";
    else if (code == '\t' || (code >= 0x20 && code != 0x7F && code <= 0xFF))
        bytes.push_back(static_cast<char>(code));
    else if (code > 0xFF && code <= 0xFFFF)
        bytes = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    // Other control codes type nothing.
    if (!bytes.empty() && ReplaceSelection(cp932::Decode(bytes), EditKind::Typing) &&
        (flags & kReplacedCharacter))
        NoteReplacedCharacters(1);
}

void EditControl::Backspace() {
    QTextCursor c = m_widget->textCursor();
    SnapToCharacters(c);
    const bool selected = c.hasSelection();
    if (!selected) {
        const QTextDocument& doc = *m_widget->document();
        int from = c.position() - 1;
        if (from < 0)
            return;
        // One character of the code page: with its variation selector, if it has one.
        if (from > 0 && IsVariantSelector(doc.characterAt(from).unicode()) &&
            doc.characterAt(from - 1) != QChar::ParagraphSeparator)
            --from;
        c.setPosition(from, QTextCursor::KeepAnchor);
    }
    Replace(c, c.selectedText(), {}, EditKind::DeletingBack, selected);
    m_widget->setTextCursor(c);
    m_widget->ensureCursorVisible();
}

void EditControl::DeleteForward() {
    QTextCursor c = m_widget->textCursor();
    SnapToCharacters(c);
    const bool selected = c.hasSelection();
    if (!selected) {
        // One character with what is joined to it, as the Delete key takes it.
        c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        SnapToCharacters(c);
        if (!c.hasSelection())
            return;
    }
    Replace(c, c.selectedText(), {}, EditKind::DeletingForward, selected);
    m_widget->setTextCursor(c);
    m_widget->ensureCursorVisible();
}

void EditControl::Copy() const {
    const QTextCursor c = m_widget->textCursor();
    if (!c.hasSelection())
        return;
    QString text = c.selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    SetClipboardText(View(text));
}

void EditControl::Paste() {
    const std::optional<std::u16string> text = GetClipboardText();
    if (!text)
        return;
    // The entering rules: what the code page cannot hold becomes "?", every line break CR LF.
    std::u16string entered = cp932::Decode(UpToZero(cp932::Encode(*text)));
    if (WrapModeFor(entered) == QTextOption::WrapAnywhere)
        m_widget->setWordWrapMode(QTextOption::WrapAnywhere);
    if (const auto units = ReplaceSelection(entered, EditKind::Other)) {
        // Of the "?" that entered, those that stand for a character.
        const std::size_t bytes =
            cp932::EncodedLength(std::u16string_view(entered).substr(0, *units));
        NoteReplacedCharacters(cp932::CountReplaced(*text, bytes));
    }
}

void EditControl::Clear() {
    QTextCursor c = m_widget->textCursor();
    SnapToCharacters(c);
    if (!c.hasSelection())
        return;
    Replace(c, c.selectedText(), {}, EditKind::Other, true);
    m_widget->setTextCursor(c);
}

void EditControl::ApplyTabStops() {
    if (!m_widget) // a font change while the widget is being made
        return;
    // Dialog units: four to an average character width.
    const qreal unit = QFontMetricsF(m_widget->font()).averageCharWidth() / 4;
    if (m_tabStops.size() == 1) {
        m_widget->setTabStopDistance(m_tabStops.front() * unit);
        return;
    }
    QTextOption option = m_widget->document()->defaultTextOption();
    QList<QTextOption::Tab> tabs;
    for (int stop : m_tabStops)
        tabs.append(QTextOption::Tab(stop * unit, QTextOption::LeftTab));
    option.setTabs(tabs);
    m_widget->document()->setDefaultTextOption(option);
}

LRESULT EditControl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    ChangeScope scope(*this);
    return Dispatch(message, wParam, lParam);
}

LRESULT EditControl::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    EditWidget& w = *m_widget;
    QTextDocument& doc = *w.document();
    switch (message) {
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(ByteLength());
    case WM_CHAR:
        Char(static_cast<UINT>(wParam), lParam);
        return 0;
    case WM_KEYDOWN: {
        if (QKeyEvent* e = CurrentKeyEvent()) {
            if (e->key() == Qt::Key_F10 &&
                (e->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
                w.RequestContextMenu();
                return 0;
            }
            w.DeliverKey(e);
            return 0;
        }
        const auto* vk = std::find_if(std::begin(kVirtualKeys), std::end(kVirtualKeys),
                                      [&](const VirtualKey& k) { return k.vk == wParam; });
        if (vk != std::end(kVirtualKeys)) {
            QKeyEvent e(QEvent::KeyPress, vk->key, QGuiApplication::keyboardModifiers());
            w.DeliverKey(&e);
        }
        return 0;
    }
    case WM_KEYUP:
        return 0;
    case WM_CUT:
        Copy();
        Clear();
        return 0;
    case WM_COPY:
        Copy();
        return 0;
    case WM_PASTE:
        Paste();
        return 0;
    case WM_CLEAR:
        Clear();
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        return Undo() ? TRUE : FALSE;
    case EM_CANUNDO:
        return CanUndo() ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        m_undo.reset();
        return 0;
    case EM_REPLACESEL: {
        const std::string_view bytes =
            lParam ? *reinterpret_cast<const std::string_view*>(lParam) : std::string_view{};
        ReplaceSelection(cp932::Decode(UpToZero(bytes)), EditKind::Other);
        if (!wParam)
            m_undo.reset();
        return 0;
    }
    case EM_GETSEL: {
        const QTextCursor c = w.textCursor();
        const auto start = static_cast<UINT>(c.selectionStart());
        const auto end = static_cast<UINT>(c.selectionEnd());
        if (wParam)
            *reinterpret_cast<UINT*>(wParam) = start;
        if (lParam)
            *reinterpret_cast<UINT*>(lParam) = end;
        if (start > 0xFFFF || end > 0xFFFF)
            return -1;
        return static_cast<LRESULT>(start | end << 16);
    }
    case EM_SETSEL: {
        QTextCursor c = w.textCursor();
        const int length = doc.characterCount() - 1;
        const auto start = static_cast<LPARAM>(wParam);
        if (start == -1) {
            c.clearSelection();
        } else {
            const auto clamp = [&](LPARAM p) {
                return static_cast<int>(p < 0 || p > length ? length : p);
            };
            c.setPosition(clamp(start));
            c.setPosition(clamp(lParam), QTextCursor::KeepAnchor);
        }
        w.setTextCursor(c);
        return 0;
    }
    case EM_SCROLLCARET:
        w.ensureCursorVisible();
        return TRUE;
    case EM_LIMITTEXT:
        m_limit = wParam == 0 ? kNoLimit : static_cast<std::size_t>(wParam);
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(m_limit);
    case EM_SETTABSTOPS: {
        if (wParam == 0) {
            m_tabStops = {32};
        } else if (lParam) {
            const auto* stops = reinterpret_cast<const int*>(lParam);
            m_tabStops.assign(stops, stops + wParam);
        }
        ApplyTabStops();
        return TRUE;
    }
    case EM_GETMODIFY:
        return doc.isModified() ? TRUE : FALSE;
    case EM_SETMODIFY:
        doc.setModified(wParam != 0);
        return 0;
    default:
        return NativeWindow::DefWindowProc(message, wParam, lParam);
    }
}

std::unique_ptr<NativeWindow> CreateEditControl(CWnd& owner, const CREATESTRUCT& cs,
                                                QWidget* parent) {
    return std::make_unique<EditControl>(owner, cs, parent);
}

} // namespace platform::qt
