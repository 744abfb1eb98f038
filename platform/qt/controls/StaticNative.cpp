#include "platform/qt/controls/StaticNative.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

#include "platform/Gdi.h"
#include "platform/qt/window/Icons.h"
#include "platform/qt/window/QtText.h"
#include "platform/qt/window/WindowSeam.h"

namespace platform::qt {

namespace {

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

class StaticSeam final : public WindowSeam<native::StaticWindow> {
public:
    explicit StaticSeam(StaticNative& control) : WindowSeam(control), m_control(control) {}
    // At the control's size.
    void SetIcon(std::span<const std::uint8_t> iconGroup) override {
        m_control.SetIcon(IconFromGroup(iconGroup).pixmap(m_control.Widget()->size()));
    }

private:
    StaticNative& m_control;
};

} // namespace

class StaticWidget : public QLabel {
public:
    StaticWidget(StaticNative& native, QWidget* parent) : QLabel(parent), m_native(native) {
        // As a Windows static fills itself with its brush, every paint covers the whole control:
        // nothing behind it is painted again when it changes.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    using QFrame::drawFrame;

protected:
    void paintEvent(QPaintEvent* e) override { m_native.Paint(*this, e->region()); }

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
    if (bytes == m_bytes.View()) {
        // The same text again (a count taken again before it changed) is drawn again only in
        // other colours.
        if (!m_last.painted || Colours() != m_last)
            m_label->update(m_label->contentsRect());
        return;
    }
    m_bytes = CString(bytes);
    const QString text = ToQString(bytes);
    // QLabel would have its whole inside repainted; what the text changes is, below.
    m_label->setAttribute(Qt::WA_UpdatesDisabled, true);
    m_label->setText(text);
    m_label->setAttribute(Qt::WA_UpdatesDisabled, false);
    m_label->setAccessibleName((m_style & SS_NOPREFIX) ? text : WithoutMnemonics(text));
    // The frame stays as it is.
    m_label->update(ChangedBy(text));
}

StaticPaint StaticNative::Colours() {
    CDC dc;
    CtlColorParams params{&dc, &Owner(), CTLCOLOR_STATIC};
    HBRUSH brush = nullptr;
    if (CWnd* parent = Parent())
        brush = reinterpret_cast<HBRUSH>(
            parent->SendMessage(WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&params)));
    if (!brush)
        brush = DefaultControlColours(&dc);
    return {true, dc.GetTextColor(), dc.GetBkColor(), brush->colour};
}

bool StaticNative::IsOneLine(const QString& text) const {
    // A mnemonic's underline needs the painter's own text drawing.
    return (m_style & SS_TYPEMASK) != SS_ICON && (m_style & SS_CENTERIMAGE) &&
           ((m_style & SS_NOPREFIX) || !text.contains(u'&'));
}

QPointF StaticNative::LineOrigin(const QRect& area, QSizeF size) const {
    qreal x = area.left();
    if ((m_style & SS_TYPEMASK) == SS_CENTER)
        x += (area.width() - size.width()) / 2;
    else if ((m_style & SS_TYPEMASK) == SS_RIGHT)
        x += area.width() - size.width();
    return {x, area.top() + (area.height() - size.height()) / 2};
}

QRegion StaticNative::ChangedBy(const QString& text) {
    // Also an unchanged text is drawn again when its parent gives other colours now.
    const QRect area = m_label->contentsRect();
    if (!IsOneLine(text) || !m_last.painted || Colours() != m_last)
        return area;
    const std::vector<Run> before = m_line;
    const qreal widthBefore = m_lineWidth;
    const std::vector<Run>& after = LineOf(text, m_label->font());
    const bool left = (m_style & SS_TYPEMASK) != SS_CENTER && (m_style & SS_TYPEMASK) != SS_RIGHT;
    if (!left && widthBefore != m_lineWidth)
        return area;
    // The runs that are not as they were, where they were and where they are.
    const qreal x = LineOrigin(area, {m_lineWidth, 0}).x();
    // Each run's own place: a count's digits far apart are not one rectangle with what lies
    // between them.
    QRegion changed;
    const auto add = [&](const Run& run) {
        changed += QRectF(x + run.x, area.top(), run.width, area.height()).toAlignedRect();
    };
    for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        if (i < before.size() && i < after.size() && before[i].x == after[i].x &&
            before[i].word == after[i].word)
            continue;
        if (i < before.size())
            add(before[i]);
        if (i < after.size())
            add(after[i]);
    }
    return changed & area;
}

native::Window& StaticNative::Seam() {
    if (!m_seam)
        m_seam = std::make_unique<StaticSeam>(*this);
    return *m_seam;
}

void StaticNative::SetIcon(const QPixmap& pixmap) {
    m_icon = pixmap;
    m_label->update();
}

int StaticNative::TextFlags() const {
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
    return flags | ((m_style & SS_NOPREFIX) ? 0 : Qt::TextShowMnemonic);
}

const QStaticText* StaticNative::LaidOut(const QString& text, const QFont& font,
                                         const QRect& area) {
    if (!(m_style & SS_NOPREFIX) && text.contains(u'&'))
        return nullptr;
    const qreal width = area.width();
    if (m_laidOut.text() != text || m_laidOut.textWidth() != width || m_laidOutFont != font) {
        QTextOption option(Qt::Alignment::fromInt(TextFlags() & Qt::AlignHorizontal_Mask));
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_laidOut = QStaticText(text);
        m_laidOut.setTextFormat(Qt::PlainText);
        m_laidOut.setTextOption(option);
        m_laidOut.setTextWidth(width);
        m_laidOut.prepare(QTransform(), font);
        m_laidOutFont = font;
    }
    return &m_laidOut;
}

const StaticNative::Word& StaticNative::WordOf(QStringView text, const QFont& font) {
    // The words of a few texts and the ten digits.
    constexpr std::size_t kKept = 32;
    const auto kept =
        std::find_if(m_words.begin(), m_words.end(), [&](const Word& w) { return w.text == text; });
    if (kept != m_words.end()) {
        std::rotate(m_words.begin(), kept, kept + 1);
        return m_words.front();
    }
    Word word{text.toString(), QStaticText(text.toString())};
    word.laidOut.setTextFormat(Qt::PlainText);
    word.laidOut.prepare(QTransform(), font);
    word.width = word.laidOut.size().width();
    if (m_words.size() == kKept)
        m_words.pop_back();
    m_words.insert(m_words.begin(), std::move(word));
    return m_words.front();
}

const std::vector<StaticNative::Run>& StaticNative::LineOf(const QString& text, const QFont& font) {
    if (text == m_lineText && font == m_lineFont)
        return m_line;
    if (font != m_lineFont) {
        m_words.clear();
        m_line.clear();
    }
    // A run where it was in the text before is taken as it is, without looking it up.
    const std::vector<Run> before = std::exchange(m_line, {});
    m_lineText = text;
    m_lineFont = font;
    const QString line = QString(text).replace(u'\n', u' ');
    qreal x = 0;
    for (qsizetype at = 0; at < line.size();) {
        const bool digits = line[at].isDigit();
        qsizetype end = at;
        while (end < line.size() && line[end].isDigit() == digits)
            ++end;
        // A digit is a run of its own, laid out once like the words: a count that changes is
        // laid out from what is kept, and only its changed digits are drawn again.
        if (digits)
            end = at + 1;
        const QStringView piece = QStringView(line).sliced(at, end - at);
        if (const std::size_t i = m_line.size(); i < before.size() && before[i].word == piece) {
            m_line.push_back(before[i]);
            m_line.back().x = x;
        } else {
            const Word& word = WordOf(piece, font);
            m_line.push_back({word.text, word.laidOut, x, word.width});
        }
        x += m_line.back().width;
        at = end;
    }
    m_lineWidth = x;
    return m_line;
}

void StaticNative::Paint(StaticWidget& widget, const QRegion& dirty) {
    const StaticPaint colours = Colours();
    QPainter painter(&widget);
    const QRect area = widget.contentsRect();
    // A change of the text repaints the inside alone; the frame only when it is in the way.
    const bool frame = widget.frameWidth() > 0 && !area.contains(dirty.boundingRect());
    painter.fillRect(frame ? widget.rect() : area, ToQColor(colours.brush));
    if ((m_style & SS_TYPEMASK) == SS_ICON) {
        if (!m_icon.isNull())
            painter.drawPixmap(area.topLeft(), m_icon);
    } else if (const QString text = widget.text(); !text.isEmpty()) {
        const QColor background = ToQColor(colours.background);
        const bool ownBackground = colours.background != colours.brush;
        painter.setFont(widget.font());
        painter.setPen(ToQColor(colours.text));
        const int flags = TextFlags();
        if (IsOneLine(text)) {
            const std::vector<Run>& runs = LineOf(text, widget.font());
            const QSizeF size(m_lineWidth, runs.empty() ? 0 : runs.front().text.size().height());
            const QPointF at = LineOrigin(area, size);
            if (ownBackground)
                painter.fillRect(QRectF(at, size), background);
            for (const Run& run : runs) {
                const QRectF place(at + QPointF(run.x, 0), run.text.size());
                if (dirty.intersects(place.toAlignedRect()))
                    painter.drawStaticText(place.topLeft(), run.text);
            }
        } else if (const QStaticText* laidOut = LaidOut(text, widget.font(), area)) {
            // Wrapped text is aligned across the width by its layout.
            const QSizeF size = laidOut->size();
            if (ownBackground)
                painter.fillRect(QRectF(area.topLeft(), size), background);
            painter.drawStaticText(area.topLeft(), *laidOut);
        } else {
            if (ownBackground)
                painter.fillRect(painter.boundingRect(area, flags, text), background);
            painter.drawText(area, flags, text);
        }
    }
    if (frame)
        widget.drawFrame(&painter);
    m_last = colours;
}

std::unique_ptr<NativeWindow> CreateStaticControl(CWnd& owner, const CREATESTRUCT& cs,
                                                  QWidget* parent) {
    return std::make_unique<StaticNative>(owner, cs, parent);
}

} // namespace platform::qt
