/*
 * Splits a line of text at its tabs into separately shaped pieces, then measures or draws from
 * those pieces, so both use the same positions. PiecesOf does the splitting and adds up the pen
 * position. MeasureLine keeps just the final pen, while DrawLineDevice paints each piece at its
 * pen and lays the underline and strike-out bars over the text.
 */
#include "platform/win/gdi/TextRenderer.h"

#include <algorithm>

#include "platform/win/gdi/ShapedLine.h"

namespace win::gdi {
namespace {

// The stop is strictly beyond the pen: with stops every 40 pixels, 39 goes to 40 but 40 goes to
// 80. tabWidth must be above zero, since it is the divisor.
int NextTabStop(int pen, int tabWidth) { return (pen / tabWidth + 1) * tabWidth; }

void FillLimited(DeviceContext& dc, RECT r, const RECT& limit, DWORD color) {
    r = IntersectRects(r, limit);
    if (!IsEmptyRect(r)) FillDevice(dc, r, color);
}

// The line in pieces laid out on their own: the whole line, or with tab
// stops the runs between its tabs, each starting at its stop.
struct LinePiece {
    std::size_t start = 0;  // index of its first character in the line
    std::size_t length = 0;
    int pen = 0;  // its left edge from the line's
    std::shared_ptr<const ShapedLine> shaped;
};

std::vector<LinePiece> PiecesOf(FontFace& face, std::u32string_view line, int tabWidth, int* width) {
    std::vector<LinePiece> pieces;
    int pen = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = tabWidth > 0 ? line.find(U'\t', start) : std::u32string_view::npos;
        const std::size_t end = tab == std::u32string_view::npos ? line.size() : tab;
        // An empty run between two tabs adds no piece, but the first run does even when empty, so
        // the result has at least one. With stops at 40 and an "a" 7 wide, "a\t\tb" puts "a" at 0
        // and "b" at 80.
        if (end > start || pieces.empty()) {
            LinePiece piece{start, end - start, pen, ShapeLine(face, line.substr(start, end - start))};
            pen += piece.shaped->Width();
            pieces.push_back(std::move(piece));
        }
        if (tab == std::u32string_view::npos) break;
        pen = NextTabStop(pen, tabWidth);
        start = tab + 1;
    }
    *width = pen;
    return pieces;
}

}  // namespace

int MeasureLine(FontFace& face, std::u32string_view line, int tabWidth) {
    int width = 0;
    PiecesOf(face, line, tabWidth, &width);
    return width;
}

std::vector<int> CharacterWidths(FontFace& face, std::u32string_view line, int tabWidth) {
    std::vector<int> widths(line.size(), 0);
    int width = 0;
    for (const LinePiece& piece : PiecesOf(face, line, tabWidth, &width)) {
        std::vector<int> own = piece.shaped->CharacterWidths();
        std::copy(own.begin(), own.end(), widths.begin() + static_cast<std::ptrdiff_t>(piece.start));
        // A tab takes the room up to its stop.
        const std::size_t after = piece.start + piece.length;
        // An index inside the line here means a tab ended the piece, so tabWidth is above zero. A
        // piece 7 wide at pen 0 with stops at 40 leaves its tab 33.
        if (after < line.size()) {
            int next = NextTabStop(piece.pen + piece.shaped->Width(), tabWidth);
            widths[after] = next - piece.pen - piece.shaped->Width();
        }
    }
    return widths;
}

void DrawLineDevice(DeviceContext& dc, FontFace& face, int x, int y, std::u32string_view line,
                    const TextLineStyle& style) {
    PixelTarget t = dc.Target();
    if (!t.pixels) return;
    // Without a clip, a rectangle reaching 1048576 pixels each way stands for no limit.
    RECT limit = style.clip ? *style.clip : RECT{-(1 << 20), -(1 << 20), 1 << 20, 1 << 20};
    int baseline = y + face.ascent;
    int width = 0;
    int underlineStart = 0;
    int underlineEnd = 0;
    for (const LinePiece& piece : PiecesOf(face, line, style.tabWidth, &width)) {
        piece.shaped->Draw(dc, x + piece.pen, baseline, style.color, limit);
        const auto index = static_cast<std::size_t>(style.underlineIndex);
        // A tab belongs to no piece, so an index that names one draws no underline.
        if (style.underlineIndex >= 0 && index >= piece.start && index < piece.start + piece.length) {
            const int a = piece.shaped->LeadingX(index - piece.start);
            const int b = piece.shaped->TrailingX(index - piece.start);
            // In right-to-left text the trailing edge is the left one, hence the min and max.
            underlineStart = piece.pen + std::min(a, b);
            underlineEnd = piece.pen + std::max(a, b);
        }
    }
    int thickness = face.underlineThickness;
    int underlineTop = baseline + face.underlineOffset;
    // The whole-line underline wins over the single character's, and it also spans the gaps left
    // by tabs.
    if (style.underline)
        FillLimited(dc, RECT{x, underlineTop, x + width, underlineTop + thickness}, limit, style.color);
    else if (underlineEnd > underlineStart)
        FillLimited(dc, RECT{x + underlineStart, underlineTop, x + underlineEnd, underlineTop + thickness}, limit,
                    style.color);
    if (style.strikeOut) {
        int top = baseline - face.strikeOffset;
        FillLimited(dc, RECT{x, top, x + width, top + thickness}, limit, style.color);
    }
}

FontFace& FaceOfDC(DeviceContext& dc) { return FaceOf(dc.Font()); }

// Clip, tab width and underlined character stay at their defaults for the caller to set.
TextLineStyle StyleOfDC(DeviceContext& dc) {
    TextLineStyle style;
    style.color = PixelFromColor(dc.state.textColor);
    style.underline = dc.Font().logFont.lfUnderline != 0;
    style.strikeOut = dc.Font().logFont.lfStrikeOut != 0;
    return style;
}

}  // namespace win::gdi
