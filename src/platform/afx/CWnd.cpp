// CWnd's link to its window: the handle maps, subclassing, creation and the
// framework's window procedure.
#include "platform/afx/CWnd.h"

#include "platform/afx/CWinApp.h"
#include "platform/afx/HandleMaps.h"
#include "platform/afx/WndDispatchState.h"
#include "platform/system/DebugLog.h"
#include "platform/win/Gdi.h"
#include "platform/win/Resources.h"

namespace {

// With a null handle the destructor returns at once. A wrapper destroyed with its handle still set
// would go on to UnsubclassWindow, although it never took the window over.
void detachTemporaryWnd(CWnd* wnd) { wnd->m_hWnd = nullptr; }
using WndMap = afx::detail::HandleMap<HWND, CWnd, &detachTemporaryWnd>;

constexpr const char* kFrameworkClassName = "TonecastAfxWnd";

LPCSTR frameworkClassName() {
    // Set only on success, so a failed registration is tried again at the next creation. The name
    // is returned either way, and CreateEx reports the failure that follows.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        // A system colour stands for a brush as its index plus one, so that index 0 is not
        // mistaken for no brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
        wc.lpszClassName = kFrameworkClassName;
        registered = RegisterClassA(&wc) != 0;
        if (!registered) sys::DebugLog("afx", "CWnd: the framework's window class could not be registered");
    }
    return kFrameworkClassName;
}

}  // namespace

namespace afx::detail {

// As the framework's message pump does, each message is offered to the
// PreTranslateMessage of its window and of the window's parents, nearest
// first, before it is dispatched.
bool PreTranslateThroughParents(MSG* msg) {
    // The handle is checked at each step because a PreTranslateMessage may destroy windows. A
    // message without a window skips the loop and is not translated.
    for (HWND hwnd = msg->hwnd; hwnd != nullptr && ::IsWindow(hwnd);) {
        if (CWnd* wnd = CWnd::FromHandlePermanent(hwnd); wnd != nullptr && wnd->PreTranslateMessage(msg)) return true;
        // Stops at the first window that is not a child. GetParent on a popup gives its owner, so
        // without this test a key pressed in a dialog's button would go to the button, the dialog
        // and then also the dialog's owner.
        if ((::GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD) == 0) break;
        hwnd = ::GetParent(hwnd);
    }
    return false;
}

}  // namespace afx::detail

// The derived parts are already gone here, so messages sent during the destruction reach CWnd's
// own versions of the virtual methods. PostNcDestroy is then the empty one, and an override that
// deletes the object does not run a second time.
CWnd::~CWnd() {
    if (m_hWnd == nullptr) return;
    if (m_ownsWindow && ::IsWindow(m_hWnd)) {
        ::DestroyWindow(m_hWnd);  // WM_NCDESTROY detaches this object
        if (m_hWnd == nullptr) return;
    }
    // Reached for a window that was only attached or subclassed, or whose destruction failed. A
    // live window gets its old procedure back; for a dead handle only the map entry is removed.
    if (::IsWindow(m_hWnd)) {
        UnsubclassWindow();
    } else {
        Detach();
    }
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    if (hwnd == nullptr) return nullptr;
    if (CWnd* owner = WndMap::Instance().LookupPermanent(hwnd)) return owner;
    if (!::IsWindow(hwnd)) return nullptr;
    // The wrapper's handle is set directly, not through Attach, so FromHandlePermanent does not
    // find it and no messages are routed to it.
    return WndMap::Instance().TemporaryFor(hwnd, [](HWND h) {
        CWnd* wnd = new CWnd;
        wnd->m_hWnd = h;
        return wnd;
    });
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) { return hwnd ? WndMap::Instance().LookupPermanent(hwnd) : nullptr; }

// Links one object to one window and refuses a second link on either side. The window's procedure
// is untouched, so messages reach the object only after SubclassWindow.
BOOL CWnd::Attach(HWND hwnd) {
    if (hwnd == nullptr || !::IsWindow(hwnd)) {
        sys::DebugLog("afx", "CWnd::Attach: not a window");
        return FALSE;
    }
    if (m_hWnd != nullptr) {
        sys::DebugLog("afx", "CWnd::Attach: the object already has a window");
        return FALSE;
    }
    if (CWnd* other = FromHandlePermanent(hwnd); other != nullptr) {
        sys::DebugLog("afx", "CWnd::Attach: the window already belongs to another object");
        return FALSE;
    }
    m_hWnd = hwnd;
    // A temporary wrapper someone may still hold stays until the temporaries
    // are released; lookups find this object first from now on.
    WndMap::Instance().SetPermanent(hwnd, this);
    return TRUE;
}

// Forgets the previous procedure without restoring it; UnsubclassWindow does that first and then
// calls this.
HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    if (hwnd != nullptr) WndMap::Instance().RemovePermanent(hwnd, this);
    m_hWnd = nullptr;
    m_pfnSuper = nullptr;
    m_ownsWindow = false;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    // The map entry must exist before the procedure is replaced, because AfxWndProc finds the
    // object through it and treats a window without one as having no object.
    if (!Attach(hwnd)) return FALSE;
    PreSubclassWindow();
    auto previous =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    if (previous == nullptr) {
        sys::DebugLog("afx", "CWnd::SubclassWindow: the window's procedure could not be replaced");
        Detach();
        return FALSE;
    }
    // AfxWndProc can already be in place when an earlier object detached without restoring the
    // procedure. Storing it would make DefWindowProc call AfxWndProc again without end; left null,
    // DefWindowProc uses the system default.
    if (previous != &AfxWndProc) m_pfnSuper = previous;
    return TRUE;
}

HWND CWnd::UnsubclassWindow() {
    if (m_hWnd == nullptr) return nullptr;
    if (m_pfnSuper != nullptr) {
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    }
    return Detach();
}

void AfxAttachCreatedWindow(HWND hwnd, void* context) {
    auto* wnd = static_cast<CWnd*>(context);
    // Takes the window only while the object has none, so another window created meanwhile cannot
    // replace the first.
    if (wnd != nullptr && wnd->m_hWnd == nullptr) wnd->SubclassWindow(hwnd);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param) {
    if (m_hWnd != nullptr) {
        sys::DebugLog("afx", "CWnd::CreateEx: the object already has a window");
        return FALSE;
    }
    if (className == nullptr) className = frameworkClassName();
    // The hook attaches the object while the window is being created, so handlers such as OnCreate
    // see the creation messages. Attaching after CreateWindowExA returns would miss them.
    SetNextWindowCreateHook(&AfxAttachCreatedWindow, this);
    HWND hwnd = ::CreateWindowExA(exStyle, className, windowName, style, x, y, width, height, parent, idOrMenu,
                                  AfxGetInstanceHandle(), param);
    // Cleared even after a failure, so that a later, unrelated window is not given to this object.
    SetNextWindowCreateHook(nullptr, nullptr);
    if (hwnd == nullptr) {
        // Creation may fail after the hook attached us (WM_CREATE returned -1).
        if (m_hWnd != nullptr) Detach();
        // A class can be named by an atom in place of a pointer; printing that as text would read
        // an invalid address.
        sys::DebugLogF("afx", "CWnd::CreateEx: window of class %s not created",
                       IS_INTRESOURCE(className) ? "#" : className);
        return FALSE;
    }
    if (m_hWnd == nullptr) SubclassWindow(hwnd);  // no hook ran: attach now
    m_ownsWindow = true;
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param) {
    // Turns edges into a size: left 10 and right 110 give a width of 100. The id travels in the
    // menu parameter, which is where a child window's id is passed.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), param);
}

// Does not clear m_hWnd itself; for a subclassed window AfxWndProc does so on WM_NCDESTROY, before
// this returns.
BOOL CWnd::DestroyWindow() {
    if (m_hWnd == nullptr) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (wnd == nullptr) {
        // A window whose object went away without handing the window back.
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    // Records the message for the time of the call, which is what lets Default pass it on without
    // arguments.
    afx::detail::DispatchScope scope(hwnd, message, wParam, lParam);
    LRESULT result = wnd->WindowProc(message, wParam, lParam);
    // Looks the object up again because a handler may have detached or deleted it. The pointer is
    // only compared until the map confirms it.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hwnd) == wnd) {
        // The window's last message: the object lets go of it and may now
        // be deleted or reused (PostNcDestroy may delete it).
        wnd->Detach();
        wnd->PostNcDestroy();
    }
    // Kept in a local because the object may no longer exist; nothing after PostNcDestroy may
    // touch it.
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // The result of OnWndMsg counts only when it returns TRUE; otherwise the previous procedure's
    // answer replaces it.
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper != nullptr) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Passes on the parameters as they arrived, so a handler's changes to its own arguments have no
// effect here. To forward altered values, call DefWindowProc with them.
LRESULT CWnd::Default() {
    const afx::detail::CurrentMessage& current = afx::detail::CurrentDispatchedMessage();
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

// FALSE lets PreTranslateThroughParents go on to the parent; an override that returns TRUE stops
// the message from being offered further.
BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }
void CWnd::PreSubclassWindow() {}
// m_hWnd is already null here, so an override may delete the object but cannot reach the window
// through it.
void CWnd::PostNcDestroy() {}
