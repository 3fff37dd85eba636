// An owner-drawn push button with an optional icon beside, above or under its
// caption. It looks flat (a thin frame only while the pointer is over it) or
// 3-D, and in transparent mode it shows the parent's pixels behind itself, so
// that it sits on the dialog's background picture. It carries its own pointer
// and tooltip. A click reaches the parent as the ordinary BN_CLICKED.
//
// Attached to a dialog's button through data exchange, then configured with
// the operations below; each may repaint at once.
#pragma once

#include <cstdint>

#include "platform/afx/Afx.h"

class IconButton : public CButton {
public:
    // Where the icon sits relative to the caption.
    enum IconPlacement : std::uint8_t {
        IconLeftOfCaption = 0,
        IconAboveCaption = 1,
        IconRightOfCaption = 2,
        IconOverCaption = 3,
    };

    IconButton();
    ~IconButton() override;

    // Takes ownership of both icons (the second, shown while the button is
    // neither pressed nor hovered, may be null). Returns 1, and keeps no icon,
    // when an icon yields no icon information; else 0.
    DWORD AssignIcons(HICON hIconIn, HICON hIconOut = nullptr);
    // Sizes 0, 0 take the resource's own size; a second id of 0 means none.
    DWORD LoadIconPair(UINT nIconIn, int cxIn, int cyIn, UINT nIconOut = 0, int cxOut = 0, int cyOut = 0);
    DWORD LoadIconPair(UINT nIconIn, UINT nIconOut);
    DWORD UseFlatStyle(BOOL bFlat = TRUE, BOOL bRepaint = TRUE);
    // Returns 4, changing nothing, for a placement above IconOverCaption.
    DWORD SetIconPlacement(int nPlacement, BOOL bRepaint = TRUE);
    // Also drops the copy of the parent's pixels, so the next paint takes a
    // fresh one.
    void UseParentBackground(BOOL bRepaint = TRUE);
    // Id 0 leaves the button with the class's cursor. Returns 1 when the
    // cursor does not load.
    DWORD SetPointerCursor(UINT nCursorId, BOOL bRepaint = TRUE);
    void SetTipText(LPCSTR lpszText, BOOL bActivate = TRUE);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

    // What a test reads back.
    BOOL IsHovering() const { return m_bHovering; }
    BOOL IsDefault() const { return m_bDefault; }
    int GetIconPlacement() const { return m_nIconPlacement; }
    CToolTipCtrl& GetTip() { return m_tip; }

protected:
    // The four drawing steps, overridable one by one. Face and icon may
    // shrink the rectangle they are given.
    virtual void DrawButtonFace(CDC* pDC, CRect& rect);
    virtual void DrawButtonFrame(CDC* pDC, CRect& rect);
    virtual void DrawButtonIcon(CDC* pDC, BOOL bHasCaption, const CRect& rcItem, CRect& rcCaption, BOOL bPressed,
                                BOOL bDisabled);
    virtual void DrawButtonCaption(CDC* pDC, const CString& caption, const CRect& rcItem, CRect& rcCaption,
                                   BOOL bPressed, BOOL bDisabled);

    void PreSubclassWindow() override;

    afx_msg UINT OnGetDlgCode();
    afx_msg LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetCheck(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam);
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnCancelMode();
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnSysColorChange();
    afx_msg BOOL OnClicked();

    DECLARE_MESSAGE_MAP()

private:
    struct IconRecord {
        HICON hIcon = nullptr;
        DWORD dwWidth = 0;
        DWORD dwHeight = 0;
    };
    enum StateColor { ColorHovered = 0, ColorNormal = 1, ColorFocused = 2 };
    enum ColorPart { ColorBack = 0, ColorText = 1 };

    void EnsureTip();
    void CancelHover();
    void ResetColors();
    void FreeIcons();
    void FreeParentCopy();
    void RepaintParentBeneath();
    void CopyParentBackground(CDC* pDC);
    // The pair for the state being drawn: hovered or pressed, else focused,
    // else normal.
    StateColor CurrentStateColor() const;
    // The icon's rectangle for an icon of w x h; moves the caption's
    // rectangle out of its way. Shared by painting and the tests of layout.
    CRect PlaceIcon(BOOL bHasCaption, const CRect& rcItem, CRect& rcCaption, BOOL bPressed, int w, int h) const;
    static BOOL ReadIconSize(HICON hIcon, IconRecord& record);

    BOOL m_bFlatStyle = TRUE;
    BOOL m_bHovering = FALSE;
    BOOL m_bTrackInactive = TRUE;
    BOOL m_bParentBackground = FALSE;
    BOOL m_bPressed = FALSE;
    BOOL m_bFocused = FALSE;
    BOOL m_bDisabled = FALSE;
    BOOL m_bDefault = FALSE;
    std::uint8_t m_nIconPlacement = IconLeftOfCaption;
    CPoint m_ptIconMargin{3, 3};
    CPoint m_ptPressShift{1, 1};
    BOOL m_bHoverFrame = TRUE;
    // Flat buttons too show the focus mark: one worked from the keyboard
    // would otherwise never say which button Space or Enter presses.
    BOOL m_bFlatFocusRect = TRUE;
    COLORREF m_crStateColors[3][2] = {};
    HCURSOR m_hPointer = nullptr;
    // Declared before the parent copy: it is destroyed after it.
    CToolTipCtrl m_tip;
    CDC m_dcParentCopy;
    CBitmap m_bmpParentCopy;
    // A handle, not the wrapper SelectObject returns: that one is temporary
    // and gone once the message that drew is over.
    HGDIOBJ m_hOldParentBitmap = nullptr;
    IconRecord m_iconIn;
    IconRecord m_iconOut;
    int m_nChecked = 0;
};
