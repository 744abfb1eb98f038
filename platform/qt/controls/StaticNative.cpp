#include "platform/qt/controls/StaticNative.h"

#include <QPaintEvent>
#include <QPainter>

#include "platform/Gdi.h"
#include "platform/qt/window/QtText.h"

namespace platform::native {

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
    void paintEvent(QPaintEvent* e) override { m_native.Paint(*this, e->rect()); }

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
    // Also an unchanged text is drawn again, in the colours its parent gives now; the frame
    // stays as it is.
    m_label->update(m_label->contentsRect());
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
    // A mnemonic's underline needs the painter's own text drawing.
    if (!(m_style & SS_NOPREFIX) && text.contains(u'&'))
        return nullptr;
    const bool wraps = !(m_style & SS_CENTERIMAGE);
    const qreal width = wraps ? area.width() : -1;
    if (m_laidOut.text() != text || m_laidOut.textWidth() != width || m_laidOutFont != font) {
        QTextOption option(Qt::Alignment::fromInt(TextFlags() & Qt::AlignHorizontal_Mask));
        option.setWrapMode(wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        m_laidOut = QStaticText(wraps ? text : QString(text).replace(u'\n', u' '));
        m_laidOut.setTextFormat(Qt::PlainText);
        m_laidOut.setTextOption(option);
        m_laidOut.setTextWidth(width);
        m_laidOut.prepare(QTransform(), font);
        m_laidOutFont = font;
    }
    return &m_laidOut;
}

void StaticNative::Paint(StaticWidget& widget, const QRect& dirty) {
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
    // A change of the text repaints the inside alone; the frame only when it is in the way.
    const bool frame = widget.frameWidth() > 0 && !area.contains(dirty);
    painter.fillRect(frame ? widget.rect() : area, ToQColor(brush->colour));
    if ((m_style & SS_TYPEMASK) == SS_ICON) {
        if (!m_icon.isNull())
            painter.drawPixmap(area.topLeft(), m_icon);
    } else if (const QString text = widget.text(); !text.isEmpty()) {
        const QColor background = ToQColor(dc.GetBkColor());
        const bool ownBackground = dc.GetBkColor() != brush->colour;
        painter.setFont(widget.font());
        painter.setPen(ToQColor(dc.GetTextColor()));
        const int flags = TextFlags();
        if (const QStaticText* laidOut = LaidOut(text, widget.font(), area)) {
            const QSizeF size = laidOut->size();
            // Wrapped text is aligned across the width by its layout.
            qreal x = area.left();
            if (m_style & SS_CENTERIMAGE) {
                if (flags & Qt::AlignHCenter)
                    x += (area.width() - size.width()) / 2;
                else if (flags & Qt::AlignRight)
                    x += area.width() - size.width();
            }
            const qreal y = (flags & Qt::AlignVCenter)
                                ? area.top() + (area.height() - size.height()) / 2
                                : area.top();
            if (ownBackground)
                painter.fillRect(QRectF(QPointF(x, y), size), background);
            painter.drawStaticText(QPointF(x, y), *laidOut);
        } else {
            if (ownBackground)
                painter.fillRect(painter.boundingRect(area, flags, text), background);
            painter.drawText(area, flags, text);
        }
    }
    if (frame)
        widget.drawFrame(&painter);
    m_last = {true, dc.GetTextColor(), dc.GetBkColor(), brush->colour};
}

std::unique_ptr<NativeWindow> CreateStaticControl(CWnd& owner, const CREATESTRUCT& cs,
                                                  QWidget* parent) {
    return std::make_unique<StaticNative>(owner, cs, parent);
}

} // namespace platform::native
