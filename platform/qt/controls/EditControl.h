#pragma once
// The "EDIT" window class: a QPlainTextEdit that holds the text, driven by the edit control's
// messages in code page 932 terms. Only the layer (and its tests) include this header.
//
// Message parameters beside those of Windows:
//   EM_REPLACESEL               wParam: can undo; lParam: const std::string_view* (bytes)
//   EM_GETSEL                   wParam, lParam: UINT* or null; result -1 when either offset
//                               exceeds 65535, else start | end << 16
//   EM_SETSEL                   wParam start, lParam end; -1 as start: no selection, -1 as end:
//                               the end of the text
//   EM_SETTABSTOPS              wParam count, lParam const int* (dialog units; 4 = one average
//                               character width); count 0: every 32
//   WM_CHAR                     lParam bit 25 (kReplacedCharacter, reserved on Windows): the
//                               character is a "?" that stands for one the code page lacks
// As Windows' edit control, it keeps one change to undo (EM_UNDO, WM_UNDO); undoing it is a
// change in turn, so that a second undo brings it back. Characters typed, and Backspace or
// Delete pressed, one after another at the same place, make one change.
// Selection offsets are positions of the widget's text (UTF-16 units, a line break counts 1),
// not bytes: callers only select all or ask whether the selection is empty.
//
// The text never holds a zero byte: every way in stops at the first one, as with Windows'
// zero-terminated strings.

#include <QPlainTextEdit>
#include <QPointer>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qt/controls/BlockBytes.h"
#include "platform/qt/window/NativeWindow.h"

class QMenu;
class QTextBlock;
class QTextCursor;

namespace platform::qt {

class EditControl;

// The widget. Text enters only through the control's messages; its own key handling is kept for
// moving the caret, selecting and the Delete key.
class EditWidget final : public QPlainTextEdit {
public:
    EditWidget(EditControl& control, QWidget* parent);

    // The context menu as it would open now: Undo, Cut, Copy, Paste, Delete, Select All, each
    // sending its message to the control's window. The caller owns it.
    std::unique_ptr<QMenu> CreateContextMenu();
    // The default handling of WM_KEYDOWN.
    void DeliverKey(QKeyEvent* e);
    // Text entered whole (an input method's commit, an assistive client's insertion): one
    // WM_CHAR per character to the control's window, each judged there on its own.
    void SendCharacters(const QString& text);
    EditControl& Control() const { return m_control; }
    // The context menu at the caret, as the Menu key opens it (Shift+F10).
    void RequestContextMenu();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool canInsertFromMimeData(const QMimeData*) const override { return false; }
    void insertFromMimeData(const QMimeData*) override {}

private:
    void RestoreComposeSelection();
    // Qt's display of a composition, which changes no text.
    void ShowComposition(QInputMethodEvent& e);

    EditControl& m_control;
    // The keys of the caret's moves and the selection's, as the platform binds them.
    const std::vector<int> m_moveKeys;
    // The selection that a composition started on: the committed text replaces it.
    int m_composeAnchor = -1;
    int m_composePosition = -1;
};

class EditControl final : public NativeWindow {
public:
    EditControl(CWnd& owner, const CREATESTRUCT& cs, QWidget* parent);
    ~EditControl() override;

    QWidget* Widget() const override { return m_widget; }
    EditWidget& Edit() const { return *m_widget; }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // WM_SETTEXT and WM_GETTEXT: the lossless decoding; a new text empties undo.
    void SetText(std::string_view bytes) override { SetBytes(bytes); }
    CString Text() const override { return CString(Bytes()); }

    // Bytes of the text: the total of its blocks' bytes, which every change of the text brings
    // up to date by what it changed.
    std::size_t ByteLength() const;
    bool CanUndo() const { return m_undo.has_value(); }
    // The text as bytes: its blocks' bytes with CR LF between them.
    std::string Bytes() const;

    // Around an edit: the change notification goes out once the outermost edit is done.
    class ChangeScope {
    public:
        explicit ChangeScope(EditControl& control) : m_control(control) { ++m_control.m_depth; }
        ~ChangeScope();
        ChangeScope(const ChangeScope&) = delete;
        ChangeScope& operator=(const ChangeScope&) = delete;

    private:
        EditControl& m_control;
    };

private:
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void OnContentsChange(int position, int charsRemoved, int charsAdded);
    // The bytes of the blocks a change touched, encoded again.
    void MeasureChange(int position, int charsAdded);
    void EncodeBlock(const QTextBlock& block, std::string& bytes);
    void MeasureAllBlocks();
    // A loaded text's blocks' bytes, taken from the bytes it was decoded from.
    void MirrorBytes(std::string_view bytes);
    // Whether there are as many blocks' bytes as blocks, as there always should be.
    bool MirrorsTheText() const;

    // What the next undo puts back: the text at position is now inserted, and was removed.
    struct UndoRecord {
        int position = 0;
        QString inserted;
        QString removed;
        bool growing = false; // typing or deleting at its end joins it
    };
    enum class EditKind { Typing, DeletingBack, DeletingForward, Other };
    // Replaces the selection of c, which holds removed (line breaks as U+2029, as insertText
    // takes them back), with text, and records that for undo; selected: the user had selected
    // text, so the edit does not join the change before it.
    void Replace(QTextCursor& c, const QString& removed, const QString& text, EditKind kind,
                 bool selected);
    void Record(int position, const QString& removed, const QString& inserted, EditKind kind,
                bool selected);
    bool Undo();

    void SetBytes(std::string_view bytes);
    // Replaces the selection with decoded text, cut to the limit: the UTF-16 units inserted,
    // nullopt when nothing changed.
    std::optional<std::size_t> ReplaceSelection(std::u16string_view text, EditKind kind);
    void Char(UINT code, LPARAM flags);
    void Backspace();
    void DeleteForward();
    void Copy() const;
    void Paste();
    void Clear();
    void ApplyTabStops();

    QPointer<EditWidget> m_widget;
    // The bytes of each block without its line break, in block order, and their total: the
    // text as it is saved, without encoding it.
    BlockBytes m_blockBytes;
    std::size_t m_totalBytes = 0;
    bool m_loading = false;       // a new text is going in, whose blocks' bytes are known
    std::size_t m_limit = 0x7FFF; // until EM_LIMITTEXT, as a new Windows edit control
    std::vector<int> m_tabStops{32};
    int m_depth = 0;
    bool m_changed = false;
    bool m_composing = false; // Qt is showing a composition
    std::optional<UndoRecord> m_undo;
    friend class EditWidget;
};

std::unique_ptr<NativeWindow> CreateEditControl(CWnd& owner, const CREATESTRUCT& cs,
                                                QWidget* parent);

} // namespace platform::qt
