// One line of text laid out by Pango (HarfBuzz shaping, fontconfig's
// fallback for every script, the bidirectional order), measured and drawn
// with the same layout so that what GetTextExtent reports is what DrawText
// draws. Lines are kept in a small cache: a dialog paints the same labels
// again and again.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/FontCache.h"

namespace win::gdi {

// What the shaper made of one run of the line, in visual order.
struct ShapedRun {
    std::string family;  // the face the glyphs come from
    int level = 0;       // bidirectional embedding level: odd runs right to left
    std::vector<unsigned> glyphs;
    int missingGlyphs = 0;  // characters no installed face has (drawn as boxes)
};

class ShapedLine {
public:
    ShapedLine(FontFace& face, std::u32string_view line);
    ~ShapedLine();
    ShapedLine(const ShapedLine&) = delete;
    ShapedLine& operator=(const ShapedLine&) = delete;

    int Width() const { return m_width; }
    // The horizontal span, from the line's left edge, of the character at
    // `index` (an index into the line as given): its leading edge and its
    // trailing edge, which lies left of the leading one in right-to-left text.
    int LeadingX(std::size_t index) const;
    int TrailingX(std::size_t index) const;
    // Where the caret goes at the boundary before character `index` (the
    // line's length for its end), and the boundary nearest to x: in text of
    // mixed direction the caret of a boundary is where the next character
    // typed in the paragraph's direction would appear.
    int CaretX(std::size_t index) const;
    std::size_t IndexAtX(int x) const;
    // Each character's share of the width, in logical order.
    std::vector<int> CharacterWidths() const;
    std::vector<ShapedRun> Runs() const;

    // Draws the line with its left edge at device x and its baseline at
    // device y, in `color`; coloured glyphs (emoji) keep their own colours.
    void Draw(DeviceContext& dc, int x, int baseline, DWORD color, const RECT& limit) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int m_width = 0;
};

// The line as laid out in the face, from the cache.
std::shared_ptr<const ShapedLine> ShapeLine(FontFace& face, std::u32string_view line);

}  // namespace win::gdi
