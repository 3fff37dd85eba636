// CWnd: a window's object. A window gets one by being attached (Attach),
// subclassed (SubclassWindow, DDX_Control) or created through it (CreateEx,
// CDialog). Its messages then go through the framework's window procedure to
// WindowProc -> OnWndMsg (the message map) -> DefWindowProc (the window's
// previous procedure).
#pragma once

#include "platform/afx/CCmdTarget.h"
#include "platform/afx/CDC.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CString.h"
#include "platform/afx/GdiObjects.h"
#include "platform/afx/Geometry.h"
#include "platform/win/Dialog.h"
#include "platform/win/DropFiles.h"
#include "platform/win/Window.h"

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    // A window created through this object is destroyed with it; one that
    // was only attached or subclassed is handed back to its old procedure.
    ~CWnd() override;

    // ---- the object for a handle
    // The owning object, else a temporary wrapper (see HandleMaps.h); null
    // for a null or dead handle.
    static CWnd* FromHandle(HWND hwnd);
    static CWnd* FromHandlePermanent(HWND hwnd);
    BOOL Attach(HWND hwnd);
    HWND Detach();
    // Routes the window's messages through this object; PreSubclassWindow
    // runs first, before any message reaches the object.
    BOOL SubclassWindow(HWND hwnd);
    HWND UnsubclassWindow();
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // ---- creation
    // className null: the framework's own class (arrow cursor, window
    // background, double clicks).
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();

    // ---- message processing
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The message being handled now, to DefWindowProc.
    LRESULT Default();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A parent offers its control's notification here first; true when the
    // control's own map (the reflected entries) handled it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual void PreSubclassWindow();
    // After the window's last message (WM_NCDESTROY), once detached.
    virtual void PostNcDestroy();

    // ---- the window tree
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    CWnd* GetParent() const;
    CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const;

    // ---- text
    void SetWindowText(LPCSTR text);
    void GetWindowText(CString& text) const;
    void SetDlgItemText(int id, LPCSTR text);
    int GetDlgItemText(int id, CString& text) const;

    // ---- state
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int cmd);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    DWORD GetStyle() const;
    // Return false when nothing changed; swpFlags non-zero also applies
    // the change with SetWindowPos.
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
    void DragAcceptFiles(BOOL accept = TRUE);
    CWnd* SetFocus();
    HICON SetIcon(HICON icon, BOOL big);
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;
    CMenu* GetSystemMenu(BOOL revert) const;

    // ---- painting
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);

    // ---- geometry
    void GetClientRect(LPRECT rect) const;
    void GetWindowRect(LPRECT rect) const;
    void ScreenToClient(LPPOINT pt) const;
    void ScreenToClient(LPRECT rect) const;
    void ClientToScreen(LPPOINT pt) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);

    // ---- messages and timers
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR id);
    // Owned by this window; the caption defaults to the application's name.
    int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = MB_OK);

    // ---- default handlers: each passes its message on (Default()).
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnEnable(BOOL enable);
    afx_msg void OnCancelMode();
    afx_msg void OnSysColorChange();
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg UINT OnGetDlgCode();

    HWND m_hWnd = nullptr;

protected:
    static const ::afx::MessageMap* GetThisMessageMap();
    const ::afx::MessageMap* GetMessageMap() const override;
    // Calls a window-message entry; the result is the message's LRESULT.
    LRESULT CallMessageEntry(const ::afx::MessageMapEntry& entry, UINT message, WPARAM wParam, LPARAM lParam);

    // The procedure the window had before it was subclassed.
    WNDPROC m_pfnSuper = nullptr;
    // The window was created through this object (and dies with it).
    bool m_ownsWindow = false;

    friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend void AfxAttachCreatedWindow(HWND, void*);
};

// The framework's window procedure: every attached window's messages go
// through it to their object.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A window-create hook (SetNextWindowCreateHook) that subclasses the new
// window to the CWnd given as context before its first message.
void AfxAttachCreatedWindow(HWND hwnd, void* wnd);
