#include "controls/PaintedLabel.h"

#include <algorithm>
#include <cstring>

COLORREF PaintedLabel::s_crDefaultText = RGB(0, 0, 0);
COLORREF PaintedLabel::s_crDefaultDisabledText = RGB(0, 0, 0);

BEGIN_MESSAGE_MAP(PaintedLabel, CStatic)
ON_MESSAGE(WM_SETTEXT, &PaintedLabel::OnSetText)
ON_WM_PAINT()
END_MESSAGE_MAP()

PaintedLabel::PaintedLabel() : m_crText(s_crDefaultText), m_crDisabledText(s_crDefaultDisabledText) {}

void PaintedLabel::PreSubclassWindow() {
    m_dwAttachStyle = GetStyle();
    CStatic::PreSubclassWindow();
    // The resource text is taken as one line: its line count is only known
    // once the text is set through WM_SETTEXT.
    ::GetWindowTextA(m_hWnd, m_szText, kLineSize);
}

LRESULT PaintedLabel::OnSetText(WPARAM, LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    if (text == nullptr) text = "";
    // The system's own copy of the window text is left as it was created.
    std::strncpy(m_szText, text, kTextSize - 1);
    m_szText[kTextSize - 1] = '\0';
    m_nLines = 1 + static_cast<int>(std::count(m_szText, m_szText + std::strlen(m_szText), '\n'));
    InvalidateParentArea();
    return 0;
}

void PaintedLabel::InvalidateParentArea() {
    CWnd* parent = GetParent();
    if (parent == nullptr) return;
    CRect label;
    GetWindowRect(&label);
    CRect outer;
    parent->GetWindowRect(&outer);
    label.OffsetRect(-outer.left - 3, -outer.top - 3);
    label.right += 3;
    label.bottom += 3;
    parent->InvalidateRect(&label, TRUE);
}

void PaintedLabel::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);

    // The top pixel row and the left pixel column are never drawn.
    CRgn clip;
    clip.CreateRectRgn(1, 1, client.right, client.bottom);
    dc.SelectClipRgn(&clip);

    CFont* font = GetFont();
    CFont* oldFont = font != nullptr ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);

    const bool enabled = IsWindowEnabled() != FALSE;
    const char* line = m_szText;
    int y = 0;
    for (int i = 0; i < m_nLines; ++i) {
        const char* end = std::strchr(line, '\n');
        const int length = std::min<int>(
            end != nullptr ? static_cast<int>(end - line) : static_cast<int>(std::strlen(line)), kLineSize - 1);
        const CSize extent = dc.GetTextExtent(line, length);

        int x = 2;
        switch (m_dwAttachStyle & 3) {
        case SS_CENTER:
            x = (client.right - extent.cx) / 2;
            break;
        case SS_RIGHT:
            x = client.right - extent.cx - 2;
            break;
        default:  // left, and the icon style value, which a label never has
            break;
        }

        if (!enabled) {
            dc.SetTextColor(m_crDisabledText);
            dc.TextOut(x + 1, y + 1, line, length);
        }
        dc.SetTextColor(m_crText);
        dc.TextOut(x, y, line, length);
        y += extent.cy + 1;

        if (end == nullptr) break;
        line = end + 1;
    }

    if (oldFont != nullptr) dc.SelectObject(oldFont);
    dc.SelectClipRgn(nullptr);
}
