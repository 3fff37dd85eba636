// From a window message to its handler: the message map lookup, commands,
// notifications and their reflection to the control that sent them.
#include "platform/afx/CWnd.h"

#include "platform/system/DebugLog.h"

using afx::MessageMapEntry;
using afx::Sig;
using afx::detail::restore;

namespace {

// Relies on the WM_CTLCOLORxxx ids being consecutive, from the message box kind up to the static
// kind.
bool isCtlColor(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

// The offset from the first id is the CTLCOLOR_xxx kind: WM_CTLCOLORSTATIC (0x0138) minus
// WM_CTLCOLORMSGBOX (0x0132) gives 6, which is CTLCOLOR_STATIC. Call it only for ids that pass
// isCtlColor; a smaller id would wrap around, as UINT is unsigned.
UINT ctlColorKind(UINT message) { return message - WM_CTLCOLORMSGBOX; }

// The control a parent's message is about, for the messages that are
// offered to the control first.
HWND notifyingChild(UINT message, WPARAM wParam, LPARAM lParam) {
    (void)wParam;
    // WM_DRAWITEM carries its control inside the structure, while the colour messages below carry
    // it directly in lParam.
    if (message == WM_DRAWITEM) {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        return dis ? dis->hwndItem : nullptr;
    }
    if (isCtlColor(message)) return reinterpret_cast<HWND>(lParam);
    return nullptr;
}

}  // namespace

// The window end of the map chain: it has no entries of its own, just the terminator, and links on
// to CCmdTarget's map. A derived class that names CWnd as its base class reaches CCmdTarget's
// entries through here.
const afx::MessageMap* CWnd::GetThisMessageMap() {
    static const MessageMapEntry entries[] = {{0, 0, 0, 0, Sig::End, nullptr}};
    static const afx::MessageMap map = {&CCmdTarget::GetThisMessageMap, &entries[0]};
    return &map;
}

const afx::MessageMap* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

// Returns TRUE when some handler took the message and FALSE when none did. WM_COMMAND and
// WM_NOTIFY leave early because they are matched by id and code, not by message alone. A handled
// WM_COMMAND does not write *result.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    LRESULT local = 0;
    // From here on the result can be written without a null test.
    if (result == nullptr) result = &local;
    if (message == WM_COMMAND) return OnCommand(wParam, lParam);
    if (message == WM_NOTIFY) return OnNotify(wParam, lParam, result);

    // The control's own class sees its owner-draw and colour requests before
    // the parent does; when it answers, the parent's handler is not called.
    if (HWND child = notifyingChild(message, wParam, lParam)) {
        // The control != this test keeps a window from reflecting a message to itself when it is
        // named as its own sender.
        if (CWnd* control = FromHandlePermanent(child); control != nullptr && control != this) {
            if (control->OnChildNotify(message, wParam, lParam, result)) return TRUE;
        }
    }

    // All colour kinds share one map entry, so only the lookup uses the common id. The original
    // message still goes to CallMessageEntry, which derives the kind from it.
    UINT lookup = isCtlColor(message) ? afx::kCtlColorMessage : message;
    const MessageMapEntry* entry = FindMessageEntry(lookup, 0, 0);
    if (entry == nullptr) return FALSE;
    *result = CallMessageEntry(*entry, message, wParam, lParam);
    return TRUE;
}

// The low word of wParam is the id and the high word the notification code; lParam is the sending
// control, or null for a menu or accelerator. The control's own reflected entry is tried first,
// and OnCmdMsg runs only when that declines.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    UINT code = HIWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    if (control != nullptr) {
        if (CWnd* child = FromHandlePermanent(control); child != nullptr && child != this) {
            // A command has no result to hand back, so only the TRUE or FALSE of the reflection
            // counts.
            LRESULT ignored = 0;
            if (child->OnChildNotify(WM_COMMAND, wParam, lParam, &ignored)) return TRUE;
        }
    } else {
        // ON_COMMAND entries are stored with code 0, so an accelerator's 1 has to become 0 to
        // carry the same code as the menu item.
        code = 0;  // menus (0) and accelerators (1) are both plain commands
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

// The id and code come from the NMHDR, which is why wParam is ignored and passed on as 0. The
// header travels along as the extra argument, so that a notify handler can read the larger
// structure it may begin.
BOOL CWnd::OnNotify(WPARAM /*wParam*/, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header == nullptr) return FALSE;
    if (CWnd* child = FromHandlePermanent(header->hwndFrom); child != nullptr && child != this) {
        if (child->OnChildNotify(WM_NOTIFY, 0, lParam, result)) return TRUE;
    }
    return OnCmdMsg(static_cast<UINT>(header->idFrom), header->code, header, result);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return ReflectChildNotify(message, wParam, lParam, result);
}

// Runs on the control, not on the parent that received the message. It searches the control's map
// under WM_REFLECT_BASE plus the message, which keeps reflected entries apart from messages sent
// to the control itself. FALSE means the parent should get its turn.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    LRESULT local = 0;
    if (result == nullptr) result = &local;
    if (message == WM_COMMAND) {
        UINT code = HIWORD(wParam);
        // Reflected entries are stored with the id range 0 to 0, so the lookup passes id 0 and not
        // the control's id.
        const MessageMapEntry* entry = FindMessageEntry(WM_REFLECT_BASE + WM_COMMAND, code, 0);
        // The handler's own answer can come back here: an ON_CONTROL_REFLECT_EX handler that
        // returns FALSE passes the command on to the parent.
        return entry ? CallCommandEntry(*entry, nullptr, nullptr) : FALSE;
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header == nullptr) return FALSE;
        const MessageMapEntry* entry = FindMessageEntry(WM_REFLECT_BASE + WM_NOTIFY, header->code, 0);
        return entry ? CallCommandEntry(*entry, header, result) : FALSE;
    }
    if (isCtlColor(message)) {
        const MessageMapEntry* entry = FindMessageEntry(WM_REFLECT_BASE + afx::kCtlColorMessage, 0, 0);
        if (entry == nullptr) return FALSE;
        // A null brush from the control leaves the colours to its parent.
        LRESULT brush = CallMessageEntry(*entry, message, wParam, lParam);
        if (brush == 0) return FALSE;
        *result = brush;
        return TRUE;
    }
    // Of the messages OnWndMsg reflects, WM_DRAWITEM is the one that gets this far.
    const MessageMapEntry* entry = FindMessageEntry(WM_REFLECT_BASE + message, 0, 0);
    if (entry == nullptr) return FALSE;
    *result = CallMessageEntry(*entry, message, wParam, lParam);
    return TRUE;
}

// Casts the erased handler back to the type its Sig stands for, unpacks the arguments and turns
// the return value into an LRESULT. Each case must restore exactly the type the entry macro
// erased; a mismatch would call the member through the wrong signature. A new Sig therefore needs
// its macro and its case changed together.
LRESULT CWnd::CallMessageEntry(const MessageMapEntry& entry, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto h = entry.handler;
    // These lambdas can yield temporary wrappers, so a handler must not keep the CWnd or CDC
    // pointer after it returns.
    auto wnd = [](WPARAM value) { return FromHandle(reinterpret_cast<HWND>(value)); };
    auto wndL = [](LPARAM value) { return FromHandle(reinterpret_cast<HWND>(value)); };
    auto dc = [](WPARAM value) { return CDC::FromHandle(reinterpret_cast<HDC>(value)); };
    switch (entry.sig) {
    case Sig::v_v:
        (this->*restore<void (CWnd::*)()>(h))();
        return 0;
    case Sig::v_u_l:
        (this->*restore<void (CWnd::*)(UINT, LPARAM)>(h))(static_cast<UINT>(wParam), lParam);
        return 0;
    case Sig::hcur_v:
        return reinterpret_cast<LRESULT>((this->*restore<HCURSOR (CWnd::*)()>(h))());
    case Sig::v_timer:
        (this->*restore<void (CWnd::*)(UINT_PTR)>(h))(static_cast<UINT_PTR>(wParam));
        return 0;
    case Sig::b_dc:
        return (this->*restore<BOOL (CWnd::*)(CDC*)>(h))(dc(wParam));
    case Sig::hbr_dc_wnd_u:
        return reinterpret_cast<LRESULT>(
            (this->*restore<HBRUSH (CWnd::*)(CDC*, CWnd*, UINT)>(h))(dc(wParam), wndL(lParam), ctlColorKind(message)));
    case Sig::hbr_dc_u:
        return reinterpret_cast<LRESULT>(
            (this->*restore<HBRUSH (CWnd::*)(CDC*, UINT)>(h))(dc(wParam), ctlColorKind(message)));
    // For WM_SETCURSOR the low word of lParam is the hit-test code and the high word the mouse
    // message.
    case Sig::b_wnd_u_u:
        return (this->*restore<BOOL (CWnd::*)(CWnd*, UINT, UINT)>(h))(wnd(wParam), LOWORD(lParam), HIWORD(lParam));
    // CPoint reads the two halves of lParam as signed, so a low word of 0xFFFF gives x = -1, as
    // happens with captured mice or monitors left of the primary one.
    case Sig::v_u_pt:
        (this->*restore<void (CWnd::*)(UINT, CPoint)>(h))(static_cast<UINT>(wParam), CPoint(lParam));
        return 0;
    case Sig::v_wnd:
        (this->*restore<void (CWnd::*)(CWnd*)>(h))(wnd(wParam));
        return 0;
    case Sig::v_b:
        (this->*restore<void (CWnd::*)(BOOL)>(h))(static_cast<BOOL>(wParam));
        return 0;
    case Sig::i_cs:
        return (this->*restore<int (CWnd::*)(LPCREATESTRUCT)>(h))(reinterpret_cast<LPCREATESTRUCT>(lParam));
    // WM_ACTIVATE packs the activation state in the low word and the minimized flag in the high
    // word.
    case Sig::v_u_wnd_b:
        (this->*restore<void (CWnd::*)(UINT, CWnd*, BOOL)>(h))(LOWORD(wParam), wndL(lParam), HIWORD(wParam));
        return 0;
    case Sig::u_v:
        return static_cast<LRESULT>((this->*restore<UINT (CWnd::*)()>(h))());
    // The position has only the high word of wParam, so it arrives cut to 16 bits.
    case Sig::v_u_u_sb:
        (this->*restore<void (CWnd::*)(UINT, UINT, CScrollBar*)>(h))(LOWORD(wParam), HIWORD(wParam), wndL(lParam));
        return 0;
    case Sig::v_i_dis:
        (this->*restore<void (CWnd::*)(int, LPDRAWITEMSTRUCT)>(h))(static_cast<int>(wParam),
                                                                   reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        // The handler returns nothing, but Windows expects TRUE for a WM_DRAWITEM that was
        // processed.
        return TRUE;
    case Sig::v_hdrop:
        (this->*restore<void (CWnd::*)(HDROP)>(h))(reinterpret_cast<HDROP>(wParam));
        return 0;
    case Sig::b_help:
        return (this->*restore<BOOL (CWnd::*)(HELPINFO*)>(h))(reinterpret_cast<HELPINFO*>(lParam));
    case Sig::l_w_l:
        return (this->*restore<LRESULT (CWnd::*)(WPARAM, LPARAM)>(h))(wParam, lParam);
    // These signatures belong to entries called through CallCommandEntry. With no default label, a
    // compiler can warn when a new Sig has no case here.
    case Sig::End:
    case Sig::cmd_v:
    case Sig::cmd_b:
    case Sig::notify:
        break;
    }
    // Reached when a window message's entry carries a command signature. The handler is not
    // called, yet OnWndMsg still reports the message as handled, with result 0.
    sys::DebugLogF("afx", "message map: entry for message 0x%04x has a command signature", entry.message);
    return 0;
}
