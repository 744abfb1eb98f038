#pragma once
// The "STATIC" window class: a text or an icon, drawn in the colours that its parent gives at
// every paint (WM_CTLCOLOR).

#include <memory>
#include <vector>

#include <QLabel>
#include <QPixmap>
#include <QRegion>
#include <QStaticText>

#include "platform/native/Controls.h"
#include "platform/qt/window/NativeWindow.h"

namespace platform::qt {

// What a static control painted with the last time it was drawn.
struct StaticPaint {
    bool painted = false;
    COLORREF text = 0;
    COLORREF background = 0; // behind the text
    COLORREF brush = 0;      // the rest of the control
    friend bool operator==(const StaticPaint&, const StaticPaint&) = default;
};

class StaticWidget;

class StaticNative : public NativeWindow {
public:
    StaticNative(CWnd& owner, const CREATESTRUCT& cs, QWidget* parent);
    ~StaticNative() override;
    QWidget* Widget() const override;
    void SetText(std::string_view bytes) override;
    CString Text() const override { return m_bytes; }
    native::Window& Seam() override;
    void SetIcon(const QPixmap& pixmap);

    // Asks the parent for the colours (WM_CTLCOLOR) and draws what is dirty; called at every
    // paint.
    void Paint(StaticWidget& widget, const QRegion& dirty);
    const StaticPaint& LastPaint() const { return m_last; }

private:
    int TextFlags() const;
    // The colours the parent gives now (WM_CTLCOLOR), or the system's.
    StaticPaint Colours();
    // A text of one line without a mnemonic, drawn in runs (LineOf).
    bool IsOneLine(const QString& text) const;
    QPointF LineOrigin(const QRect& area, QSizeF size) const;
    // The part of the inside that a new text changes: the runs not as they were, or all of it.
    QRegion ChangedBy(const QString& text);
    // A wrapped text laid out once for all its paints; null where the painter must draw it.
    const QStaticText* LaidOut(const QString& text, const QFont& font, const QRect& area);
    // A text of one line, laid out in runs: each digit, and each stretch between digits, kept from
    // earlier texts, so that a count that changes lays out nothing anew.
    struct Run {
        QString word;
        QStaticText text;
        qreal x = 0;
        qreal width = 0;
    };
    const std::vector<Run>& LineOf(const QString& text, const QFont& font);
    // A word laid out, kept with its text and width (QStaticText hands out copies of both).
    struct Word {
        QString text;
        QStaticText laidOut;
        qreal width = 0;
    };
    const Word& WordOf(QStringView text, const QFont& font);

    QPointer<StaticWidget> m_label;
    CString m_bytes;
    UINT m_style;
    QPixmap m_icon;
    StaticPaint m_last;
    QStaticText m_laidOut;
    QFont m_laidOutFont;
    std::vector<Run> m_line;
    QString m_lineText;
    QFont m_lineFont;
    qreal m_lineWidth = 0;
    std::vector<Word> m_words; // the latest first
    std::unique_ptr<native::StaticWindow> m_seam;
};

std::unique_ptr<NativeWindow> CreateStaticControl(CWnd& owner, const CREATESTRUCT& cs,
                                                  QWidget* parent);

} // namespace platform::qt
