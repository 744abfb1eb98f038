#include "platform/qt/bars/StatusBarNative.h"

#include <QFontMetrics>

#include "platform/qt/app/AppServices.h"
#include "platform/qt/bars/FrameNative.h"
#include "platform/qt/window/QtText.h"
#include "platform/qt/window/RunningResources.h"

namespace platform::qt {

namespace {

constexpr bool IsLockKeyIndicator(UINT id) {
    return id == ID_INDICATOR_CAPS || id == ID_INDICATOR_NUM || id == ID_INDICATOR_SCRL;
}

// What a pane's update handler says: its text, or nothing while it is disabled.
class PaneCmdUI : public CCmdUI {
public:
    void SetText(std::string_view text) override { m_text = ToQString(text); }
    QString m_text;
};

} // namespace

StatusBarNative::StatusBarNative(CWnd& owner, QWidget* parent, FrameNative* frame)
    : BarNative(owner), m_frame(frame), m_bar(new QStatusBar(parent)) {
    m_bar->setSizeGripEnabled(false);
    if (m_frame) {
        m_frame->Window()->setStatusBar(m_bar);
        m_frame->SetStatusBar(this);
    }
}

StatusBarNative::~StatusBarNative() {
    if (m_frame && m_frame->StatusBar() == this)
        m_frame->SetStatusBar(nullptr);
    delete m_bar.data();
}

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
            m_bar->addWidget(label, 1);
        } else if (!IsLockKeyIndicator(id)) {
            // The application's own pane: its string is a prompt and tooltip, as a command's,
            // and its text comes from its update handler. Empty, it takes no room.
            const auto prompt = LayerString(id);
            if (!prompt) {
                delete label;
                return false;
            }
            pane.own = true;
            label->setStatusTip(ToQString(PromptOf(*prompt)));
            if (const auto tip = ToolTipOf(*prompt))
                label->setToolTip(ToQString(*tip));
            label->setAlignment(Qt::AlignCenter);
            m_bar->addPermanentWidget(label);
            label->hide();
        } else {
            const auto text = LayerString(id);
            if (!text) {
                delete label;
                return false;
            }
            pane.text = ToQString(*text);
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

QString StatusBarNative::OwnPaneText(const Pane& pane) const {
    if (!m_frame)
        return {};
    PaneCmdUI ui;
    ui.m_nID = pane.id;
    ui.m_bEnabled = true;
    m_frame->Owner().OnCmdMsg(pane.id, CN_UPDATE_COMMAND_UI, &ui);
    return ui.m_bEnableChanged && ui.m_bEnabled ? ui.m_text : QString();
}

void StatusBarNative::UpdateIndicators(const LockKeys& locks) {
    for (Pane& pane : m_panes) {
        if (pane.own) {
            const QString shown = OwnPaneText(pane);
            if (pane.label->text() != shown) {
                pane.label->setText(shown);
                pane.label->setAccessibleName(shown);
                pane.label->setVisible(!shown.isEmpty());
            }
            continue;
        }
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

void StatusBarNative::ShowMessage(const QString& text) {
    if (text.isEmpty())
        m_bar->clearMessage();
    else
        m_bar->showMessage(text);
}

QWidget* StatusBarNative::PaneWidget(int nIndex) const {
    if (nIndex < 0 || nIndex >= PaneCount())
        return nullptr;
    return m_panes[static_cast<std::size_t>(nIndex)].label;
}

QString StatusBarNative::PaneText(int nIndex) const {
    if (nIndex < 0 || nIndex >= PaneCount())
        return {};
    const Pane& pane = m_panes[static_cast<std::size_t>(nIndex)];
    if (pane.id == ID_SEPARATOR && !m_bar->currentMessage().isEmpty())
        return m_bar->currentMessage();
    return pane.label->text();
}

std::unique_ptr<NativeWindow> CreateStatusBarWindow(CWnd& owner, const CREATESTRUCT& cs,
                                                    QWidget* parent) {
    return std::make_unique<StatusBarNative>(owner, parent, FrameNativeOf(cs.hwndParent));
}

} // namespace platform::qt
