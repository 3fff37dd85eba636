// A static text that behaves as a hyperlink: link colours, an underline that
// follows the pointer or stays, the desktop's hand cursor, a tooltip with
// its target, and a click that opens the target through the shell (the
// desktop's launcher), falling back to the registered web browser's command
// when the desktop has no application for the target.
#pragma once

#include "platform/afx/Afx.h"

class LinkLabel : public CStatic {
public:
    enum UnderlineMode {
        UnderlineOnHover = -1,
        UnderlineNever = 0,
        UnderlineAlways = 1,
    };

    LinkLabel() = default;

    void SetTarget(LPCSTR target);
    void SetUnderlineMode(int mode);
    // The shell's result, or the browser command's when the shell knows no
    // application for the target and a browser is registered; above 32
    // means success.
    int OpenTarget(LPCSTR target, int show);
    void ShowOpenError(int code);

    static constexpr UINT_PTR kHoverTimerId = 100;
    static constexpr UINT kHoverPeriodMs = 100;

protected:
    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    afx_msg void OnClicked();

    DECLARE_MESSAGE_MAP()

private:
    void FitToText();
    void LoadHandCursor();
    void CreateFonts();
    void GiveFont(CFont& font);
    // The fallback: the registered browser's open command with the target
    // as its last argument. Returns the launch's result, or `shellResult`
    // when no browser is registered.
    int OpenWithBrowser(LPCSTR target, int show, int shellResult);
    // 0, or the registry error when `key` cannot be opened or read. `out`
    // holds kCommandSize bytes.
    static LONG ReadClassesRootDefault(LPCSTR key, char* out);

    static constexpr int kCommandSize = 520;
    static constexpr int kValueSize = 260;

    COLORREF m_crLink = RGB(0, 0, 238);
    COLORREF m_crVisited = RGB(85, 26, 139);
    COLORREF m_crHover = RGB(255, 0, 0);
    BOOL m_bMouseOver = FALSE;
    BOOL m_bWasOpened = FALSE;
    int m_nUnderlineMode = UnderlineOnHover;
    BOOL m_bFitToText = TRUE;
    CString m_strTarget;
    CFont m_fontPlain;
    CFont m_fontUnderlined;
    HCURSOR m_hHandCursor = nullptr;
    CToolTipCtrl m_tip;
    UINT_PTR m_nHoverTimerId = kHoverTimerId;
};
