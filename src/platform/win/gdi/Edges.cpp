// Classic 3-D edges, frame controls and the focus rectangle.
#include <algorithm>

#include "platform/win/gdi/DeviceContext.h"

using namespace win;
using namespace win::gdi;

namespace {

// Holds system colour indexes such as COLOR_BTNFACE; DrawEdgeLayer turns them into colours when it
// paints.
struct EdgeColors {
    int topLeft;
    int bottomRight;
};

// Mono takes precedence over flat, and flat over soft. If raised and sunken bits are both set,
// raised wins.
EdgeColors OuterColors(UINT edge, UINT flags) {
    if (flags & BF_MONO) return {COLOR_WINDOWFRAME, COLOR_WINDOWFRAME};
    if (flags & BF_FLAT) return {COLOR_BTNSHADOW, COLOR_BTNSHADOW};
    bool soft = flags & BF_SOFT;
    if (edge & BDR_RAISEDOUTER) return {soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW};
    return {soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
}

EdgeColors InnerColors(UINT edge, UINT flags) {
    if (flags & BF_MONO) return {COLOR_WINDOW, COLOR_WINDOW};
    if (flags & BF_FLAT) return {COLOR_BTNFACE, COLOR_BTNFACE};
    // Soft swaps the shades between the two layers: a raised edge then has its highlight in the
    // outer layer and the lighter grey in the inner one.
    bool soft = flags & BF_SOFT;
    if (edge & BDR_RAISEDINNER) return {soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
    return {soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT};
}

// One pixel-wide layer of an edge on the sides asked for; the rectangle
// shrinks by the sides drawn. Bottom and right are drawn last, so they own
// the top-right and bottom-left corners, as on Windows.
void DrawEdgeLayer(HDC dc, RECT& r, EdgeColors colors, UINT flags) {
    // A 2 x 2 rectangle is used up by the first layer, so the second finds it empty and draws
    // nothing.
    if (IsEmptyRect(r)) return;
    COLORREF tl = GetSysColor(colors.topLeft);
    COLORREF br = GetSysColor(colors.bottomRight);
    RECT side;
    if (flags & BF_TOP) {
        // For {0,0,10,10} the top line covers x 0 to 8, leaving x 9 to the right side.
        side = RECT{r.left, r.top, r.right - 1, r.top + 1};
        FillSolidRect(dc, &side, tl);
    }
    if (flags & BF_LEFT) {
        side = RECT{r.left, r.top, r.left + 1, r.bottom - 1};
        FillSolidRect(dc, &side, tl);
    }
    if (flags & BF_BOTTOM) {
        side = RECT{r.left, r.bottom - 1, r.right, r.bottom};
        FillSolidRect(dc, &side, br);
    }
    if (flags & BF_RIGHT) {
        side = RECT{r.right - 1, r.top, r.right, r.bottom};
        FillSolidRect(dc, &side, br);
    }
    // The shrinking waits until the sides are drawn, because their positions are computed from the
    // full rectangle. The caller's next layer or fill then starts from what is left.
    if (flags & BF_TOP) ++r.top;
    if (flags & BF_LEFT) ++r.left;
    if (flags & BF_BOTTOM) --r.bottom;
    if (flags & BF_RIGHT) --r.right;
}

void FillSys(HDC dc, const RECT& r, int color) {
    if (!IsEmptyRect(r)) FillRect(dc, &r, GetSysColorBrush(color));
}

// The square takes the shorter dimension and is centred along the longer one: a 20 x 13 rectangle
// gives a side of 13, moved 3 to the right.
RECT CenteredSquare(const RECT& r) {
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    int side = std::min(w, h);
    int x = r.left + (w - side) / 2;
    int y = r.top + (h - side) / 2;
    return RECT{x, y, x + side, y + side};
}

void DrawCheckMark(HDC dc, const RECT& interior, COLORREF color) {
    // The classic 7 x 7 tick: columns three pixels tall, falling then rising.
    static constexpr int kColumnTop[7] = {2, 3, 4, 3, 2, 1, 0};
    // Centres the 7-pixel tick, rounding the margin down: an interior 10 wide leaves 1 pixel on
    // the left and 2 on the right.
    int x0 = interior.left + (interior.right - interior.left - 7) / 2;
    int y0 = interior.top + (interior.bottom - interior.top - 7) / 2;
    for (int c = 0; c < 7; ++c) {
        // The lowest column starts at row 4 and ends before row 7, so the tick fills exactly seven
        // rows.
        RECT column{x0 + c, y0 + kColumnTop[c], x0 + c + 1, y0 + kColumnTop[c] + 3};
        FillSolidRect(dc, &column, color);
    }
}

BOOL DrawCheckBox(HDC dc, const RECT& rect, UINT state) {
    RECT box = CenteredSquare(rect);
    bool face = state & (DFCS_PUSHED | DFCS_INACTIVE);
    // Both branches below shrink `inner` to the area inside the border: one pixel a side when
    // flat, two when sunken. A 13-pixel box thus leaves 9 or 11 pixels for the fill and the tick.
    RECT inner = box;
    if (state & DFCS_FLAT)
        DrawEdgeLayer(dc, inner, EdgeColors{COLOR_BTNSHADOW, COLOR_BTNSHADOW}, BF_RECT);
    else
        DrawEdge(dc, &inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillSys(dc, inner, face ? COLOR_BTNFACE : COLOR_WINDOW);
    if (state & DFCS_CHECKED)
        DrawCheckMark(dc, inner, GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    return TRUE;
}

BOOL DrawPushButton(HDC dc, const RECT& rect, UINT state) {
    RECT r = rect;
    UINT flags = BF_RECT | BF_MIDDLE | BF_SOFT;
    // BF_SOFT can stay set, since the colour choice tests BF_FLAT first.
    if (state & DFCS_FLAT) flags |= BF_FLAT;
    return DrawEdge(dc, &r, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED, flags);
}

void DrawDownArrow(HDC dc, const RECT& area, COLORREF color) {
    int w = area.right - area.left;
    int h = area.bottom - area.top;
    // The height follows the shorter side, with at least two rows. A 16 x 16 area gives 17 / 4 = 4
    // rows and a width of 7, so the rows are 7, 5, 3 and 1 pixels wide.
    int rows = std::max(2, (std::min(w, h) + 1) / 4);
    int arrowWidth = 2 * rows - 1;
    int x = area.left + (w - arrowWidth) / 2;
    int y = area.top + (h - rows) / 2;
    for (int i = 0; i < rows; ++i) {
        RECT row{x + i, y + i, x + arrowWidth - i, y + i + 1};
        FillSolidRect(dc, &row, color);
    }
}

BOOL DrawScrollArrow(HDC dc, const RECT& rect, UINT state) {
    RECT r = rect;
    bool pushed = state & DFCS_PUSHED;
    if (pushed || (state & DFCS_FLAT)) {
        DrawEdgeLayer(dc, r, EdgeColors{COLOR_BTNSHADOW, COLOR_BTNSHADOW}, BF_RECT);
        FillSys(dc, r, COLOR_BTNFACE);
    } else {
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
    // The arrow is centred in the whole control, not in `r`, which the edge layer may have shrunk;
    // its place doesn't depend on the border drawn.
    RECT area = rect;
    if (pushed) OffsetRect(&area, 1, 1);  // the arrow moves with the press
    if (state & DFCS_INACTIVE) {
        RECT highlight = area;
        OffsetRect(&highlight, 1, 1);
        // The highlight goes first, one pixel down and right, so that the shadow-coloured arrow
        // covers most of it and the rest gives the engraved look of a disabled control.
        DrawDownArrow(dc, highlight, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawDownArrow(dc, area, GetSysColor(COLOR_BTNSHADOW));
    } else {
        DrawDownArrow(dc, area, GetSysColor(COLOR_BTNTEXT));
    }
    return TRUE;
}

}  // namespace

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) {
    if (!rect || !FindDC(dc)) return FALSE;
    // The background colour is the caller's; painting the layers must not change it.
    COLORREF bk = GetBkColor(dc);
    RECT r = *rect;
    // The outer layer must come first, as it shrinks `r` to where the inner layer and the middle
    // fill belong.
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) DrawEdgeLayer(dc, r, OuterColors(edge, flags), flags);
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) DrawEdgeLayer(dc, r, InnerColors(edge, flags), flags);
    if (flags & BF_MIDDLE) FillSys(dc, r, (flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE);
    // Without BF_ADJUST the caller's rectangle is left as it was, since the work is done on a
    // copy.
    if (flags & BF_ADJUST) *rect = r;
    SetBkColor(dc, bk);
    return TRUE;
}

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state) {
    if (!rect || !FindDC(dc)) return FALSE;
    // The arrow and tick helpers call FillSolidRect outside DrawEdge's own save and restore, so
    // the background colour is kept here as well.
    COLORREF bk = GetBkColor(dc);
    BOOL done = FALSE;
    // The low five bits of `state` select the control, and flags such as DFCS_PUSHED lie above
    // them. A combination not listed draws nothing and returns FALSE.
    if (type == DFC_BUTTON && (state & 0x1F) == DFCS_BUTTONPUSH)
        done = DrawPushButton(dc, *rect, state);
    else if (type == DFC_BUTTON && (state & 0x1F) == DFCS_BUTTONCHECK)
        done = DrawCheckBox(dc, *rect, state);
    else if (type == DFC_SCROLL && ((state & 0x1F) == DFCS_SCROLLCOMBOBOX || (state & 0x1F) == DFCS_SCROLLDOWN))
        done = DrawScrollArrow(dc, *rect, state);
    SetBkColor(dc, bk);
    return done;
}

BOOL DrawFocusRect(HDC handle, const RECT* rect) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || !rect || IsEmptyRect(*rect)) return FALSE;
    RECT r = dc->ToDevice(*rect);
    // Every other pixel of the outline, each touched once (corners too), so
    // that a second call inverts exactly the same pixels back.
    auto dot = [&](int x, int y) {
        // The pattern is counted from the rectangle's own corner, so it moves with the rectangle.
        // A 4 x 3 outline inverts x 0 and 2 in the top and bottom rows, and x 3 in the middle one.
        if (((x - r.left) + (y - r.top)) % 2 == 0) XorDevice(*dc, RECT{x, y, x + 1, y + 1}, 0xFFFFFF);
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        // In a rectangle one pixel high, top and bottom are the same row, and a second XOR would
        // undo the first. The right side below has the same guard for a width of one.
        if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
    }
    // Starts below the top row and stops above the bottom one, because the first loop has already
    // handled the corners.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left) dot(r.right - 1, y);
    }
    return TRUE;
}
