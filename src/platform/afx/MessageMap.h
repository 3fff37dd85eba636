// Message maps: a static table per class of which handler a message, a
// command or a notification goes to, chained to the base class's table.
//
//   class MyDialog : public CDialog { ... DECLARE_MESSAGE_MAP() };
//   BEGIN_MESSAGE_MAP(MyDialog, CDialog)
//       ON_WM_PAINT()
//       ON_BN_CLICKED(IDC_PLAY, &MyDialog::OnPlay)
//   END_MESSAGE_MAP()
//
// Handlers named by an entry macro are given as &Class::Member. Each entry
// keeps the handler as a pointer to a CCmdTarget (or CWnd) member of its
// exact signature, erased to one type; the signature kind says how to call
// it. Classes derive by single, non-virtual inheritance, as the framework
// requires for such pointers.
#pragma once

#include <bit>

#include "platform/win/Controls.h"
#include "platform/win/DropFiles.h"
#include "platform/win/WinMessages.h"

class CCmdTarget;
class CWnd;
class CDC;
class CPoint;

// Handler declarations carry this marker, as in the framework's programs.
#define afx_msg

namespace afx {

using ErasedHandler = void (CCmdTarget::*)();

// How a handler is called: which arguments are unpacked from wParam and
// lParam and what its return becomes. Named after return_arguments.
enum class Sig : unsigned char {
    End,
    // commands and notifications, called on a CCmdTarget
    cmd_v,   // void()
    cmd_b,   // BOOL(): FALSE passes the command on
    notify,  // void(NMHDR*, LRESULT*)
    // window messages, called on a CWnd
    v_v,           // void()
    v_u_l,         // void(UINT, LPARAM)            WM_SYSCOMMAND
    hcur_v,        // HCURSOR()                     WM_QUERYDRAGICON
    v_timer,       // void(UINT_PTR)                WM_TIMER
    b_dc,          // BOOL(CDC*)                    WM_ERASEBKGND
    hbr_dc_wnd_u,  // HBRUSH(CDC*, CWnd*, UINT)     WM_CTLCOLORxxx
    hbr_dc_u,      // HBRUSH(CDC*, UINT)            reflected WM_CTLCOLORxxx
    b_wnd_u_u,     // BOOL(CWnd*, UINT, UINT)       WM_SETCURSOR
    v_u_pt,        // void(UINT, CPoint)            WM_MOUSEMOVE
    v_wnd,         // void(CWnd*)                   WM_KILLFOCUS
    v_b,           // void(BOOL)                    WM_ENABLE
    i_cs,          // int(LPCREATESTRUCT)           WM_CREATE
    v_u_wnd_b,     // void(UINT, CWnd*, BOOL)       WM_ACTIVATE
    u_v,           // UINT()                        WM_GETDLGCODE
    v_u_u_sb,      // void(UINT, UINT, CScrollBar*) WM_HSCROLL
    v_i_dis,       // void(int, LPDRAWITEMSTRUCT)   WM_DRAWITEM
    v_hdrop,       // void(HDROP)                   WM_DROPFILES
    b_help,        // BOOL(HELPINFO*)               WM_HELP
    l_w_l,         // LRESULT(WPARAM, LPARAM)       ON_MESSAGE
};

struct MessageMapEntry {
    UINT message;  // WM_xxx, or WM_REFLECT_BASE + WM_xxx for a reflected one
    UINT code;     // notification code of WM_COMMAND / WM_NOTIFY entries
    UINT firstId;  // control or command id range of WM_COMMAND / WM_NOTIFY entries
    UINT lastId;
    Sig sig;
    ErasedHandler handler;
};

struct MessageMap {
    const MessageMap* (*baseMap)();  // null for the root
    const MessageMapEntry* entries;  // ends with a Sig::End entry
};

// WM_CTLCOLORxxx messages are looked up under this one message id, and the
// handler is told which kind it was (CTLCOLOR_xxx), as in the framework.
constexpr UINT kCtlColorMessage = 0x0019;

namespace detail {
// The static_cast checks that the handler has exactly the signature the
// entry calls it with; the bit copy erases that type for the table.
template <class Exact, class Member>
ErasedHandler erase(Member member) {
    Exact exact = static_cast<Exact>(member);
    static_assert(sizeof(Exact) == sizeof(ErasedHandler));
    return std::bit_cast<ErasedHandler>(exact);
}
template <class Exact>
Exact restore(ErasedHandler handler) {
    return std::bit_cast<Exact>(handler);
}
}  // namespace detail
}  // namespace afx

constexpr UINT CTLCOLOR_STATIC = 6;

using LPCREATESTRUCT = CREATESTRUCTA*;
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;
// Scroll notifications name the control as a CWnd: the trackbar is the only
// control that sends them here.
using CScrollBar = CWnd;

#define DECLARE_MESSAGE_MAP()                            \
protected:                                               \
    static const ::afx::MessageMap* GetThisMessageMap(); \
    const ::afx::MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                               \
    const ::afx::MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const ::afx::MessageMap* theClass::GetThisMessageMap() {                                 \
        using ThisClass [[maybe_unused]] = theClass;                                         \
        using TheBaseClass = baseClass;                                                      \
        static const ::afx::MessageMapEntry entries[] = {
#define END_MESSAGE_MAP()                                                                 \
    { 0, 0, 0, 0, ::afx::Sig::End, nullptr }                                              \
    }                                                                                     \
    ;                                                                                     \
    static const ::afx::MessageMap map = {&TheBaseClass::GetThisMessageMap, &entries[0]}; \
    return &map;                                                                          \
    }

// One entry of a window message with its handler's exact type.
#define AFX_WM_ENTRY_(msg, sig, type, fn) {msg, 0, 0, 0, ::afx::Sig::sig, ::afx::detail::erase<type>(&ThisClass::fn)},

#define ON_WM_SYSCOMMAND() AFX_WM_ENTRY_(WM_SYSCOMMAND, v_u_l, void (CWnd::*)(UINT, LPARAM), OnSysCommand)
#define ON_WM_PAINT() AFX_WM_ENTRY_(WM_PAINT, v_v, void (CWnd::*)(), OnPaint)
#define ON_WM_QUERYDRAGICON() AFX_WM_ENTRY_(WM_QUERYDRAGICON, hcur_v, HCURSOR (CWnd::*)(), OnQueryDragIcon)
#define ON_WM_CLOSE() AFX_WM_ENTRY_(WM_CLOSE, v_v, void (CWnd::*)(), OnClose)
#define ON_WM_DESTROY() AFX_WM_ENTRY_(WM_DESTROY, v_v, void (CWnd::*)(), OnDestroy)
#define ON_WM_TIMER() AFX_WM_ENTRY_(WM_TIMER, v_timer, void (CWnd::*)(UINT_PTR), OnTimer)
#define ON_WM_ERASEBKGND() AFX_WM_ENTRY_(WM_ERASEBKGND, b_dc, BOOL (CWnd::*)(CDC*), OnEraseBkgnd)
#define ON_WM_CTLCOLOR() \
    AFX_WM_ENTRY_(::afx::kCtlColorMessage, hbr_dc_wnd_u, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), OnCtlColor)
#define ON_WM_CTLCOLOR_REFLECT() \
    AFX_WM_ENTRY_(WM_REFLECT_BASE + ::afx::kCtlColorMessage, hbr_dc_u, HBRUSH(CWnd::*)(CDC*, UINT), CtlColor)
#define ON_WM_SETCURSOR() AFX_WM_ENTRY_(WM_SETCURSOR, b_wnd_u_u, BOOL (CWnd::*)(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_MOUSEMOVE() AFX_WM_ENTRY_(WM_MOUSEMOVE, v_u_pt, void (CWnd::*)(UINT, CPoint), OnMouseMove)
#define ON_WM_KILLFOCUS() AFX_WM_ENTRY_(WM_KILLFOCUS, v_wnd, void (CWnd::*)(CWnd*), OnKillFocus)
#define ON_WM_MOUSELEAVE() AFX_WM_ENTRY_(WM_MOUSELEAVE, v_v, void (CWnd::*)(), OnMouseLeave)
#define ON_WM_CANCELMODE() AFX_WM_ENTRY_(WM_CANCELMODE, v_v, void (CWnd::*)(), OnCancelMode)
#define ON_WM_SYSCOLORCHANGE() AFX_WM_ENTRY_(WM_SYSCOLORCHANGE, v_v, void (CWnd::*)(), OnSysColorChange)
#define ON_WM_ENABLE() AFX_WM_ENTRY_(WM_ENABLE, v_b, void (CWnd::*)(BOOL), OnEnable)
#define ON_WM_CREATE() AFX_WM_ENTRY_(WM_CREATE, i_cs, int (CWnd::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_ACTIVATE() AFX_WM_ENTRY_(WM_ACTIVATE, v_u_wnd_b, void (CWnd::*)(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_GETDLGCODE() AFX_WM_ENTRY_(WM_GETDLGCODE, u_v, UINT (CWnd::*)(), OnGetDlgCode)
#define ON_WM_HSCROLL() AFX_WM_ENTRY_(WM_HSCROLL, v_u_u_sb, void (CWnd::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_DRAWITEM() AFX_WM_ENTRY_(WM_DRAWITEM, v_i_dis, void (CWnd::*)(int, LPDRAWITEMSTRUCT), OnDrawItem)
#define ON_WM_DROPFILES() AFX_WM_ENTRY_(WM_DROPFILES, v_hdrop, void (CWnd::*)(HDROP), OnDropFiles)
#define ON_WM_HELPINFO() AFX_WM_ENTRY_(WM_HELP, b_help, BOOL (CWnd::*)(HELPINFO*), OnHelpInfo)

#define ON_MESSAGE(msg, memberFxn) \
    {msg, 0, 0, 0, ::afx::Sig::l_w_l, ::afx::detail::erase<LRESULT (CWnd::*)(WPARAM, LPARAM)>(memberFxn)},

// Commands (menus, accelerators, BN_CLICKED) and control notifications.
#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND,                  \
     0,                           \
     static_cast<UINT>(id),       \
     static_cast<UINT>(id),       \
     ::afx::Sig::cmd_v,           \
     ::afx::detail::erase<void (CCmdTarget::*)()>(memberFxn)},
#define ON_CONTROL(code, id, memberFxn) \
    {WM_COMMAND,                        \
     static_cast<UINT>(code),           \
     static_cast<UINT>(id),             \
     static_cast<UINT>(id),             \
     ::afx::Sig::cmd_v,                 \
     ::afx::detail::erase<void (CCmdTarget::*)()>(memberFxn)},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_NOTIFY(code, id, memberFxn) \
    {WM_NOTIFY,                        \
     static_cast<UINT>(code),          \
     static_cast<UINT>(id),            \
     static_cast<UINT>(id),            \
     ::afx::Sig::notify,               \
     ::afx::detail::erase<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(memberFxn)},

// Reflected to the control that sent them: the control's own class handles
// its notification before (and, when handled, instead of) its parent.
#define ON_CONTROL_REFLECT(code, memberFxn) \
    {WM_REFLECT_BASE + WM_COMMAND,          \
     static_cast<UINT>(code),               \
     0,                                     \
     0,                                     \
     ::afx::Sig::cmd_v,                     \
     ::afx::detail::erase<void (CCmdTarget::*)()>(memberFxn)},
// The handler returns FALSE to let the parent see the notification too.
#define ON_CONTROL_REFLECT_EX(code, memberFxn) \
    {WM_REFLECT_BASE + WM_COMMAND,             \
     static_cast<UINT>(code),                  \
     0,                                        \
     0,                                        \
     ::afx::Sig::cmd_b,                        \
     ::afx::detail::erase<BOOL (CCmdTarget::*)()>(memberFxn)},
#define ON_NOTIFY_REFLECT(code, memberFxn) \
    {WM_REFLECT_BASE + WM_NOTIFY,          \
     static_cast<UINT>(code),              \
     0,                                    \
     0,                                    \
     ::afx::Sig::notify,                   \
     ::afx::detail::erase<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(memberFxn)},
#define ON_STN_CLICKED_REFLECT(memberFxn) ON_CONTROL_REFLECT(STN_CLICKED, memberFxn)
