/*
 * Implements what native windows have in common: their link to the seam window that owns them, the
 * way from a widget back to its window, their text messages, visibility, first geometry and key
 * delivery. SeamOwning ties a new native window to its seam object and marks the widget with a
 * property; NativeFromWidget follows that mark, and DestroyNative removes it before anything is
 * deleted.
 */
#include "platform/qt/window/NativeWindow.h"

#include <algorithm>

#include <QKeyEvent>
#include <QWindow>

#include "platform/WinApp.h"
#include "platform/qt/input/Keys.h"
#include "platform/qt/window/WindowSeam.h"

namespace platform::qt {

NativeWindow::NativeWindow(native::WindowOwner& host, const native::CreateParams& params)
    : m_host(host), m_style(params.style), m_id(params.id), m_barStyle(params.barStyle) {}

NativeWindow::~NativeWindow() = default;

std::unique_ptr<native::Window> NativeWindow::MakeSeam() {
    return std::make_unique<WindowSeam<native::Window>>(*this);
}

std::unique_ptr<native::Window> NativeWindow::SeamOwning(std::unique_ptr<NativeWindow> native) {
    std::unique_ptr<native::Window> seam = native->MakeSeam();
    auto* base = dynamic_cast<SeamWindowBase*>(seam.get());
    if (!base)
        return nullptr;
    // The raw pointers are stored before the move below, which leaves native empty.
    native->m_seam = seam.get();
    if (QWidget* widget = native->Widget())
        widget->setProperty(kWndProperty,
                            QVariant::fromValue(reinterpret_cast<quintptr>(native.get())));
    base->Own(std::move(native));
    return seam;
}

void DestroyNative(std::unique_ptr<NativeWindow> native) {
    if (!native)
        return;
    // A subclass may delete its widget in its own destructor. The QPointer then turns null and the
    // delete at the end does nothing; otherwise that delete removes what is left.
    QPointer<QWidget> widget = native->Widget();
    if (widget)
        widget->setProperty(kWndProperty, QVariant());
    native->m_seam = nullptr;
    if (const CWinApp* app = AfxGetApp(); app && app->IsDisplayLost()) {
        // The process ends without them: destroyed, they would talk to a display that is gone.
        static_cast<void>(native.release());
        return;
    }
    native.reset();
    delete widget.data();
}

bool NativeWindow::DeliverCurrentKeyEvent() {
    if (!m_keyEvent)
        return false;
    QObject* target = m_keyReceiver ? m_keyReceiver : Widget();
    QWidget* last = Widget();
    while (target) {
        // Set afresh for each receiver, because a handler that ignored the event has cleared the
        // flag. For example, a line edit in a combo box ignores a key, its parent the combo box
        // gets it accepted again, and the walk ends there because that is this window's own
        // widget.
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

std::optional<LRESULT> NativeWindow::DefWindowProc(UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
    case WM_SETTEXT:
        SetText(lParam ? *reinterpret_cast<const std::string_view*>(lParam) : std::string_view{});
        return TRUE;
    case WM_GETTEXT: {
        CString text = Text();
        // Read before the text is moved out, since a moved-from string no longer has a dependable
        // length.
        const int length = text.GetLength();
        if (lParam)
            *reinterpret_cast<CString*>(lParam) = std::move(text); // a 1 MB text is copied once
        return length;
    }
    case WM_GETTEXTLENGTH:
        return Text().GetLength();
    default:
        return std::nullopt;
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
    // Asks for the widget's own hidden flag, so a child that is shown inside a hidden parent still
    // counts as shown.
    return !Widget()->isHidden();
}

void NativeWindow::ApplyCreateGeometry(const native::Rect& rect) {
    QWidget* w = Widget();
    if (w->isWindow()) {
        // Only a rectangle with neither width nor height keeps the default; if just one of them is
        // 0, that one is raised to 1 below.
        if (rect.Width() <= 0 && rect.Height() <= 0)
            return;
        // The sizes are the outer ones, the frame included where the window system knows it: the
        // native window is made now so that it can tell.
        w->winId();
        const QMargins frame = w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
        // An outer size of 800 x 600 with margins of 8 left, right and bottom and 31 on top leaves
        // a client area of 784 x 561.
        w->resize(std::max(rect.Width() - frame.left() - frame.right(), 1),
                  std::max(rect.Height() - frame.top() - frame.bottom(), 1));
        w->move(rect.left, rect.top);
    } else {
        w->setGeometry(rect.left, rect.top, std::max(rect.Width(), 0), std::max(rect.Height(), 0));
    }
}

NativeWindow* NativeFromWidget(const QObject* object) {
    for (const QObject* o = object; o; o = o->parent()) {
        const QVariant v = o->property(kWndProperty);
        if (v.isValid())
            return reinterpret_cast<NativeWindow*>(v.value<quintptr>());
        auto* w = qobject_cast<const QWidget*>(o);
        // The property is tested first, so a top-level window that has one is still found; one
        // without it ends the search before its parent can be taken for the owner.
        if (w && w->isWindow())
            return nullptr;
    }
    return nullptr;
}

CWnd* WndFromWidget(const QObject* object) {
    NativeWindow* native = NativeFromWidget(object);
    return native ? &native->Owner() : nullptr;
}

NativeWindow* RealisationOf(native::Window* window) {
    auto* seam = dynamic_cast<SeamWindowBase*>(window);
    return seam ? &seam->Realisation() : nullptr;
}

} // namespace platform::qt
