// A tooltip: a small popup that shows a tool's text after the pointer has
// rested over the tool for a moment. The tool's window hands its mouse
// messages over with RelayEvent (from its PreTranslateMessage).
#pragma once

#include "platform/afx/CWnd.h"
#include "platform/win/Controls.h"

class CToolTipCtrl : public CWnd {
public:
    // The tip window is owned by pParentWnd's top-level window.
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);

    // lpRectTool null: the tool covers pWnd's client rectangle as it is now.
    BOOL AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    int GetToolCount() const;
    void UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);

    void RelayEvent(LPMSG lpMsg);
    void Activate(BOOL bActivate);
    // Longer tips wrap at word breaks; -1 takes the limit away. Returns the
    // previous width.
    int SetMaxTipWidth(int iWidth);
    // One delay sets them all: initial = nDelay, autopop = 10 x, reshow = 1/5.
    void SetDelayTime(UINT nDelay);
    // dwDuration is one of TTDT_INITIAL, TTDT_AUTOPOP, TTDT_RESHOW, TTDT_AUTOMATIC.
    void SetDelayTime(DWORD dwDuration, int iTime);
    int GetDelayTime(DWORD dwDuration) const;
    void Pop();
};
