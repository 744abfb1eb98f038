/*
 * Shows a status line on a QStatusBar: panes made as labels, and timed messages laid over them.
 * Callers reach it through the seam, which forwards its calls to StatusBarNative. SetPanes builds
 * m_panes, and the index the other calls take is a place in that list, so the panes come first and
 * a new set makes old indexes and labels stale. Messages live in the QStatusBar alone and leave
 * the labels' texts as they are.
 */
#include "platform/qt/bars/StatusBarNative.h"

#include <QDir>
#include <QFontMetrics>

#include "platform/StatusBar.h"
#include "platform/qt/bars/BarSeam.h"
#include "platform/qt/bars/FrameNative.h"
#include "platform/qt/window/QtText.h"

namespace platform::qt {

namespace {

// Owned through m_seam by the bar it forwards to, so the reference lasts as long as the seam.
class StatusBarSeam final : public BarSeam<native::StatusBarWindow> {
public:
    explicit StatusBarSeam(StatusBarNative& bar) : BarSeam(bar), m_bar(bar) {}
    void SetPanes(std::span<const native::StatusPane> panes) override { m_bar.SetPanes(panes); }
    void SetPaneText(int index, std::string_view bytes) override {
        m_bar.SetPaneText(index, bytes);
    }
    void ShowMessage(std::string_view bytes, std::string_view path, int milliseconds) override {
        m_bar.ShowMessage(bytes, path, milliseconds);
    }
    bool ShowsMessage() const override { return m_bar.ShowsMessage(); }

private:
    StatusBarNative& m_bar;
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
    // Another bar may have taken the frame's slot since, so only this bar's own entry is cleared.
    if (m_frame && m_frame->StatusBar() == this)
        m_frame->SetStatusBar(nullptr);
    // Null if the Qt parent destroyed the widget first, and then the delete does nothing.
    delete m_bar.data();
}

native::Window& StatusBarNative::Seam() {
    if (!m_seam)
        m_seam = std::make_unique<StatusBarSeam>(*this);
    return *m_seam;
}

void StatusBarNative::SetPanes(std::span<const native::StatusPane> panes) {
    for (Pane& pane : m_panes)
        delete pane.label;
    m_panes.clear();
    for (const native::StatusPane& one : panes) {
        Pane pane;
        pane.kind = one.kind;
        auto* label = new QLabel(m_bar);
        switch (one.kind) {
        case native::StatusPane::Kind::Message:
            // The idle text; prompts are shown over it as messages.
            label->setText(ToQString(one.text));
            // Stretch 1 gives this pane the spare width; a widget added this way, unlike a
            // permanent one, is covered while a message shows.
            m_bar->addWidget(label, 1);
            break;
        case native::StatusPane::Kind::Own:
            // Its text comes from its update handler; empty, it takes no room.
            label->setStatusTip(ToQString(one.prompt));
            if (!one.tooltip.empty())
                label->setToolTip(ToQString(one.tooltip));
            label->setAlignment(Qt::AlignCenter);
            m_bar->addPermanentWidget(label);
            label->hide();
            break;
        case native::StatusPane::Kind::LockKey:
            // As wide as its text, shown or not.
            label->setFixedWidth(
                QFontMetrics(label->font()).horizontalAdvance(ToQString(one.text)) + 8);
            label->setAlignment(Qt::AlignCenter);
            m_bar->addPermanentWidget(label);
            break;
        }
        pane.label = label;
        m_panes.push_back(pane);
    }
}

void StatusBarNative::SetPaneText(int index, std::string_view bytes) {
    if (index < 0 || index >= PaneCount())
        return;
    const Pane& pane = m_panes[static_cast<std::size_t>(index)];
    const QString shown = ToQString(bytes);
    // An unchanged text needs nothing more: the accessible name and the visibility already match
    // it.
    if (pane.label->text() == shown)
        return;
    pane.label->setText(shown);
    if (pane.kind == native::StatusPane::Kind::Message)
        return;
    pane.label->setAccessibleName(shown);
    // A LockKey pane stays visible when empty and keeps its fixed width, so its neighbours do not
    // shift.
    if (pane.kind == native::StatusPane::Kind::Own)
        pane.label->setVisible(!shown.isEmpty());
}

void StatusBarNative::ShowMessage(std::string_view bytes, std::string_view path, int milliseconds) {
    if (bytes.empty()) {
        m_bar->clearMessage();
        return;
    }
    // A folder in the home folder as the desktop writes it.
    QString folder = FromPath(path);
    // With home /home/u, /home/u/docs becomes ~/docs; the slash in the test keeps /home/users/x
    // whole, and the home folder itself stays unshortened too.
    if (const QString home = QDir::homePath(); folder.startsWith(home + u'/'))
        folder.replace(0, home.size(), u'~');
    QString shown = ToQString(bytes);
    // Only the first %1 is filled, and without one the path goes unused: "Saved in %1" gives
    // "Saved in ~/docs".
    if (const qsizetype at = shown.indexOf(u"%1"); at >= 0)
        shown.replace(at, 2, folder);
    // With 0 milliseconds the message stays until it is cleared or replaced.
    m_bar->showMessage(shown, milliseconds);
}

bool StatusBarNative::ShowsMessage() const {
    return !m_bar->currentMessage().isEmpty();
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
    // The label still holds the idle text under a message, so it alone would not tell what is on
    // screen.
    if (pane.kind == native::StatusPane::Kind::Message && !m_bar->currentMessage().isEmpty())
        return m_bar->currentMessage();
    return pane.label->text();
}

std::unique_ptr<NativeWindow> CreateStatusBarWindow(CWnd& owner, const CREATESTRUCT& cs,
                                                    QWidget* parent) {
    return std::make_unique<StatusBarNative>(owner, parent, FrameNativeOf(cs.hwndParent));
}

} // namespace platform::qt
