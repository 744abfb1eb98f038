// CWnd on Qt widgets: creation, destruction, the window tree and the window operations. The
// message path is portable (platform/Wnd.cpp).

#include "platform/Wnd.h"

#include <QCoreApplication>
#include <QThread>
#include <QWidget>

#include "platform/FrameWnd.h"
#include "platform/WinApp.h"
#include "platform/qt/app/QtSession.h"
#include "platform/qt/window/Mailbox.h"
#include "platform/qt/window/NativeWindow.h"
#include "platform/qt/window/WindowClasses.h"

using namespace platform::qt;

CWnd::CWnd() = default;

// Virtual functions reached from here run CWnd's versions, because the derived parts are already
// gone. A class whose own overrides must take part in the teardown has to call DestroyWindow
// earlier; this call then finds no native window and returns.
CWnd::~CWnd() {
    DestroyWindow();
}

void CWnd::AttachNative(std::unique_ptr<NativeWindow> native) {
    m_native = std::move(native);
    if (m_native && m_native->Widget())
        m_native->Widget()->setProperty(kWndProperty,
                                        QVariant::fromValue(reinterpret_cast<quintptr>(this)));
}

platform::native::Window* CWnd::Seam() const {
    return m_native ? &m_native->Seam() : nullptr;
}

BOOL CWnd::CreateEx(UINT dwExStyle, std::string_view className, std::string_view windowName,
                    UINT dwStyle, const CRect& rect, CWnd* pParentWnd, UINT nID,
                    LPARAM lpCreateParams) {
    // One object stands for one window at a time; a second creation is refused while the first
    // window exists.
    if (m_native)
        return FALSE;
    CREATESTRUCT cs;
    cs.lpCreateParams = lpCreateParams;
    cs.hwndParent = pParentWnd;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.Width();
    cs.cy = rect.Height();
    cs.style = dwStyle;
    cs.lpszName = CString(windowName);
    cs.lpszClass = CString(className);
    cs.dwExStyle = dwExStyle;
    cs.id = nID;
    // PreCreateWindow may change the structure or refuse the window. From here on the code reads
    // cs and no longer the arguments, so a changed class, style or parent takes effect.
    if (!PreCreateWindow(cs))
        return FALSE;

    const NativeFactory factory = FindWindowClass(cs.lpszClass.View());
    if (!factory)
        return FALSE;
    QWidget* parentWidget = nullptr;
    if (cs.hwndParent) {
        // The parent must have its own window before a child can be put in it.
        if (!cs.hwndParent->m_native)
            return FALSE;
        parentWidget = cs.hwndParent->m_native->ChildParent();
    }
    auto native = factory(*this, cs, parentWidget);
    if (!native || !native->Widget())
        return FALSE;
    native->SetStyles(cs.style, cs.id);
    native->SetParent(cs.hwndParent);
    // Attached before WM_CREATE is sent, so that the handler can already use the window, for
    // instance as the parent of its controls.
    AttachNative(std::move(native));
    if (cs.hwndParent && !(cs.style & WS_VISIBLE))
        m_native->SetShown(false);
    m_native->ApplyCreateGeometry(cs);
    if (!cs.lpszName.IsEmpty())
        m_native->SetText(cs.lpszName.View());

    // The handler gets the address of a local structure, valid only during this call. An answer of
    // -1 rejects the window, which is then destroyed again.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // The handler may have destroyed the window itself and still returned something other than -1.
    if (!m_native)
        return FALSE;
    // Shown only after WM_CREATE, so that controls made by the handler are there when the window
    // first appears.
    if (cs.style & WS_VISIBLE)
        m_native->SetShown(true);
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    // The second test stops re-entry: a WM_DESTROY handler that calls DestroyWindow again gets
    // FALSE instead of starting a second teardown.
    if (!m_native || m_native->IsBeingDestroyed())
        return FALSE;
    m_native->MarkBeingDestroyed();
    // The window hears of its end while its children still exist.
    SendMessage(WM_DESTROY);
    // A copy, so that the loop does not depend on the window's own list while children are being
    // destroyed.
    const std::vector<CWnd*> children = m_native->Children();
    for (CWnd* child : children)
        child->DestroyWindow();

    QPointer<QWidget> widget = m_native->Widget();
    if (widget)
        widget->setProperty(kWndProperty, QVariant());
    // m_native is empty from here on, so methods called while the widget is deleted find no window
    // and take their null path.
    std::unique_ptr<NativeWindow> native = std::move(m_native);
    if (const CWinApp* app = AfxGetApp(); app && app->IsDisplayLost()) {
        // The process ends without them: destroyed, they would talk to a display that is gone.
        static_cast<void>(native.release());
    } else {
        native.reset();
        delete widget.data();
    }

    // Compared after the teardown but before PostNcDestroy, while this object surely still exists.
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        // The message loop ends with the main window; without a loop running there is none to
        // end (and Qt would make the next modal loop return at once).
        if (QThread::currentThread()->loopLevel() > 0)
            QCoreApplication::exit(0);
    }
    // Nothing after this touches the object, which leaves an override free to delete it, as is
    // usual in MFC.
    PostNcDestroy();
    return TRUE;
}

HWND CWnd::GetSafeHwnd() const {
    return m_native.get();
}

UINT CWnd::GetDlgCtrlID() const {
    return m_native ? m_native->Id() : 0;
}

CWnd* CWnd::GetParent() const {
    return m_native ? m_native->Parent() : nullptr;
}

CWnd* CWnd::GetDlgItem(int nID) const {
    if (!m_native)
        return nullptr;
    // Looks at direct children only; of several with the same id the first in the list is
    // returned.
    for (CWnd* child : m_native->Children())
        if (child->GetDlgCtrlID() == static_cast<UINT>(nID))
            return child;
    return nullptr;
}

const std::vector<CWnd*>& CWnd::GetChildren() const {
    // The function returns a reference, so the empty answer needs a vector that outlives the call.
    static const std::vector<CWnd*> none;
    return m_native ? m_native->Children() : none;
}

UINT CWnd::GetStyle() const {
    if (!m_native)
        return 0;
    // The stored style dates from creation, so its WS_VISIBLE bit is replaced by the present
    // state: a window made visible and hidden since reports the bit as clear.
    return (m_native->Style() & ~WS_VISIBLE) | (m_native->IsShown() ? WS_VISIBLE : 0);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_native || !QCoreApplication::instance())
        return FALSE;
    QtSession* session = RunningSession();
    // Without a running session the message is still queued, just not counted.
    m_native->Mailbox().Post(message, wParam, lParam, session ? session->PostedCounter() : nullptr);
    return TRUE;
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    if (!m_native)
        return FALSE;
    // The result is the earlier visibility, not success: showing a hidden window returns FALSE.
    // Every command but SW_HIDE shows the window in the same way.
    const BOOL wasVisible = m_native->IsShown() ? TRUE : FALSE;
    m_native->SetShown(nCmdShow != SW_HIDE);
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
    // A child shown inside a hidden parent gives FALSE here although GetStyle reports WS_VISIBLE.
    return m_native && m_native->Widget()->isVisible() ? TRUE : FALSE;
}

void CWnd::UpdateWindow() {
    if (m_native && m_native->Widget()->isVisible())
        m_native->Widget()->repaint();
}

void CWnd::Invalidate(BOOL) {
    if (m_native)
        m_native->Widget()->update();
}

void CWnd::SetFocus() {
    if (m_native)
        m_native->Widget()->setFocus(Qt::OtherFocusReason);
}

void CWnd::GetWindowRect(CRect* rect) const {
    if (!rect)
        return;
    // Without a window the caller gets a default rectangle instead of keeping its old values.
    const platform::native::Rect r =
        m_native ? m_native->Seam().ScreenRect() : platform::native::Rect{};
    *rect = CRect(r.left, r.top, r.right, r.bottom);
}

void CWnd::DragAcceptFiles(BOOL bAccept) {
    if (m_native)
        m_native->Widget()->setAcceptDrops(bAccept != FALSE);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return m_native ? m_native->DefWindowProc(message, wParam, lParam) : 0;
}
