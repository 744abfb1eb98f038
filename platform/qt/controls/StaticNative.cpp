#include "platform/qt/controls/StaticNative.h"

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

} // namespace platform::native
