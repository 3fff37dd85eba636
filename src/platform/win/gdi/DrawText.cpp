// DrawText: lines, word breaks, alignment, '&' prefixes and the ellipsis.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win/gdi/TextRenderer.h"

using namespace win;
using namespace win::gdi;

namespace {

// One line as it will be drawn. underlineIndex counts within this line's own text, and -1 means
// nothing is underlined.
struct TextLine {
    std::u32string text;
    int underlineIndex = -1;
};

// Removes the '&' markers; "&&" stands for one ampersand. Each kept
// character remembers whether a marker came before it.
std::u32string StripPrefixes(const std::u32string& in, std::vector<bool>& marked) {
    // "a&&b&c" becomes "a&bc", with only the c marked.
    std::u32string out;
    marked.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != U'&') {
            out.push_back(in[i]);
            marked.push_back(false);
            continue;
        }
        if (i + 1 >= in.size()) break;  // a lone trailing '&' shows nothing
        ++i;
        out.push_back(in[i]);
        marked.push_back(in[i] != U'&');
    }
    return out;
}

// Only the first marked character in the range is kept as the underline, turned into an index
// relative to `from`.
TextLine MakeLine(const std::u32string& text, const std::vector<bool>& marked, std::size_t from, std::size_t to) {
    TextLine line;
    line.text = text.substr(from, to - from);
    for (std::size_t i = from; i < to; ++i)
        if (marked[i]) {
            line.underlineIndex = static_cast<int>(i - from);
            break;
        }
    return line;
}

// Greedy word wrap of text[from, to) into lines no wider than `width`.
void WrapParagraph(FontFace& face, const std::u32string& text, const std::vector<bool>& marked, std::size_t from,
                   std::size_t to, int width, int tabWidth, std::vector<TextLine>& lines) {
    // An empty paragraph still takes up a line, so blank lines keep their height.
    if (from == to) {
        lines.push_back(TextLine{});
        return;
    }
    // Each character's room as the whole paragraph is laid out.
    const std::vector<int> widths = CharacterWidths(face, std::u32string_view(text).substr(from, to - from), tabWidth);
    std::size_t pos = from;
    while (pos < to) {
        std::size_t lastBlank = std::u32string::npos;
        std::size_t end = pos;
        bool overflow = false;
        int w = 0;
        while (end < to) {
            // A blank is remembered as a break and is exempt from the overflow test below, so
            // spaces at the end of a line may hang over the edge without forcing a break.
            if (text[end] == U' ') lastBlank = end;
            // Tab stops count from the start of the wrapped line, so the paragraph's own tab
            // widths don't apply here. With stops every 64 pixels, a tab at 70 moves to 128.
            if (text[end] == U'\t' && tabWidth > 0)
                w = (w / tabWidth + 1) * tabWidth;
            else
                w += widths[end - from];
            if (w > width && text[end] != U' ') {
                overflow = true;
                break;
            }
            ++end;
        }
        if (!overflow) {
            lines.push_back(MakeLine(text, marked, pos, to));
            return;
        }
        std::size_t next;
        // With characters 10 wide and a width of 35, "aa bb" overflows at the first b; the line
        // ends before the blank and the next one starts at "bb". A blank at the line's very start
        // is no use as a break, as it would leave an empty line.
        if (lastBlank != std::u32string::npos && lastBlank > pos) {
            std::size_t lineEnd = lastBlank;
            while (lineEnd > pos && text[lineEnd - 1] == U' ') --lineEnd;
            lines.push_back(MakeLine(text, marked, pos, lineEnd));
            next = lastBlank;
        } else {
            // A word longer than the line is broken at the edge (keeping at
            // least one character so that the loop advances).
            std::size_t cut = end > pos ? end : pos + 1;
            lines.push_back(MakeLine(text, marked, pos, cut));
            next = cut;
        }
        while (next < to && text[next] == U' ') ++next;
        // The blanks at the break are skipped, so the next line starts with a word; if only blanks
        // were left, no further line is made.
        pos = next;
    }
}

void ApplyEndEllipsis(FontFace& face, TextLine& line, int width, int tabWidth) {
    // A line that fits stays as it is.
    if (MeasureLine(face, line.text, tabWidth) <= width) return;
    static constexpr std::u32string_view kDots = U"...";
    int dots = MeasureLine(face, kDots);
    // The characters' room in the whole line finds the cut; the kept part,
    // laid out on its own, may differ a little (letters that joined across
    // the cut), so it is measured once more.
    const std::vector<int> widths = CharacterWidths(face, line.text, tabWidth);
    // Counts the leading characters that fit together with the dots. With characters 10 wide, dots
    // 9 wide and a width of 35, two are kept: 29 fits and 39 doesn't. When not even the dots fit,
    // none are kept and the dots stand alone.
    std::size_t keep = 0;
    for (int pen = 0; keep < widths.size() && pen + widths[keep] + dots <= width; ++keep) pen += widths[keep];
    while (keep > 0 && MeasureLine(face, std::u32string_view(line.text).substr(0, keep), tabWidth) + dots > width)
        --keep;
    line.text.resize(keep);
    line.text += kDots;
    // The underlined character was cut off; its index would now point at or past the dots.
    if (line.underlineIndex >= static_cast<int>(keep)) line.underlineIndex = -1;
}

}  // namespace

int DrawTextA(HDC handle, LPCSTR text, int length, LPRECT rect, UINT format) {
    DeviceContext* dc = FindDC(handle);
    // A null text is accepted only with a length of 0, and is then treated as empty.
    if (!dc || !rect || (!text && length != 0)) return 0;
    // A negative length means null-terminated text. The length counts UTF-8 bytes, not characters.
    std::size_t size = !text ? 0 : length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
    std::u32string decoded = DecodeUtf8(text ? text : "", size);
    std::vector<bool> marked;
    std::u32string content;
    if (format & DT_NOPREFIX) {
        content = std::move(decoded);
        marked.assign(content.size(), false);
    } else {
        content = StripPrefixes(decoded, marked);
        // The markers are still removed, but nothing gets underlined. `marked` must keep one entry
        // per character, because MakeLine indexes both alike.
        if (format & DT_HIDEPREFIX) marked.assign(content.size(), false);
    }

    FontFace& face = FaceOfDC(*dc);
    // A tab is eight average characters wide; 0 turns tab stops off for wrapping and measuring.
    int tabWidth = (format & DT_EXPANDTABS) ? 8 * std::max(1, face.aveCharWidth) : 0;
    int width = rect->right - rect->left;
    bool single = format & DT_SINGLELINE;

    std::vector<TextLine> lines;
    // Line breaks are dropped, not replaced by a space, so "a\nb" becomes "ab". The marks are
    // filtered in step to stay aligned.
    if (single) {
        std::u32string flat;
        std::vector<bool> flatMarks;
        for (std::size_t i = 0; i < content.size(); ++i)
            if (content[i] != U'\r' && content[i] != U'\n') {
                flat.push_back(content[i]);
                flatMarks.push_back(marked[i]);
            }
        lines.push_back(MakeLine(flat, flatMarks, 0, flat.size()));
    } else {
        std::size_t start = 0;
        // Runs one step past the end to close the last line. Empty text therefore gives one empty
        // line, and "a\n" gives "a" and an empty one.
        for (std::size_t i = 0; i <= content.size(); ++i) {
            if (i < content.size() && content[i] != U'\n') continue;
            std::size_t end = i;
            if (end > start && content[end - 1] == U'\r') --end;
            if (format & DT_WORDBREAK)
                WrapParagraph(face, content, marked, start, end, width, tabWidth, lines);
            else
                lines.push_back(MakeLine(content, marked, start, end));
            start = i + 1;
        }
    }
    // Skipped while measuring, so that DT_CALCRECT reports the room the full text needs.
    if ((format & DT_END_ELLIPSIS) && !(format & DT_CALCRECT))
        for (TextLine& line : lines) ApplyEndEllipsis(face, line, width, tabWidth);

    int lineHeight = face.Height();
    int totalHeight = lineHeight * static_cast<int>(lines.size());
    // Only measures: the right and bottom edges are moved to fit the text and nothing is drawn.
    // With word wrap, the original width has already shaped the lines.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine& line : lines) widest = std::max(widest, MeasureLine(face, line.text, tabWidth));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + totalHeight;
        return totalHeight;
    }

    int y = rect->top;
    // Vertical alignment applies to single-line text only; other text starts at the top.
    if (single && (format & DT_VCENTER))
        y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM))
        y = rect->bottom - lineHeight;
    // Kept because y moves on while drawing, and the returned height needs the start. In a
    // rectangle 40 high, a centred line of 16 starts 12 down, and the answer is 28.
    int firstTop = y;

    RECT clip = dc->ToDevice(*rect);
    TextLineStyle style = StyleOfDC(*dc);
    style.tabWidth = tabWidth;
    style.clip = (format & DT_NOCLIP) ? nullptr : &clip;
    for (const TextLine& line : lines) {
        int w = MeasureLine(face, line.text, tabWidth);
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (width - w) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - w;
        POINT p = dc->ToDevice(x, y);
        // The background is filled before the glyphs, and only behind the line's own width, not
        // across the rectangle.
        if (dc->state.bkMode == OPAQUE) {
            RECT box{p.x, p.y, p.x + w, p.y + lineHeight};
            if (style.clip) box = IntersectRects(box, clip);
            if (!IsEmptyRect(box)) FillDevice(*dc, box, PixelFromColor(dc->state.bkColor));
        }
        style.underlineIndex = line.underlineIndex;
        DrawLineDevice(*dc, face, p.x, p.y, line.text, style);
        y += lineHeight;
    }
    // As Windows does, with vertical alignment the answer reaches from the
    // rectangle's top to the bottom of the text.
    if (single && (format & (DT_VCENTER | DT_BOTTOM))) return firstTop - rect->top + totalHeight;
    return totalHeight;
}
