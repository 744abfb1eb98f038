#include "platform/qt/window/NativeWindow.h"

#include <algorithm>

#include <QKeyEvent>
#include <QWindow>

#include "platform/qt/input/Keys.h"
#include "platform/qt/window/Mailbox.h"
#include "platform/qt/window/WindowSeam.h"

namespace platform::qt {

NativeWindow::NativeWindow(CWnd& owner) : m_owner(owner) {}

NativeWindow::~NativeWindow() {
    SetParent(nullptr);
}

native::Window& NativeWindow::Seam() {
    if (!m_seam)
        m_seam = std::make_unique<WindowSeam<native::Window>>(*this);
    return *m_seam;
}

Mailbox& NativeWindow::Mailbox() {
    if (!m_mailbox)
        m_mailbox = std::make_unique<platform::qt::Mailbox>(*this);
    return *m_mailbox;
}

void NativeWindow::SetParent(CWnd* parent) {
    if (m_parent && m_parent->Native()) {
        auto& siblings = m_parent->Native()->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &m_owner), siblings.end());
    }
    m_parent = parent;
    if (m_parent && m_parent->Native())
        m_parent->Native()->m_children.push_back(&m_owner);
}

bool NativeWindow::DeliverCurrentKeyEvent() {
    if (!m_keyEvent)
        return false;
    QObject* target = m_keyReceiver ? m_keyReceiver : Widget();
    QWidget* last = Widget();
    while (target) {
        m_keyEvent->accept();
        // QObject::event is public: the widget's own handler, no event filter on the way.
        const bool handled = target->event(m_keyEvent);
        if ((handled && m_keyEvent->isAccepted()) || target == last)
            break;
        auto* w = qobject_cast<QWidget*>(target);
        target = w && !w->isWindow() ? w->parentWidget() : nullptr;
    }
    return true;
}

LRESULT NativeWindow::DefWindowProc(UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
    case WM_SETTEXT:
        SetText(lParam ? *reinterpret_cast<const std::string_view*>(lParam) : std::string_view{});
        return TRUE;
    case WM_GETTEXT: {
        CString text = Text();
        const int length = text.GetLength();
        if (lParam)
            *reinterpret_cast<CString*>(lParam) = std::move(text); // a 1 MB text is copied once
        return length;
    }
    case WM_GETTEXTLENGTH:
        return Text().GetLength();
    case WM_KEYDOWN:
        // A key that makes a character reaches the widget with its WM_CHAR.
        if (m_keyEvent && CharCodesOfKey(*m_keyEvent).isEmpty())
            DeliverCurrentKeyEvent();
        return 0;
    case WM_CHAR:
    case WM_KEYUP:
        DeliverCurrentKeyEvent();
        return 0;
    case WM_CLOSE:
        m_owner.DestroyWindow();
        return 0;
    case WM_CTLCOLOR: {
        const auto* p = reinterpret_cast<const CtlColorParams*>(lParam);
        return reinterpret_cast<LRESULT>(DefaultControlColours(p ? p->pDC : nullptr));
    }
    default:
        return 0;
    }
}

void NativeWindow::SetShown(bool shown) {
    QWidget* w = Widget();
    w->setVisible(shown);
    if (shown && w->isWindow()) {
        w->raise();
        w->activateWindow();
    }
}

bool NativeWindow::IsShown() const {
    return !Widget()->isHidden();
}

void NativeWindow::ApplyCreateGeometry(const CREATESTRUCT& cs) {
    QWidget* w = Widget();
    if (w->isWindow()) {
        if (cs.cx <= 0 && cs.cy <= 0)
            return;
        // The sizes are the outer ones, the frame included where the window system knows it: the
        // native window is made now so that it can tell.
        w->winId();
        const QMargins frame = w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
        w->resize(std::max(cs.cx - frame.left() - frame.right(), 1),
                  std::max(cs.cy - frame.top() - frame.bottom(), 1));
        w->move(cs.x, cs.y);
    } else {
        w->setGeometry(cs.x, cs.y, std::max(cs.cx, 0), std::max(cs.cy, 0));
    }
}

CWnd* WndFromWidget(const QObject* object) {
    for (const QObject* o = object; o; o = o->parent()) {
        const QVariant v = o->property(kWndProperty);
        if (v.isValid())
            return reinterpret_cast<CWnd*>(v.value<quintptr>());
        auto* w = qobject_cast<const QWidget*>(o);
        if (w && w->isWindow())
            return nullptr;
    }
    return nullptr;
}

CWnd* TopLevelOf(CWnd* wnd) {
    while (wnd && wnd->GetParent())
        wnd = wnd->GetParent();
    return wnd;
}

} // namespace platform::qt
