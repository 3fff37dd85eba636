/*
 * Measures and draws one line of decoded text by moving a pen position from glyph to glyph.
 * Drawing takes the pixel target once, blends each glyph's coverage into it within the DC's clip
 * and an optional limit, and then adds underline and strike-out as filled bars. Measuring follows
 * the same pen and tab rules, and the two must stay in step, or backgrounds and extents will not
 * fit the drawn text.
 */
#include "platform/win/gdi/TextRenderer.h"

#include <algorithm>

namespace win::gdi {
namespace {

// A pen already on a stop moves to the next one: with width 16, both 16 and 20 go to 32. The width
// must not be 0, which the callers check.
int NextTabStop(int pen, int tabWidth) { return (pen / tabWidth + 1) * tabWidth; }

void BlendGlyph(DeviceContext& dc, const PixelTarget& t, const Glyph& g, int gx, int gy, DWORD color,
                const RECT& limit) {
    RECT box = IntersectRects(RECT{gx, gy, gx + g.width, gy + g.rows}, limit);
    if (IsEmptyRect(box)) return;
    // The clip's rectangles must not overlap, or shared pixels would be blended twice and come out
    // too strong. They also have to lie within the target, as the rows below are indexed without
    // another check.
    for (const RECT& c : dc.Clip().Rects()) {
        RECT r = IntersectRects(c, box);
        if (IsEmptyRect(r)) continue;
        dc.MarkDirty(r);
        for (int y = r.top; y < r.bottom; ++y) {
            // The pointer is shifted back by gx so that cov can be indexed with the device x.
            // Coverage rows are packed at g.width bytes each.
            const unsigned char* cov = g.coverage.data() + static_cast<std::ptrdiff_t>(y - gy) * g.width - gx;
            DWORD* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.stride;
            for (int x = r.left; x < r.right; ++x)
                if (unsigned a = cov[x]) row[x] = Blend(row[x], color, a);
        }
    }
}

// FillDevice is not given the limit, so the bar is cut to it here.
void FillLimited(DeviceContext& dc, RECT r, const RECT& limit, DWORD color) {
    r = IntersectRects(r, limit);
    if (!IsEmptyRect(r)) FillDevice(dc, r, color);
}

}  // namespace

int MeasureLine(FontFace& face, std::u32string_view line, int tabWidth) {
    int pen = 0;
    for (char32_t c : line) {
        if (c == U'\t' && tabWidth > 0)
            pen = NextTabStop(pen, tabWidth);
        else
            pen += face.Advance(c);
    }
    return pen;
}

void DrawLineDevice(DeviceContext& dc, FontFace& face, int x, int y, std::u32string_view line,
                    const TextLineStyle& style) {
    PixelTarget t = dc.Target();
    if (!t.pixels) return;
    // With no clip in the style, the limit is a square reaching 2^20 pixels each way from the
    // origin, so the code below needs no special case.
    RECT limit = style.clip ? *style.clip : RECT{-(1 << 20), -(1 << 20), 1 << 20, 1 << 20};
    int baseline = y + face.ascent;
    // The pen counts from the start of the line, not from the device origin, so tab stops do not
    // shift with x.
    int pen = 0;
    int underlineStart = 0;
    int underlineEnd = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char32_t c = line[i];
        int start = pen;
        if (c == U'\t' && style.tabWidth > 0) {
            pen = NextTabStop(pen, style.tabWidth);
        } else {
            const Glyph& g = face.GlyphFor(c);
            // Glyphs without pixels, such as a space, are not blended but still advance the pen
            // below.
            if (g.width > 0 && g.rows > 0) BlendGlyph(dc, t, g, x + pen + g.left, baseline - g.top, style.color, limit);
            pen += g.advance;
        }
        // Remembers the span of the one character to underline; a negative index matches none.
        if (static_cast<int>(i) == style.underlineIndex) {
            underlineStart = start;
            underlineEnd = pen;
        }
    }
    int thickness = face.underlineThickness;
    int underlineTop = baseline + face.underlineOffset;
    // Underlining the whole line takes precedence over the single character.
    if (style.underline)
        FillLimited(dc, RECT{x, underlineTop, x + pen, underlineTop + thickness}, limit, style.color);
    else if (underlineEnd > underlineStart)
        FillLimited(dc, RECT{x + underlineStart, underlineTop, x + underlineEnd, underlineTop + thickness}, limit,
                    style.color);
    if (style.strikeOut) {
        // The strike-out offset is measured upward from the baseline, the underline offset
        // downward.
        int top = baseline - face.strikeOffset;
        FillLimited(dc, RECT{x, top, x + pen, top + thickness}, limit, style.color);
    }
}

FontFace& FaceOfDC(DeviceContext& dc) { return FaceOf(dc.Font()); }

// Takes the colour from the DC and the line styles from its font; fields not set here keep the
// defaults of TextLineStyle.
TextLineStyle StyleOfDC(DeviceContext& dc) {
    TextLineStyle style;
    style.color = PixelFromColor(dc.state.textColor);
    style.underline = dc.Font().logFont.lfUnderline != 0;
    style.strikeOut = dc.Font().logFont.lfStrikeOut != 0;
    return style;
}

}  // namespace win::gdi
