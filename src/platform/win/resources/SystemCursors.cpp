/*
 * Draws each system cursor from shapes the first time its id is requested and keeps it for the
 * life of the process. The design table links an id to its theme name, painter and hot spot; the
 * lookup runs the painter on a fresh canvas and stores the pixels beside the resource that points
 * to them. Outlines are painted before fills, so only their outer rim stays visible.
 */
#include "platform/win/resources/SystemCursors.h"

#include <map>

#include "platform/win/resources/Shapes.h"

namespace win::resources::detail {
namespace {

constexpr int kCursorSize = 32;
constexpr DWORD kBlack = 0x000000;
constexpr DWORD kWhite = 0xFFFFFF;

// Dark shapes get a light halo and light shapes a dark one, so that every
// cursor stays visible on any background.
void Outlined(AntiAliasedCanvas& canvas, const Shape& shape, DWORD fill, DWORD outline) {
    // Dilated asks many times per point, so the shape is first turned into a lookup grid, 256 x
    // 256 samples for a 32 x 32 canvas.
    Shape sampled = Sampled(shape, canvas.Width(), canvas.Height(), 8);
    canvas.Fill(Dilated(sampled, 1.0), outline);
    canvas.Fill(sampled, fill);
}

// The tip at (1, 1) is also the hot spot in the design table, and leaves a pixel of room for the
// outline.
void PaintArrow(AntiAliasedCanvas& c) {
    Outlined(c, Polygon({{1, 1}, {1, 22}, {6, 17.5}, {9.5, 25.5}, {12.5, 24.2}, {9.2, 16.5}, {15.5, 16.5}}), kWhite,
             kBlack);
}

void PaintIBeam(AntiAliasedCanvas& c) {
    Outlined(c,
             Union({Box(15.5, 6, 17.5, 27), Box(12, 4.5, 15.5, 6.5), Box(17.5, 4.5, 21, 6.5), Box(12, 26.5, 15.5, 28.5),
                    Box(17.5, 26.5, 21, 28.5)}),
             kBlack, kWhite);
}

void PaintWait(AntiAliasedCanvas& c) {
    Shape frame = Union({Box(8, 3, 25, 6), Box(8, 27, 25, 30),
                         PolygonOutline({{10, 6}, {23, 6}, {17.5, 16.5}, {23, 27}, {10, 27}, {15.5, 16.5}}, 0.9)});
    // The frame with its inside filled: growing this, not the frame alone, makes the white cover
    // the interior of the glass as well.
    Shape glass = Union({frame, Polygon({{10, 6}, {23, 6}, {17.5, 16.5}, {23, 27}, {10, 27}, {15.5, 16.5}})});
    c.Fill(Dilated(Sampled(glass, c.Width(), c.Height(), 8), 1.0), kWhite);
    c.Fill(Polygon({{12.5, 9}, {20.5, 9}, {16.5, 15}}), 0xC8A040);
    c.Fill(Polygon({{16.5, 20}, {21.5, 26}, {11.5, 26}}), 0xC8A040);
    // The frame goes on last so that its lines stay black over the white and the sand.
    c.Fill(frame, kBlack);
}

void PaintCross(AntiAliasedCanvas& c) {
    // Pixel 16 covers 16 to 17, so arms centred on 16.5 run through the middle of the hot spot's
    // pixel.
    Outlined(c, Union({Box(15.5, 2, 17.5, 31), Box(2, 15.5, 31, 17.5)}), kBlack, kWhite);
}

void PaintSizeWE(AntiAliasedCanvas& c) {
    Outlined(c,
             Union({Polygon({{2, 16.5}, {9, 9.5}, {9, 23.5}}), Polygon({{31, 16.5}, {24, 9.5}, {24, 23.5}}),
                    Box(8, 15, 25, 18)}),
             kBlack, kWhite);
}

void PaintNo(AntiAliasedCanvas& c) {
    // From -180 to 180 the arc is a full ring. The bar's ends lie about 8.49 from the centre, at
    // the ring's inner radius of 8.5, so their round caps merge into it.
    Shape sign = Union({Arc(16.5, 16.5, 8.5, 12, -180, 180), Stroke({10.5, 10.5}, {22.5, 22.5}, 1.8)});
    Outlined(c, sign, 0xD01818, kWhite);
}

void PaintHand(AntiAliasedCanvas& c) {
    // The fingers and palm overlap and are joined before outlining, so no outline is drawn where
    // they meet. The first box is the pointing finger, whose top edge holds the hot spot (10, 1).
    Shape hand =
        Union({RoundedBox(8, 1, 13, 18, 2.5), RoundedBox(12.6, 9, 17.4, 19, 2.2), RoundedBox(17, 10, 21.8, 20, 2.2),
               RoundedBox(21.4, 11.5, 26, 21, 2.1), RoundedBox(8, 14, 26, 29, 4), Stroke({9, 21}, {4, 15.5}, 2.3)});
    Outlined(c, hand, kWhite, kBlack);
}

struct CursorDesign {
    const char* themeName;
    void (*paint)(AntiAliasedCanvas&);
    int hotX;
    int hotY;
};

// Undoes MAKEINTRESOURCE, which carries the id in the pointer's low word.
int IdOf(LPCSTR name) { return LOWORD(reinterpret_cast<std::uintptr_t>(name)); }

const std::map<int, CursorDesign>& Designs() {
    static const std::map<int, CursorDesign> designs = {
        {IdOf(IDC_ARROW), {"default", PaintArrow, 1, 1}},       {IdOf(IDC_IBEAM), {"text", PaintIBeam, 16, 16}},
        {IdOf(IDC_WAIT), {"wait", PaintWait, 16, 16}},          {IdOf(IDC_CROSS), {"crosshair", PaintCross, 16, 16}},
        {IdOf(IDC_SIZEWE), {"ew-resize", PaintSizeWE, 16, 16}}, {IdOf(IDC_NO), {"not-allowed", PaintNo, 16, 16}},
        {IdOf(IDC_HAND), {"pointer", PaintHand, 10, 1}},
    };
    return designs;
}

// The cursor's image points into pixels, so a copy of this struct would still refer to the
// original's buffer.
struct DrawnCursor {
    std::vector<DWORD> pixels;
    SystemCursor cursor;
};

}  // namespace

const SystemCursor* FindSystemCursor(int id) {
    static std::map<int, DrawnCursor> drawn;
    auto it = drawn.find(id);
    if (it != drawn.end()) {
        return &it->second.cursor;
    }
    auto design = Designs().find(id);
    if (design == Designs().end()) {
        return nullptr;
    }
    AntiAliasedCanvas canvas(kCursorSize, kCursorSize);
    design->second.paint(canvas);
    // The entry is created in the map before it is filled, because map nodes do not move: the
    // pixel pointer and the returned address stay valid as other cursors are added. Unknown ids
    // have returned by now and leave no empty entry.
    DrawnCursor& entry = drawn[id];
    entry.pixels = canvas.ToArgb();
    entry.cursor.themeName = design->second.themeName;
    entry.cursor.resource = {
        {IconImage{kCursorSize, kCursorSize, entry.pixels.data()}}, true, design->second.hotX, design->second.hotY};
    return &entry.cursor;
}

}  // namespace win::resources::detail
