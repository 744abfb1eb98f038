// CWnd's window over the seam (platform/native/Window.h): creation and destruction, the window
// tree, style and id, posted messages, the window operations; and what the native window tells
// the window, as the layer's rules have it (CWnd::Owner).

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "platform/Clipboard.h"
#include "platform/CommandStrings.h"
#include "platform/CommandUI.h"
#include "platform/ControlBar.h"
#include "platform/ControlRules.h"
#include "platform/DialogBar.h"
#include "platform/FrameWnd.h"
#include "platform/LayerStrings.h"
#include "platform/RunningResources.h"
#include "platform/WinApp.h"
#include "platform/WindowClasses.h"
#include "platform/Wnd.h"
#include "platform/native/Bars.h"
#include "platform/native/Controls.h"
#include "platform/native/Desktop.h"
#include "platform/text/Cp932.h"

namespace native = platform::native;

namespace {

// Creates, runs and destroys the native window behind a CWnd. CreateEx turns a class name into a
// window kind, has the seam make the window and announces it with WM_CREATE; DestroyWindow undoes
// this in the opposite direction, children before their parent. Input and questions from the
// native window come in through CWnd::Owner, which turns them into messages, frame commands or
// direct answers. Messages without a handler end in DefWindowProc, which acts on the native
// window. Most operations check m_window first, so they can be called before creation and after
// destruction.
struct WindowClass {
    std::string_view name;
    native::WindowKind kind;
};

constexpr std::array kWindowClasses{
    WindowClass{"", native::WindowKind::Generic},
    WindowClass{"STATIC", native::WindowKind::Static},
    WindowClass{"BUTTON", native::WindowKind::Button},
    WindowClass{"COMBOBOX", native::WindowKind::ComboBox},
    WindowClass{"EDIT", native::WindowKind::Edit},
    WindowClass{platform::kFrameClass, native::WindowKind::Frame},
    WindowClass{platform::kToolBarClass, native::WindowKind::ToolBar},
    WindowClass{platform::kStatusBarClass, native::WindowKind::StatusBar},
    WindowClass{platform::kDialogBarClass, native::WindowKind::DialogBar},
    WindowClass{platform::kDialogClass, native::WindowKind::Dialog},
};

// Null for a class the layer does not know; names compare without regard to case.
std::optional<native::WindowKind> KindOfClass(std::string_view name) {
    for (const WindowClass& c : kWindowClasses)
        if (cp932::EqualsIgnoringCase(c.name, name))
            return c.kind;
    return std::nullopt;
}

// A frame counts as its own frame here, whereas GetParentFrame begins one level up.
CFrameWnd* FrameOf(CWnd& wnd) {
    if (auto* frame = dynamic_cast<CFrameWnd*>(&wnd))
        return frame;
    return wnd.GetParentFrame();
}

// Null for null; otherwise the last window on the way up that has no parent.
CWnd* TopLevelOf(CWnd* wnd) {
    while (wnd && wnd->GetParent())
        wnd = wnd->GetParent();
    return wnd;
}

// The window itself is examined too, then its ancestors.
CDialogBar* DialogBarOf(CWnd* wnd) {
    for (; wnd; wnd = wnd->GetParent())
        if (auto* bar = dynamic_cast<CDialogBar*>(wnd))
            return bar;
    return nullptr;
}

} // namespace

// The native window's way back to its CWnd. It is made in the constructor and stays across
// destruction and renewed creation. As m_owner is declared before m_window, the native window is
// destroyed first and does not outlast the owner it was given.
class CWnd::Owner final : public native::WindowOwner {
public:
    explicit Owner(CWnd& wnd) : m_wnd(wnd) {}

    std::intptr_t Send(std::uint32_t message, std::uintptr_t wParam,
                       std::intptr_t lParam) override {
        return m_wnd.SendMessage(message, wParam, lParam);
    }
    void Post(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override {
        m_wnd.PostMessage(message, wParam, lParam);
    }
    void Notify(std::uint32_t code) override {
        // The code travels in the high word and the control's handle in lParam; a handle that is
        // not null is how OnCommand tells a control from a menu. Without a parent the notification
        // is dropped.
        if (CWnd* parent = m_wnd.GetParent())
            parent->SendMessage(WM_COMMAND, MakeWParam(m_wnd.GetDlgCtrlID(), code),
                                reinterpret_cast<LPARAM>(m_wnd.GetSafeHwnd()));
    }

    void Command(std::uint32_t id) override {
        // Carried out only when its update handler enables it.
        if (CFrameWnd* frame = FrameOf(m_wnd))
            platform::ExecuteCommand(*frame, id);
    }
    native::CommandState QueryCommand(std::uint32_t id) override {
        CFrameWnd* frame = FrameOf(m_wnd);
        // Without a frame there is nobody to ask, and the default state is the answer.
        if (!frame)
            return {};
        const platform::CommandUIState state = platform::QueryCommandUI(*frame, id);
        return {state.enabled, state.checkSet, state.check != 0};
    }

    bool TakesKeys() override {
        // Modal dialogs keep the toolkit's own keyboard handling (Tab, Enter, Esc).
        return FrameOfKeys() != nullptr;
    }
    bool PreTranslateKey(const native::KeyStroke& key) override {
        CFrameWnd* frame = FrameOfKeys();
        // Releases are left to the ordinary handling, so an accelerator acts once, on the press.
        if (!frame || key.release)
            return false;
        if (const std::optional<UINT> command = frame->FindAccelerator(key.vk, key.modifiers)) {
            // Consumed whether or not its update handler enables it.
            platform::ExecuteCommand(*frame, *command);
            return true;
        }
        // Accelerators come first; only then does a surrounding dialog bar get the key, if there
        // is one.
        CDialogBar* bar = DialogBarOf(&m_wnd);
        return bar && bar->HandleDialogKey(&m_wnd, key);
    }
    bool ClaimsShortcut(const native::KeyStroke& key) override {
        // Alt keys that are no accelerator stay the menu bar's mnemonics.
        if (!key.modifiers.alt || key.modifiers.ctrl)
            return true;
        const CFrameWnd* frame = FrameOfKeys();
        return frame && frame->FindAccelerator(key.vk, key.modifiers);
    }

    // The device context only carries colours: the parent's WM_CTLCOLOR handling sets text and
    // background on it and returns the brush. The brush is read after the message has returned, so
    // a handler must not return one that ends with the handler.
    native::Colours ControlColours() override {
        CDC dc;
        CtlColorParams params{&dc, &m_wnd, ColourKind()};
        HBRUSH brush = nullptr;
        if (CWnd* parent = m_wnd.GetParent())
            brush = reinterpret_cast<HBRUSH>(
                parent->SendMessage(WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&params)));
        if (!brush)
            brush = DefaultControlColours(&dc, params.nCtlColor);
        return {dc.GetTextColor(), dc.GetBkColor(), brush->colour};
    }

    std::vector<native::ContextMenuItem> ContextMenu() override {
        // An edit control's: what applies to its selection now.
        const auto* edit = platform::SeamOf<native::EditWindow>(&m_wnd);
        if (!edit)
            return {};
        // The anchor lies behind the caret when the selection was made backwards: anchor 7 and
        // caret 3 give 3 to 7. In an empty text start, end and size are all 0, which counts as
        // everything selected and disables "select all".
        const std::size_t start = std::min(edit->Anchor(), edit->Caret());
        const std::size_t end = std::max(edit->Anchor(), edit->Caret());
        const bool selected = start != end;
        const bool all = start == 0 && end == edit->Size();
        const auto text = [](UINT id) { return std::string(AfxLoadString(id).View()); };
        return {
            {text(IDS_LAYER_EDIT_UNDO), m_wnd.SendMessage(EM_CANUNDO) != 0, WM_UNDO, 0},
            {},
            {text(IDS_LAYER_EDIT_CUT), selected, WM_CUT, 0},
            {text(IDS_LAYER_EDIT_COPY), selected, WM_COPY, 0},
            {text(IDS_LAYER_EDIT_PASTE), IsClipboardFormatAvailable(CF_TEXT) != FALSE, WM_PASTE, 0},
            {text(IDS_LAYER_EDIT_DELETE), selected, WM_CLEAR, 0},
            {},
            {text(IDS_LAYER_EDIT_SELECT_ALL), !all, EM_SETSEL, -1},
        };
    }
    void ContentsChanged() override {
        m_wnd.SendMessage(WM_COMMAND, MakeWParam(m_wnd.GetDlgCtrlID(), EN_CHANGE), 0);
    }
    std::vector<RecentFile> RecentFiles() override {
        std::vector<RecentFile> files;
        const CWinApp* app = AfxGetApp();
        if (!app)
            return files;
        for (const std::string& path : app->RecentFiles()) {
            // The id follows from the position: the first path gets ID_FILE_MRU_FIRST, the second
            // the next number. Paths beyond ID_FILE_MRU_LAST are left out.
            const UINT id = ID_FILE_MRU_FIRST + static_cast<UINT>(files.size());
            if (id > ID_FILE_MRU_LAST)
                break;
            const std::optional<std::string_view> prompt = platform::AppString(id);
            files.push_back({path, std::string(prompt ? platform::PromptOf(*prompt) : "")});
        }
        return files;
    }

    CWnd& m_wnd;

private:
    // The frame whose keys this window's keyboard input is: a top-level frame's own window.
    CFrameWnd* FrameOfKeys() const {
        // A window inside a top-level dialog gets null, and so do its keys' accelerators. The
        // second test asks that the frame's native window is a frame window as well.
        auto* frame = dynamic_cast<CFrameWnd*>(TopLevelOf(&m_wnd));
        return frame && platform::SeamOf<native::FrameWindow>(frame) ? frame : nullptr;
    }
    UINT ColourKind() const {
        switch (m_wnd.m_kind) {
        case native::WindowKind::Edit:
        // A combo box is coloured like an edit control.
        case native::WindowKind::ComboBox:
            return CTLCOLOR_EDIT;
        case native::WindowKind::Button:
            return CTLCOLOR_BTN;
        default:
            return CTLCOLOR_STATIC;
        }
    }
};

// The cast is unchecked, so the owner must be one that a CWnd handed to MakeWindow.
CWnd& platform::WndOf(native::WindowOwner& owner) {
    return static_cast<CWnd::Owner&>(owner).m_wnd;
}

CWnd::CWnd() : m_owner(std::make_unique<Owner>(*this)) {}

// Virtual calls made from here reach CWnd's own versions. A derived class whose WM_DESTROY handler
// or PostNcDestroy has to run must call DestroyWindow before its destructor is done.
CWnd::~CWnd() {
    DestroyWindow();
}

BOOL CWnd::CreateEx(UINT dwExStyle, std::string_view className, std::string_view windowName,
                    UINT dwStyle, const CRect& rect, CWnd* pParentWnd, UINT nID,
                    LPARAM lpCreateParams) {
    // One object has one native window at a time; after DestroyWindow it can be created again.
    if (m_window)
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
    // PreCreateWindow may change the structure, so from here on cs is used and not the parameters.
    if (!PreCreateWindow(cs))
        return FALSE;

    const std::optional<native::WindowKind> kind = KindOfClass(cs.lpszClass.View());
    if (!kind)
        return FALSE;
    native::Window* parent = nullptr;
    if (cs.hwndParent) {
        parent = cs.hwndParent->GetSafeHwnd();
        // A parent that is named but has no window is a failure, not a reason to make a top-level
        // window.
        if (!parent)
            return FALSE;
    }
    native::CreateParams params;
    params.kind = *kind;
    params.style = cs.style;
    params.exStyle = cs.dwExStyle;
    params.id = cs.id;
    // The seam takes edges where cs has a size: x 10 and cx 80 give a right edge of 90.
    params.rect = {cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
    if (const auto* bar = dynamic_cast<const CControlBar*>(this))
        params.barStyle = bar->GetBarStyle();
    // A dialog without a parent is owned by the main window, if there is one. The test against
    // this keeps a dialog that is itself the main window from owning itself.
    if (!parent && *kind == native::WindowKind::Dialog)
        if (const CWinApp* app = AfxGetApp(); app && app->m_pMainWnd != this)
            params.owner = app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
    // Until m_window is set SendMessage returns 0, so anything the native window sends while it is
    // being made reaches no handler.
    std::unique_ptr<native::Window> window = native::MakeWindow(*m_owner, params, parent);
    if (!window)
        return FALSE;
    m_window = std::move(window);
    // A native window that handles its own messages needs no rules from the layer; the edit rules
    // and the combo box handling are set up only where this cast gives null.
    m_ownMessages = dynamic_cast<native::OwnMessages*>(m_window.get());
    m_editRules.reset();
    m_ruledEdit = nullptr;
    m_ruledCombo = nullptr;
    if (!m_ownMessages && *kind == native::WindowKind::Edit) {
        m_ruledEdit = dynamic_cast<native::EditWindow*>(m_window.get());
        if (m_ruledEdit)
            m_editRules = std::make_unique<platform::EditRules>();
    }
    if (!m_ownMessages && *kind == native::WindowKind::ComboBox)
        m_ruledCombo = dynamic_cast<native::ComboBoxWindow*>(m_window.get());
    m_kind = *kind;
    m_style = cs.style;
    m_id = cs.id;
    // Has to exist before WM_CREATE: a message posted by its handler would otherwise hold an
    // expired pointer and be dropped.
    m_alive = std::make_shared<CWnd*>(this);
    // Linked before WM_CREATE, so that the handler already finds its parent.
    SetParent(cs.hwndParent);
    if (!cs.lpszName.IsEmpty())
        m_window->SetText(cs.lpszName.View());

    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // The WM_CREATE handler may have destroyed the window without returning -1.
    if (!m_window)
        return FALSE;
    // Shown last, when the WM_CREATE handler has finished its work.
    if (cs.style & WS_VISIBLE)
        m_window->Show(true);
    return TRUE;
}

// Leaves the old parent's list before joining the new one, so the window is in one list at most;
// null only takes it out.
void CWnd::SetParent(CWnd* parent) {
    if (m_parent)
        std::erase(m_parent->m_children, this);
    m_parent = parent;
    if (m_parent)
        m_parent->m_children.push_back(this);
}

BOOL CWnd::DestroyWindow() {
    // A second call from a WM_DESTROY handler, or from anything else on the way, ends here instead
    // of destroying twice.
    if (!m_window || m_destroying)
        return FALSE;
    m_destroying = true;
    // What is still posted to the window is dropped.
    m_alive.reset();
    // The window hears of its end while its children still exist.
    SendMessage(WM_DESTROY);
    // Walks a copy, because each child takes itself out of m_children while it is destroyed.
    const std::vector<CWnd*> children = m_children;
    for (CWnd* child : children)
        child->DestroyWindow();
    // These point into the native window and are cleared before it goes.
    m_ownMessages = nullptr;
    m_ruledEdit = nullptr;
    m_ruledCombo = nullptr;
    m_window.reset();
    SetParent(nullptr);
    m_destroying = false;

    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        // The run's loops end with the main window; without a loop running there is none to end
        // (and the next modal loop would return at once).
        if (native::LoopRuns())
            native::QuitAllLoops();
    }
    // An override finds the object already without native window and parent, and no longer the
    // main window.
    PostNcDestroy();
    return TRUE;
}

HWND CWnd::GetSafeHwnd() const {
    return m_window.get();
}

// 0 without a window, even though m_id keeps the last value.
UINT CWnd::GetDlgCtrlID() const {
    return m_window ? m_id : 0;
}

CWnd* CWnd::GetParent() const {
    return m_window ? m_parent : nullptr;
}

// Looks at direct children only; of two with the same id, the one made first is found.
CWnd* CWnd::GetDlgItem(int nID) const {
    if (!m_window)
        return nullptr;
    for (CWnd* child : m_children)
        if (child->GetDlgCtrlID() == static_cast<UINT>(nID))
            return child;
    return nullptr;
}

const std::vector<CWnd*>& CWnd::GetChildren() const {
    return m_children;
}

UINT CWnd::GetStyle() const {
    if (!m_window)
        return 0;
    // The visible bit comes from the window's present state, since m_style only remembers the one
    // from creation.
    return (m_style & ~WS_VISIBLE) | (m_window->IsShown() ? WS_VISIBLE : 0);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_window)
        return FALSE;
    // TRUE means queued, not handled. The parameters are copied but not what they point to, so a
    // pointer in lParam must stay valid until the message is delivered. The weak pointer has
    // expired once DestroyWindow has begun, also when the object has a new window by then.
    return native::PostWork([alive = std::weak_ptr<CWnd*>(m_alive), message, wParam, lParam] {
        if (const std::shared_ptr<CWnd*> wnd = alive.lock())
            (*wnd)->WindowProc(message, wParam, lParam);
    })
               ? TRUE
               : FALSE;
}

// Returns whether the window was shown before, not whether the call worked. Every value other than
// SW_HIDE simply shows it.
BOOL CWnd::ShowWindow(int nCmdShow) {
    if (!m_window)
        return FALSE;
    const BOOL wasVisible = m_window->IsShown() ? TRUE : FALSE;
    m_window->Show(nCmdShow != SW_HIDE);
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
    return m_window && m_window->IsOnScreen() ? TRUE : FALSE;
}

void CWnd::UpdateWindow() {
    if (m_window && m_window->IsOnScreen())
        m_window->PaintNow();
}

// The erase flag has no effect here.
void CWnd::Invalidate(BOOL) {
    if (m_window)
        m_window->PaintLater();
}

void CWnd::SetFocus() {
    if (m_window)
        m_window->Focus(native::FocusBy::Code);
}

void CWnd::GetWindowRect(CRect* rect) const {
    if (!rect)
        return;
    // Without a window the caller gets the default rectangle, not what was in its variable before.
    const native::Rect r = m_window ? m_window->ScreenRect() : native::Rect{};
    *rect = CRect(r.left, r.top, r.right, r.bottom);
}

void CWnd::DragAcceptFiles(BOOL bAccept) {
    if (m_window)
        m_window->AcceptDroppedFiles(bAccept != FALSE);
}

// Asks the native window's own handling first, then the edit rules or the combo box handling, then
// the general cases. An empty optional means "not mine" and passes the message on, while a result
// of 0 is an answer and ends the search.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_window)
        return 0;
    if (m_ownMessages)
        if (const std::optional<std::intptr_t> result =
                m_ownMessages->HandleMessage(message, wParam, lParam))
            return *result;
    if (m_editRules && m_ruledEdit)
        if (const std::optional<LRESULT> result =
                m_editRules->Handle(*m_ruledEdit, *m_owner, m_id, message, wParam, lParam))
            return *result;
    if (m_ruledCombo)
        if (const std::optional<LRESULT> result =
                platform::HandleComboBoxMessage(*m_ruledCombo, message, wParam, lParam))
            return *result;
    switch (message) {
    case WM_SETTEXT:
        // lParam points to a string_view, not to characters, so the text brings its own length;
        // null clears the text.
        m_window->SetText(lParam ? *reinterpret_cast<const std::string_view*>(lParam)
                                 : std::string_view{});
        return TRUE;
    case WM_GETTEXT: {
        std::string text = m_window->Text();
        // Read before the text is moved into the caller's string; it counts bytes. With a null
        // lParam only the length is given.
        const auto length = static_cast<LRESULT>(text.size());
        if (lParam)
            *reinterpret_cast<CString*>(lParam) = CString(std::move(text));
        return length;
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(m_window->Text().size());
    case WM_KEYDOWN:
        m_window->DefaultKey(native::KeyMessage::Down, static_cast<std::uint32_t>(wParam));
        return 0;
    case WM_CHAR:
        m_window->DefaultKey(native::KeyMessage::Character, static_cast<std::uint32_t>(wParam));
        return 0;
    case WM_KEYUP:
        m_window->DefaultKey(native::KeyMessage::Up, static_cast<std::uint32_t>(wParam));
        return 0;
    case WM_CLOSE:
        // The default closes the window, so a WM_CLOSE handler keeps it open by not calling
        // Default.
        DestroyWindow();
        return 0;
    case WM_CTLCOLOR: {
        const auto* p = reinterpret_cast<const CtlColorParams*>(lParam);
        return reinterpret_cast<LRESULT>(
            DefaultControlColours(p ? p->pDC : nullptr, p ? p->nCtlColor : CTLCOLOR_STATIC));
    }
    default:
        return 0;
    }
}
