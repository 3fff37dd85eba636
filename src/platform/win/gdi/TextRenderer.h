// Measuring and drawing one line of text in a face, shared by TextOut,
// DrawText and DrawState: the line laid out by Pango, in pieces between
// tab stops when it has them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/FontCache.h"

namespace win::gdi {

struct TextLineStyle {
    DWORD color = 0;             // 0x00RRGGBB
    const RECT* clip = nullptr;  // device pixels, besides the DC's clip
    int tabWidth = 0;            // > 0: tabs advance to multiples of it
    int underlineIndex = -1;     // one character underlined (the '&' prefix)
    bool underline = false;      // the whole line (lfUnderline)
    bool strikeOut = false;
};

// The width the line takes when drawn, in pixels.
int MeasureLine(FontFace& face, std::u32string_view line, int tabWidth = 0);
// Each character's share of that width, in the line's order (marks that
// join the character before them take none).
std::vector<int> CharacterWidths(FontFace& face, std::u32string_view line, int tabWidth = 0);
// Draws a line whose cell's top-left corner is at device (x, y).
void DrawLineDevice(DeviceContext& dc, FontFace& face, int x, int y, std::u32string_view line,
                    const TextLineStyle& style);

// The selected font's face and style flags of a DC.
FontFace& FaceOfDC(DeviceContext& dc);
TextLineStyle StyleOfDC(DeviceContext& dc);

}  // namespace win::gdi
