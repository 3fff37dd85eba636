// A static text that paints only its letters, line by line, so that the
// parent's background picture shows around them. It relies on the parent
// repainting beneath it: a text change asks the parent to repaint that area.
#pragma once

#include "platform/afx/Afx.h"

class PaintedLabel : public CStatic {
public:
    PaintedLabel();

    // Colours a new label starts with.
    static COLORREF s_crDefaultText;
    static COLORREF s_crDefaultDisabledText;

protected:
    void PreSubclassWindow() override;
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    void InvalidateParentArea();

    static constexpr int kTextSize = 1024;
    static constexpr int kLineSize = 256;

    DWORD m_dwAttachStyle = 0;  // the two low bits choose the alignment
    char m_szText[kTextSize] = {};
    int m_nLines = 1;
    COLORREF m_crText;
    COLORREF m_crDisabledText;  // the copy drawn one pixel right and down when disabled
};
