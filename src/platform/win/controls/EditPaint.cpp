// Geometry and painting of the "Edit" class: the positions that painting,
// hit-testing and scrolling share, then the field drawn in named steps.
#include <algorithm>

#include "platform/win/controls/EditControl.h"

namespace win::controls {

// ---- geometry --------------------------------------------------------------

int EditControl::BorderWidth() const {
    // A control with neither edge style has no border, so the text, the clip and the caret can use
    // the whole client area.
    if ((StyleOf(m_hwnd) & WS_BORDER) == 0 && (ExStyleOf(m_hwnd) & WS_EX_CLIENTEDGE) == 0) return 0;
    // When the window core keeps the border outside the client, it is not ours.
    RECT window;
    GetWindowRect(m_hwnd, &window);
    const RECT client = ClientRectOf(m_hwnd);
    // A window 100 wide with a client 96 wide already has its border outside, giving 0; with both
    // at 100 the border must be drawn inside, giving 2.
    if (window.right - window.left > client.right - client.left) return 0;
    return 2;
}

RECT EditControl::TextRect() const {
    RECT rc = ClientRectOf(m_hwnd);
    const int inset = BorderWidth();
    // The sides lose border and margin, top and bottom only the border: a 100 by 20 client with a
    // border of 2 leaves x 4 to 96 and y 2 to 18.
    InflateRect(&rc, -(inset + kTextMargin), -inset);
    if (rc.right < rc.left) rc.right = rc.left;
    return rc;
}

int EditControl::LineTop() const {
    const RECT rc = TextRect();
    // Centres the line; a line taller than the field starts at the top instead of above it, so a
    // height of 16 with a line of 20 adds 0, not -2.
    return rc.top + std::max(0, (rc.bottom - rc.top - LineHeight()) / 2);
}

int EditControl::CaretOffset(std::size_t position) const {
    MeasuringDC measure(m_font);
    const std::string& text = m_text.Text();
    return measure.CaretX(text.data(), static_cast<int>(text.size()),
                          static_cast<int>(std::min(position, text.size())));
}

int EditControl::TextWidth() const {
    MeasuringDC measure(m_font);
    return measure.TextWidth(m_text.Text().data(), static_cast<int>(m_text.Length()));
}

std::size_t EditControl::PositionAtX(int x) const {
    // The inverse of XOfPosition: with the text area starting at 4 and 30 scrolled away, x = 50 is
    // 76 from the start of the text.
    const int target = x - TextRect().left + m_scrollX;
    if (target <= 0 || m_text.Length() == 0) return 0;
    MeasuringDC measure(m_font);
    const std::string& text = m_text.Text();
    return m_text.SnapToCharacter(
        static_cast<std::size_t>(measure.IndexAtX(text.data(), static_cast<int>(text.size()), target)));
}

// ---- painting --------------------------------------------------------------

void EditControl::Paint(HDC dc) {
    ScopedFont scopedFont(dc, Font());
    PaintBackground(dc);
    PaintBorder(dc);
    // The clip keeps scrolled text off the border but still lets it run through the margin;
    // restoring the DC drops the clip again.
    const int saved = SaveDC(dc);
    RECT clip = ClientRectOf(m_hwnd);
    InflateRect(&clip, -BorderWidth(), -BorderWidth());
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    PaintText(dc);
    if (m_focused && m_caretShown) PaintCaret(dc);
    RestoreDC(dc, saved);
    if (m_focused) TellInputMethodWhereTheCaretIs();
}

void EditControl::PaintBorder(HDC dc) const {
    if (BorderWidth() == 0) return;
    RECT rc = ClientRectOf(m_hwnd);
    DrawEdge(dc, &rc, EDGE_SUNKEN, BF_RECT);
}

void EditControl::PaintBackground(HDC dc) const {
    const bool enabled = IsWindowEnabled(m_hwnd) != FALSE;
    HBRUSH back;
    // As Windows does, a read-only or disabled edit asks for its colours as a static.
    if (!enabled || ReadOnly())
        back = AskParentForColors(m_hwnd, dc, WM_CTLCOLORSTATIC, COLOR_WINDOWTEXT, COLOR_BTNFACE);
    else
        back = AskParentForColors(m_hwnd, dc, WM_CTLCOLOREDIT, COLOR_WINDOWTEXT, COLOR_WINDOW);
    // This must follow the request to the parent, so that grey replaces whatever text colour the
    // DC was left with.
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    RECT rc = ClientRectOf(m_hwnd);
    FillRect(dc, &rc, back);
}

void EditControl::PaintText(HDC dc) const {
    if (Composing()) {
        PaintComposition(dc);
        return;
    }
    const std::string& text = m_text.Text();
    const int top = LineTop();
    const int x = XOfPosition(0);
    SetBkMode(dc, TRANSPARENT);
    // The whole line is drawn first; the selected part is then painted over it in the highlight
    // colours.
    TextOutA(dc, x, top, text.c_str(), static_cast<int>(text.size()));
    const bool showSelection = m_text.HasSelection() && (m_focused || (StyleOf(m_hwnd) & ES_NOHIDESEL));
    if (!showSelection) return;
    const std::size_t start = m_text.SelectionStart();
    const std::size_t end = m_text.SelectionEnd();
    const RECT band{XOfPosition(start), top, XOfPosition(end), top + LineHeight()};
    FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
    const COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    TextOutA(dc, band.left, top, text.c_str() + start, static_cast<int>(end - start));
    SetTextColor(dc, oldColor);
}

int EditControl::CaretX() const {
    // The composition stands in place of the selection, so its caret counts from the selection's
    // start rather than from the stored caret.
    return Composing() ? ComposedX(m_text.SelectionStart() + static_cast<std::size_t>(m_composingCaret))
                       : XOfPosition(m_text.Caret());
}

void EditControl::PaintCaret(HDC dc) const {
    const int x = CaretX();
    const int top = LineTop();
    const RECT caret{x, top, x + 1, top + LineHeight()};
    // Inverting twice would erase the caret, so it relies on Paint having redrawn the background
    // and text first.
    InvertRect(dc, &caret);
}

}  // namespace win::controls
