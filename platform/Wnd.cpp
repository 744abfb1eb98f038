// CWnd: creation, destruction, the message path and the window operations, on Qt widgets.

#include "platform/Wnd.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include "platform/FrameWnd.h"
#include "platform/WinApp.h"
#include "platform/detail/Keys.h"
#include "platform/detail/Layer.h"
#include "platform/detail/NativeWindow.h"
#include "platform/detail/Services.h"

using platform::detail::NativeWindow;

namespace {

// A message waiting in the UI thread's queue.
class PostedMessage : public QEvent {
public:
    PostedMessage(UINT message, WPARAM wParam, LPARAM lParam,
                  std::shared_ptr<std::atomic<int>> counter)
        : QEvent(Type()), m_message(message), m_wParam(wParam), m_lParam(lParam),
          m_counter(std::move(counter)) {
        if (m_counter)
            ++*m_counter;
    }
    ~PostedMessage() override {
        if (m_counter)
            --*m_counter;
    }
    static QEvent::Type Type() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    UINT m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;

private:
    std::shared_ptr<std::atomic<int>> m_counter;
};

constexpr const char* kWndProperty = "ranvel.wnd";

} // namespace

namespace platform::detail {

// Receives the posted messages of one window; deleting it drops those still queued.
class Mailbox : public QObject {
public:
    explicit Mailbox(NativeWindow& native) : m_native(native) {}
    bool event(QEvent* e) override {
        if (e->type() != PostedMessage::Type())
            return QObject::event(e);
        auto* m = static_cast<PostedMessage*>(e);
        CWnd& wnd = m_native.Owner();
        if (wnd.Native() == &m_native && !m_native.IsBeingDestroyed())
            wnd.WindowProc(m->m_message, m->m_wParam, m->m_lParam);
        return true;
    }

private:
    NativeWindow& m_native;
};

NativeWindow::NativeWindow(CWnd& owner) : m_owner(owner) {}

NativeWindow::~NativeWindow() {
    SetParent(nullptr);
}

QObject& NativeWindow::Mailbox() {
    if (!m_mailbox)
        m_mailbox = std::make_unique<platform::detail::Mailbox>(*this);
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
        const CString text = Text();
        if (lParam)
            *reinterpret_cast<CString*>(lParam) = text;
        return text.GetLength();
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
        auto* p = reinterpret_cast<CtlColorParams*>(lParam);
        if (p && p->pDC) {
            p->pDC->SetTextColor(GetSysColor(COLOR_BTNTEXT));
            p->pDC->SetBkColor(GetSysColor(COLOR_BTNFACE));
        }
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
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
        // The sizes are the outer ones, the frame included where the platform knows it: the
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

QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

COLORREF FromQColor(const QColor& c) {
    return RGB(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
               static_cast<std::uint8_t>(c.blue()));
}

} // namespace platform::detail

using namespace platform::detail;

// ---- System colours and metrics

namespace {

// The classic colours, for when no application palette exists yet.
COLORREF DefaultSysColor(int nIndex) {
    switch (nIndex) {
    case COLOR_BTNFACE:
        return RGB(240, 240, 240);
    case COLOR_BTNSHADOW:
        return RGB(160, 160, 160);
    case COLOR_BTNHIGHLIGHT:
        return RGB(255, 255, 255);
    case COLOR_WINDOW:
        return RGB(255, 255, 255);
    default:
        return RGB(0, 0, 0);
    }
}

} // namespace

COLORREF GetSysColor(int nIndex) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return DefaultSysColor(nIndex);
    const QPalette pal = QGuiApplication::palette();
    switch (nIndex) {
    case COLOR_BTNFACE:
        return FromQColor(pal.color(QPalette::Active, QPalette::Button));
    case COLOR_BTNTEXT:
        return FromQColor(pal.color(QPalette::Active, QPalette::ButtonText));
    case COLOR_BTNSHADOW:
        return FromQColor(pal.color(QPalette::Active, QPalette::Dark));
    case COLOR_BTNHIGHLIGHT:
        return FromQColor(pal.color(QPalette::Active, QPalette::Light));
    case COLOR_WINDOW:
        return FromQColor(pal.color(QPalette::Active, QPalette::Base));
    case COLOR_WINDOWTEXT:
        return FromQColor(pal.color(QPalette::Active, QPalette::Text));
    default:
        return DefaultSysColor(nIndex);
    }
}

HBRUSH GetSysColorBrush(int nIndex) {
    if (AppServices* s = Services())
        return s->SysColorBrush(nIndex);
    // Without a running application the classic colours, which never change.
    static const HBRUSH__ face{DefaultSysColor(COLOR_BTNFACE)};
    static const HBRUSH__ shadow{DefaultSysColor(COLOR_BTNSHADOW)};
    static const HBRUSH__ white{DefaultSysColor(COLOR_WINDOW)};
    static const HBRUSH__ black{DefaultSysColor(COLOR_BTNTEXT)};
    switch (nIndex) {
    case COLOR_BTNFACE:
        return &face;
    case COLOR_BTNSHADOW:
        return &shadow;
    case COLOR_BTNHIGHLIGHT:
    case COLOR_WINDOW:
        return &white;
    default:
        return &black;
    }
}

int GetSystemMetrics(int nIndex) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    switch (nIndex) {
    case SM_CXSCREEN:
        return screen->geometry().width();
    case SM_CYSCREEN:
        return screen->geometry().height();
    default:
        return 0;
    }
}

// ---- Message maps

BOOL CCmdTarget::OnCmdMsg(UINT nID, UINT nCode, CCmdUI* pCmdUI) {
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const MessageEntry& e : map->entries) {
            if (e.message != WM_COMMAND || e.code != nCode || nID < e.id || nID > e.lastId)
                continue;
            if (nCode == CN_UPDATE_COMMAND_UI) {
                if (!pCmdUI)
                    return FALSE;
                pCmdUI->m_nID = nID;
                e.thunk(*this, nID, reinterpret_cast<LPARAM>(pCmdUI));
                pCmdUI->m_bEnableChanged = true;
                return TRUE;
            }
            if (pCmdUI) // only asked whether a handler exists
                return TRUE;
            e.thunk(*this, nID, 0);
            return TRUE;
        }
    }
    return FALSE;
}

const MessageMap* CCmdTarget::GetThisMessageMap() {
    static constexpr MessageMap map{nullptr, {}};
    return &map;
}

const MessageMap* CWnd::GetThisMessageMap() {
    static constexpr MessageMap map{&CCmdTarget::GetThisMessageMap, {}};
    return &map;
}

// ---- CWnd

CWnd::CWnd() = default;

CWnd::~CWnd() {
    DestroyWindow();
}

void CWnd::AttachNative(std::unique_ptr<NativeWindow> native) {
    m_native = std::move(native);
    if (m_native && m_native->Widget())
        m_native->Widget()->setProperty(kWndProperty,
                                        QVariant::fromValue(reinterpret_cast<quintptr>(this)));
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) {
    return TRUE;
}

BOOL CWnd::CreateEx(UINT dwExStyle, std::string_view className, std::string_view windowName,
                    UINT dwStyle, const CRect& rect, CWnd* pParentWnd, UINT nID,
                    LPARAM lpCreateParams) {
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
    if (!PreCreateWindow(cs))
        return FALSE;

    const NativeFactory factory = FindWindowClass(cs.lpszClass.View());
    if (!factory)
        return FALSE;
    QWidget* parentWidget = nullptr;
    if (cs.hwndParent) {
        if (!cs.hwndParent->m_native)
            return FALSE;
        parentWidget = cs.hwndParent->m_native->ChildParent();
    }
    auto native = factory(*this, cs, parentWidget);
    if (!native || !native->Widget())
        return FALSE;
    native->SetStyles(cs.style, cs.dwExStyle, cs.id);
    native->SetParent(cs.hwndParent);
    AttachNative(std::move(native));
    if (cs.hwndParent && !(cs.style & WS_VISIBLE))
        m_native->SetShown(false);
    m_native->ApplyCreateGeometry(cs);
    if (!cs.lpszName.IsEmpty())
        m_native->SetText(cs.lpszName.View());

    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    if (!m_native)
        return FALSE;
    if (cs.style & WS_VISIBLE)
        m_native->SetShown(true);
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (!m_native || m_native->IsBeingDestroyed())
        return FALSE;
    m_native->MarkBeingDestroyed();
    // The window hears of its end while its children still exist.
    SendMessage(WM_DESTROY);
    const std::vector<CWnd*> children = m_native->Children();
    for (CWnd* child : children)
        child->DestroyWindow();

    QPointer<QWidget> widget = m_native->Widget();
    if (widget)
        widget->setProperty(kWndProperty, QVariant());
    std::unique_ptr<NativeWindow> native = std::move(m_native);
    native.reset();
    delete widget.data();

    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        // The message loop ends with the main window; without a loop running there is none to
        // end (and Qt would make the next modal loop return at once).
        if (QThread::currentThread()->loopLevel() > 0)
            QCoreApplication::exit(0);
    }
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

CFrameWnd* CWnd::GetParentFrame() const {
    for (CWnd* p = GetParent(); p; p = p->GetParent())
        if (auto* frame = dynamic_cast<CFrameWnd*>(p))
            return frame;
    return nullptr;
}

CWnd* CWnd::GetDlgItem(int nID) const {
    if (!m_native)
        return nullptr;
    for (CWnd* child : m_native->Children())
        if (child->GetDlgCtrlID() == static_cast<UINT>(nID))
            return child;
    return nullptr;
}

UINT CWnd::GetStyle() const {
    if (!m_native)
        return 0;
    return (m_native->Style() & ~WS_VISIBLE) | (m_native->IsShown() ? WS_VISIBLE : 0);
}

UINT CWnd::GetExStyle() const {
    return m_native ? m_native->ExStyle() : 0;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_native)
        return 0;
    return WindowProc(message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_native || !QCoreApplication::instance())
        return FALSE;
    AppServices* services = Services();
    QCoreApplication::postEvent(
        &m_native->Mailbox(),
        new PostedMessage(message, wParam, lParam, services ? services->PostedCounter() : nullptr));
    return TRUE;
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* item = GetDlgItem(nID);
    return item ? item->SendMessage(message, wParam, lParam) : 0;
}

void CWnd::SetWindowText(std::string_view text) {
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(&text));
}

void CWnd::GetWindowText(CString& text) const {
    text = CString();
    const_cast<CWnd*>(this)->SendMessage(WM_GETTEXT, 0, reinterpret_cast<LPARAM>(&text));
}

CString CWnd::GetWindowText() const {
    CString text;
    GetWindowText(text);
    return text;
}

int CWnd::GetWindowTextLength() const {
    return static_cast<int>(const_cast<CWnd*>(this)->SendMessage(WM_GETTEXTLENGTH));
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    if (!m_native)
        return FALSE;
    const BOOL wasVisible = m_native->IsShown() ? TRUE : FALSE;
    m_native->SetShown(nCmdShow != SW_HIDE);
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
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

void CWnd::MoveWindow(const CRect& rect, BOOL bRepaint) {
    if (!m_native)
        return;
    CREATESTRUCT cs;
    cs.hwndParent = GetParent();
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.Width();
    cs.cy = rect.Height();
    m_native->ApplyCreateGeometry(cs);
    if (bRepaint)
        m_native->Widget()->update();
}

void CWnd::GetWindowRect(CRect* rect) const {
    if (!rect)
        return;
    *rect = CRect();
    if (!m_native)
        return;
    const QWidget* w = m_native->Widget();
    const QRect r =
        w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    *rect = CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

void CWnd::GetClientRect(CRect* rect) const {
    if (!rect)
        return;
    *rect = CRect();
    if (!m_native)
        return;
    const QWidget* w = m_native->ChildParent();
    *rect = CRect(0, 0, w->width(), w->height());
}

void CWnd::DragAcceptFiles(BOOL bAccept) {
    if (m_native)
        m_native->Widget()->setAcceptDrops(bAccept != FALSE);
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    if (!m_native)
        return FALSE;
    const BOOL wasDisabled = m_native->Widget()->isEnabled() ? FALSE : TRUE;
    m_native->Widget()->setEnabled(bEnable != FALSE);
    return wasDisabled;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const CurrentMessage current{message, wParam, lParam};
    const CurrentMessage* saved = std::exchange(m_current, &current);
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    m_current = saved;
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT result = 0;
    BOOL handled = FALSE;
    if (message == WM_COMMAND) {
        handled = OnCommand(wParam, lParam);
    } else {
        for (const MessageMap* map = GetMessageMap(); map && !handled;
             map = map->base ? map->base() : nullptr) {
            for (const MessageEntry& e : map->entries) {
                if (e.message == message) {
                    result = e.thunk(*this, wParam, lParam);
                    handled = TRUE;
                    break;
                }
            }
        }
    }
    if (handled && pResult)
        *pResult = result;
    return handled;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT nID = static_cast<UINT>(wParam & 0xFFFF);
    // Menus and accelerators name no control; their code is the command's.
    const UINT nCode = lParam == 0 ? CN_COMMAND : static_cast<UINT>((wParam >> 16) & 0xFFFF);
    return OnCmdMsg(nID, nCode, nullptr);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return m_native ? m_native->DefWindowProc(message, wParam, lParam) : 0;
}

LRESULT CWnd::Default() {
    if (!m_current)
        return 0;
    return DefWindowProc(m_current->message, m_current->wParam, m_current->lParam);
}

int CWnd::OnCreate(LPCREATESTRUCT) {
    return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnClose() {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd*, UINT) {
    if (pDC) {
        pDC->SetTextColor(GetSysColor(COLOR_BTNTEXT));
        pDC->SetBkColor(GetSysColor(COLOR_BTNFACE));
    }
    return GetSysColorBrush(COLOR_BTNFACE);
}
