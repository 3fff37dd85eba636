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
    cmd_v,      // void()
    cmd_b,      // BOOL(): FALSE passes the command on
    cmd_b_id,   // BOOL(UINT id): FALSE passes the command on
    cmd_range,  // void(UINT id)
    notify,     // void(NMHDR*, LRESULT*)
    notify_b,   // BOOL(NMHDR*, LRESULT*): FALSE passes it on
    // window messages, called on a CWnd
    v_v,           // void()
    v_u_l,         // void(UINT, LPARAM)            WM_SYSCOMMAND
    hcur_v,        // HCURSOR()                     WM_QUERYDRAGICON
    v_timer,       // void(UINT_PTR)                WM_TIMER
    b_dc,          // BOOL(CDC*)                    WM_ERASEBKGND
    hbr_dc_wnd_u,  // HBRUSH(CDC*, CWnd*, UINT)     WM_CTLCOLORxxx
    hbr_dc_u,      // HBRUSH(CDC*, UINT)            reflected WM_CTLCOLORxxx
    b_wnd_u_u,     // BOOL(CWnd*, UINT, UINT)       WM_SETCURSOR
    v_u_pt,        // void(UINT, CPoint)            mouse buttons and moves
    v_wnd,         // void(CWnd*)                   focus, capture
    v_b,           // void(BOOL)                    WM_ENABLE
    v_u_i_i,       // void(UINT, int, int)          WM_SIZE
    v_i_i,         // void(int, int)                WM_MOVE
    i_cs,          // int(LPCREATESTRUCT)           WM_CREATE
    v_b_u,         // void(BOOL, UINT)              WM_SHOWWINDOW
    v_u_wnd_b,     // void(UINT, CWnd*, BOOL)       WM_ACTIVATE
    u_v,           // UINT()                        WM_GETDLGCODE
    v_u_u_u,       // void(UINT, UINT, UINT)        keys and characters
    v_u_u_sb,      // void(UINT, UINT, CScrollBar*) WM_HSCROLL, WM_VSCROLL
    v_i_dis,       // void(int, LPDRAWITEMSTRUCT)   WM_DRAWITEM
    v_wnd_pt,      // void(CWnd*, CPoint)           WM_CONTEXTMENU
    l_pt,          // LRESULT(CPoint)               WM_NCHITTEST
    i_wnd_u_u,     // int(CWnd*, UINT, UINT)        WM_MOUSEACTIVATE
    v_mmi,         // void(MINMAXINFO*)             WM_GETMINMAXINFO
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

constexpr UINT CTLCOLOR_MSGBOX = 0;
constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_LISTBOX = 2;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_SCROLLBAR = 5;
constexpr UINT CTLCOLOR_STATIC = 6;

using LPCREATESTRUCT = CREATESTRUCTA*;
using CREATESTRUCT = CREATESTRUCTA;
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;
using LPNMHDR = NMHDR*;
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
#define ON_WM_NCDESTROY() AFX_WM_ENTRY_(WM_NCDESTROY, v_v, void (CWnd::*)(), OnNcDestroy)
#define ON_WM_TIMER() AFX_WM_ENTRY_(WM_TIMER, v_timer, void (CWnd::*)(UINT_PTR), OnTimer)
#define ON_WM_ERASEBKGND() AFX_WM_ENTRY_(WM_ERASEBKGND, b_dc, BOOL (CWnd::*)(CDC*), OnEraseBkgnd)
#define ON_WM_CTLCOLOR() \
    AFX_WM_ENTRY_(::afx::kCtlColorMessage, hbr_dc_wnd_u, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), OnCtlColor)
#define ON_WM_CTLCOLOR_REFLECT() \
    AFX_WM_ENTRY_(WM_REFLECT_BASE + ::afx::kCtlColorMessage, hbr_dc_u, HBRUSH(CWnd::*)(CDC*, UINT), CtlColor)
#define ON_WM_SETCURSOR() AFX_WM_ENTRY_(WM_SETCURSOR, b_wnd_u_u, BOOL (CWnd::*)(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_MOUSEMOVE() AFX_WM_ENTRY_(WM_MOUSEMOVE, v_u_pt, void (CWnd::*)(UINT, CPoint), OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_WM_ENTRY_(WM_LBUTTONDOWN, v_u_pt, void (CWnd::*)(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_WM_ENTRY_(WM_LBUTTONUP, v_u_pt, void (CWnd::*)(UINT, CPoint), OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_WM_ENTRY_(WM_LBUTTONDBLCLK, v_u_pt, void (CWnd::*)(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_WM_ENTRY_(WM_RBUTTONDOWN, v_u_pt, void (CWnd::*)(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_WM_ENTRY_(WM_RBUTTONUP, v_u_pt, void (CWnd::*)(UINT, CPoint), OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_WM_ENTRY_(WM_RBUTTONDBLCLK, v_u_pt, void (CWnd::*)(UINT, CPoint), OnRButtonDblClk)
#define ON_WM_KILLFOCUS() AFX_WM_ENTRY_(WM_KILLFOCUS, v_wnd, void (CWnd::*)(CWnd*), OnKillFocus)
#define ON_WM_SETFOCUS() AFX_WM_ENTRY_(WM_SETFOCUS, v_wnd, void (CWnd::*)(CWnd*), OnSetFocus)
#define ON_WM_CAPTURECHANGED() AFX_WM_ENTRY_(WM_CAPTURECHANGED, v_wnd, void (CWnd::*)(CWnd*), OnCaptureChanged)
#define ON_WM_MOUSELEAVE() AFX_WM_ENTRY_(WM_MOUSELEAVE, v_v, void (CWnd::*)(), OnMouseLeave)
#define ON_WM_CANCELMODE() AFX_WM_ENTRY_(WM_CANCELMODE, v_v, void (CWnd::*)(), OnCancelMode)
#define ON_WM_SYSCOLORCHANGE() AFX_WM_ENTRY_(WM_SYSCOLORCHANGE, v_v, void (CWnd::*)(), OnSysColorChange)
#define ON_WM_ENABLE() AFX_WM_ENTRY_(WM_ENABLE, v_b, void (CWnd::*)(BOOL), OnEnable)
#define ON_WM_SIZE() AFX_WM_ENTRY_(WM_SIZE, v_u_i_i, void (CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_MOVE() AFX_WM_ENTRY_(WM_MOVE, v_i_i, void (CWnd::*)(int, int), OnMove)
#define ON_WM_CREATE() AFX_WM_ENTRY_(WM_CREATE, i_cs, int (CWnd::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_SHOWWINDOW() AFX_WM_ENTRY_(WM_SHOWWINDOW, v_b_u, void (CWnd::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_ACTIVATE() AFX_WM_ENTRY_(WM_ACTIVATE, v_u_wnd_b, void (CWnd::*)(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_GETDLGCODE() AFX_WM_ENTRY_(WM_GETDLGCODE, u_v, UINT (CWnd::*)(), OnGetDlgCode)
#define ON_WM_KEYDOWN() AFX_WM_ENTRY_(WM_KEYDOWN, v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() AFX_WM_ENTRY_(WM_KEYUP, v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_CHAR() AFX_WM_ENTRY_(WM_CHAR, v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), OnChar)
#define ON_WM_HSCROLL() AFX_WM_ENTRY_(WM_HSCROLL, v_u_u_sb, void (CWnd::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL() AFX_WM_ENTRY_(WM_VSCROLL, v_u_u_sb, void (CWnd::*)(UINT, UINT, CScrollBar*), OnVScroll)
#define ON_WM_DRAWITEM() AFX_WM_ENTRY_(WM_DRAWITEM, v_i_dis, void (CWnd::*)(int, LPDRAWITEMSTRUCT), OnDrawItem)
#define ON_WM_CONTEXTMENU() AFX_WM_ENTRY_(WM_CONTEXTMENU, v_wnd_pt, void (CWnd::*)(CWnd*, CPoint), OnContextMenu)
#define ON_WM_NCHITTEST() AFX_WM_ENTRY_(WM_NCHITTEST, l_pt, LRESULT (CWnd::*)(CPoint), OnNcHitTest)
#define ON_WM_MOUSEACTIVATE() \
    AFX_WM_ENTRY_(WM_MOUSEACTIVATE, i_wnd_u_u, int (CWnd::*)(CWnd*, UINT, UINT), OnMouseActivate)
#define ON_WM_GETMINMAXINFO() AFX_WM_ENTRY_(WM_GETMINMAXINFO, v_mmi, void (CWnd::*)(MINMAXINFO*), OnGetMinMaxInfo)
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
#define ON_COMMAND_EX(id, memberFxn) \
    {WM_COMMAND,                     \
     0,                              \
     static_cast<UINT>(id),          \
     static_cast<UINT>(id),          \
     ::afx::Sig::cmd_b_id,           \
     ::afx::detail::erase<BOOL (CCmdTarget::*)(UINT)>(memberFxn)},
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND,                                \
     0,                                         \
     static_cast<UINT>(id),                     \
     static_cast<UINT>(idLast),                 \
     ::afx::Sig::cmd_range,                     \
     ::afx::detail::erase<void (CCmdTarget::*)(UINT)>(memberFxn)},
#define ON_CONTROL(code, id, memberFxn) \
    {WM_COMMAND,                        \
     static_cast<UINT>(code),           \
     static_cast<UINT>(id),             \
     static_cast<UINT>(id),             \
     ::afx::Sig::cmd_v,                 \
     ::afx::detail::erase<void (CCmdTarget::*)()>(memberFxn)},
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn) \
    {WM_COMMAND,                                      \
     static_cast<UINT>(code),                         \
     static_cast<UINT>(id),                           \
     static_cast<UINT>(idLast),                       \
     ::afx::Sig::cmd_range,                           \
     ::afx::detail::erase<void (CCmdTarget::*)(UINT)>(memberFxn)},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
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
#define ON_NOTIFY_REFLECT_EX(code, memberFxn) \
    {WM_REFLECT_BASE + WM_NOTIFY,             \
     static_cast<UINT>(code),                 \
     0,                                       \
     0,                                       \
     ::afx::Sig::notify_b,                    \
     ::afx::detail::erase<BOOL (CCmdTarget::*)(NMHDR*, LRESULT*)>(memberFxn)},
#define ON_BN_CLICKED_REFLECT(memberFxn) ON_CONTROL_REFLECT(BN_CLICKED, memberFxn)
#define ON_STN_CLICKED_REFLECT(memberFxn) ON_CONTROL_REFLECT(STN_CLICKED, memberFxn)
