#pragma once
// Command targets and message maps: plain tables of (message, notification code, id) -> handler.

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/Gdi.h"
#include "platform/Messages.h"
#include "platform/text/CString.h"

class CObject;
class CCmdTarget;
class CCmdUI;
class CWnd;
class CDC;
struct CREATESTRUCT;

struct CRuntimeClass {
    const char* m_lpszClassName;
    CObject* (*m_pfnCreateObject)(); // the caller owns the new object
    CObject* CreateObject() const { return m_pfnCreateObject(); }
};

class CObject {
public:
    virtual ~CObject() = default;
};

// The runtime class of T, for classes the framework creates (document, frame, view).
template <class T> const CRuntimeClass* RuntimeClass() {
    static const CRuntimeClass rc{typeid(T).name(), [] { return static_cast<CObject*>(new T); }};
    return &rc;
}

using MsgThunk = LRESULT (*)(CCmdTarget& target, WPARAM wParam, LPARAM lParam);

struct MessageEntry {
    UINT message; // WM_COMMAND for commands, update handlers and control notifications
    UINT code;    // CN_COMMAND, CN_UPDATE_COMMAND_UI or a control's notification code
    UINT id;      // command or control id; 0 for window messages
    UINT lastId;  // for a range of ids, else equal to id
    MsgThunk thunk;
};

struct MessageMap {
    const MessageMap* (*base)(); // null at the root
    std::span<const MessageEntry> entries;
};

// What WM_CTLCOLOR carries in its lParam.
struct CtlColorParams {
    CDC* pDC;
    CWnd* pWnd;
    UINT nCtlColor;
};

// The state of a menu item, toolbar button or accelerator before its command runs.
class CCmdUI {
public:
    UINT m_nID = 0;
    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL bOn = TRUE) { m_bEnabled = bOn != 0; }
    virtual void SetCheck(int nCheck = 1) { m_nCheck = nCheck; }
    // The text of a status-bar pane (code page 932); menu items and buttons keep theirs.
    virtual void SetText(std::string_view text) { (void)text; }
    bool m_bEnabled = false;
    int m_nCheck = 0;
    bool m_bEnableChanged = false; // set by the routing when some target answered
};

class CCmdTarget : public CObject {
public:
    ~CCmdTarget() override = default;
    virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

    // Runs the command (nCode CN_COMMAND) or its update handler (CN_UPDATE_COMMAND_UI, with
    // pCmdUI) when this target's map has an entry for it; TRUE when it had one. CN_COMMAND with
    // a pCmdUI only asks whether a handler exists: a command without one is disabled.
    virtual BOOL OnCmdMsg(UINT nID, UINT nCode, CCmdUI* pCmdUI);

protected:
    // The first entry that matches, in the map and then in its bases in turn; null for none.
    template <class Match> const MessageEntry* FindEntry(Match match) const {
        for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr)
            for (const MessageEntry& e : map->entries)
                if (match(e))
                    return &e;
        return nullptr;
    }
};

// Builders of message-map entries. Handler signatures follow the messages they crack.
namespace msgmap {

template <class F> struct MemberOf;
template <class C, class R, class... A> struct MemberOf<R (C::*)(A...)> { using Class = C; };

template <auto F> using ClassOf = typename MemberOf<decltype(F)>::Class;

template <auto F> LRESULT CommandThunk(CCmdTarget& t, WPARAM id, LPARAM) {
    // A handler that serves several ids is told which one came.
    if constexpr (std::is_invocable_v<decltype(F), ClassOf<F>&, UINT>)
        (static_cast<ClassOf<F>&>(t).*F)(static_cast<UINT>(id));
    else
        (static_cast<ClassOf<F>&>(t).*F)();
    return 1;
}

template <auto F> LRESULT CommandRangeThunk(CCmdTarget& t, WPARAM id, LPARAM) {
    (static_cast<ClassOf<F>&>(t).*F)(static_cast<UINT>(id));
    return 1;
}

template <auto F> LRESULT UpdateThunk(CCmdTarget& t, WPARAM, LPARAM l) {
    (static_cast<ClassOf<F>&>(t).*F)(reinterpret_cast<CCmdUI*>(l));
    return 1;
}

} // namespace msgmap

// The entries of a message map, each built from the handler it calls:
//   msgmap::Command<ID_FILE_NEW, &C::OnFileNew>()          void Handler(), or (UINT id)
//   msgmap::CommandRange<First, Last, &C::OnRange>()       void Handler(UINT id)
//   msgmap::UpdateCommand<ID_EDIT_CUT, &C::OnUpdateCut>()  void Handler(CCmdUI*)
//   msgmap::Notify<CBN_SELCHANGE, IDC_BOX, &C::OnChange>() void Handler()
//   msgmap::NotifyRange<EN_CHANGE, 0, 0xFFFF, &C::F>()     void Handler()
//   msgmap::Message<WM_X, &C::OnX>()                       the message's own signature:
//     WM_CREATE                      int Handler(CREATESTRUCT*)
//     WM_DESTROY, WM_CLOSE           void Handler()
//     WM_CHAR, WM_KEYDOWN, WM_KEYUP  void Handler(UINT nChar, UINT nRepCnt, UINT nFlags)
//     WM_CTLCOLOR                    HBRUSH Handler(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
//     WM_DROPFILES                   void Handler(std::span<const std::string> paths)
// A map's locals are always `static constexpr MessageEntry kEntries[]` and
// `static constexpr MessageMap kMap{&Base::GetThisMessageMap, kEntries}`.
namespace msgmap {

template <UINT Id, auto F> constexpr MessageEntry Command() {
    return {WM_COMMAND, CN_COMMAND, Id, Id, &CommandThunk<F>};
}
template <UINT First, UINT Last, auto F> constexpr MessageEntry CommandRange() {
    return {WM_COMMAND, CN_COMMAND, First, Last, &CommandRangeThunk<F>};
}
template <UINT Id, auto F> constexpr MessageEntry UpdateCommand() {
    return {WM_COMMAND, CN_UPDATE_COMMAND_UI, Id, Id, &UpdateThunk<F>};
}
template <UINT Code, UINT Id, auto F> constexpr MessageEntry Notify() {
    return {WM_COMMAND, Code, Id, Id, &CommandThunk<F>};
}
template <UINT Code, UINT First, UINT Last, auto F> constexpr MessageEntry NotifyRange() {
    return {WM_COMMAND, Code, First, Last, &CommandThunk<F>};
}

template <UINT Msg, auto F> LRESULT MessageThunk(CCmdTarget& t, WPARAM w, LPARAM l) {
    auto& obj = static_cast<ClassOf<F>&>(t);
    if constexpr (Msg == WM_CREATE) {
        return (obj.*F)(reinterpret_cast<CREATESTRUCT*>(l));
    } else if constexpr (Msg == WM_DESTROY || Msg == WM_CLOSE) {
        (obj.*F)();
        return 0;
    } else if constexpr (Msg == WM_CHAR || Msg == WM_KEYDOWN || Msg == WM_KEYUP) {
        // lParam: the repeat count, then the key's flags.
        (obj.*F)(static_cast<UINT>(w), LoWord(static_cast<std::uintptr_t>(l)),
                 HiWord(static_cast<std::uintptr_t>(l)));
        return 0;
    } else if constexpr (Msg == WM_CTLCOLOR) {
        auto* p = reinterpret_cast<CtlColorParams*>(l);
        return reinterpret_cast<LRESULT>((obj.*F)(p->pDC, p->pWnd, p->nCtlColor));
    } else if constexpr (Msg == WM_DROPFILES) {
        (obj.*F)(*reinterpret_cast<const std::span<const std::string>*>(l));
        return 0;
    } else {
        static_assert(Msg == WM_CREATE, "no cracker for this message");
    }
}

template <UINT Msg, auto F> constexpr MessageEntry Message() {
    return {Msg, 0, 0, 0, &MessageThunk<Msg, F>};
}

} // namespace msgmap
