/*
 * Draws the system's icons on first request, at 32 and at 16 pixels, and keeps both for the life
 * of the process. Each painter works from back to front, starting with a translucent shadow and
 * ending with the symbol, so the order of its calls decides what stays visible. The lookup picks
 * the painter by id, renders it once per size and returns a resource that points to the stored
 * pixels.
 */
#include "platform/win/resources/SystemIcons.h"

#include <map>

#include "platform/win/resources/Shapes.h"

namespace win::resources::detail {
namespace {

// Each picture is designed on a 32 x 32 grid and painted through a scale, so
// the small image is the same drawing, not a copy of the large one's pixels.
using Painter = void (*)(AntiAliasedCanvas& canvas, double scale);

constexpr DWORD kShadow = 0x000000;
constexpr double kShadowOpacity = 0.22;

// The scale is the number of design units per canvas pixel: 1 for the large icon, 2 for the small
// one.
void Paint(AntiAliasedCanvas& canvas, double scale, Shape shape, DWORD rgb, double opacity = 1.0) {
    canvas.Fill(Scaled(std::move(shape), scale), rgb, opacity);
}

void PaintApplication(AntiAliasedCanvas& c, double s) {
    // The same box as the window below it, moved by (2, 2), so only a strip at the right and
    // bottom shows.
    Paint(c, s, RoundedBox(4, 7, 31, 29, 1.5), kShadow, kShadowOpacity);
    Paint(c, s, RoundedBox(2, 5, 29, 27, 1.5), 0x3C3C3C);
    // One unit inside the dark box at the left, right and bottom, which leaves a border. It meets
    // the title bar at y = 10 without overlap.
    Paint(c, s, Box(3, 10, 28, 26), 0xFFFFFF);
    Paint(c, s, Box(3, 6, 28, 10), 0x1E4FB0);
    Paint(c, s, Box(24, 7, 27, 9), 0xD8D8D8);
}

void PaintHand(AntiAliasedCanvas& c, double s) {
    Paint(c, s, Disc(17, 17.5, 14), kShadow, kShadowOpacity);
    Paint(c, s, Disc(16, 16, 14.5), 0x8A0C0C);
    // Smaller than the disc beneath by 1.3, which remains as a darker rim.
    Paint(c, s, Disc(16, 16, 13.2), 0xD92121);
    // The highlight reaches about 12.8 from the icon's centre, so it stays within the 13.2 of the
    // face.
    Paint(c, s, Disc(13.5, 12.5, 8.5), 0xF26060, 0.35);
    Paint(c, s, Union({Stroke({11, 11}, {21, 21}, 2.3), Stroke({21, 11}, {11, 21}, 2.3)}), 0xFFFFFF);
}

void PaintExclamation(AntiAliasedCanvas& c, double s) {
    std::vector<Point2> outer = {{16, 2}, {31, 28.5}, {1, 28.5}};
    std::vector<Point2> inner = {{16, 5.2}, {28.2, 26.8}, {3.8, 26.8}};
    Paint(c, s, Translated(Polygon(outer), 1, 1.5), kShadow, kShadowOpacity);
    // The outline adds 0.8 around the triangle and rounds its corners.
    Paint(c, s, Union({Polygon(outer), PolygonOutline(outer, 0.8)}), 0x7A5C00);
    Paint(c, s, Polygon(inner), 0xFFD21F);
    Paint(c, s, Stroke({16, 11}, {16, 19.5}, 1.8), 0x000000);
    Paint(c, s, Disc(16, 23.6, 1.8), 0x000000);
}

// The disc and the tail grow together, so painting the bubble at 1.2 and then at 0 leaves a rim
// around both.
Shape SpeechBubble(double grow) {
    return Union({Disc(16, 14, 12.5 + grow), Polygon({{9.5 - grow, 22}, {6.5 - grow, 30.5 + grow}, {17, 25 + grow}})});
}

void PaintAsterisk(AntiAliasedCanvas& c, double s) {
    Paint(c, s, Translated(SpeechBubble(1.2), 1, 1.5), kShadow, kShadowOpacity);
    Paint(c, s, SpeechBubble(1.2), 0x4F6488);
    Paint(c, s, SpeechBubble(0), 0xFFFFFF);
    Paint(c, s, Disc(16, 7.8, 2.0), 0x1F4FCF);
    Paint(c, s, RoundedBox(14.1, 11.2, 17.9, 21.5, 0.8), 0x1F4FCF);
}

void PaintQuestion(AntiAliasedCanvas& c, double s) {
    Paint(c, s, Disc(17, 17.5, 14), kShadow, kShadowOpacity);
    Paint(c, s, Disc(16, 16, 14.5), 0x4F6488);
    Paint(c, s, Disc(16, 16, 13.2), 0xFFFFFF);
    constexpr DWORD kBlue = 0x1F4FCF;
    // The hook of the mark, then the stem that leaves it at its lower right.
    Paint(c, s, Arc(16, 12, 2.6, 5.8, -60, 195), kBlue);
    // The stem starts where the hook ends: at -60 degrees and the middle radius 4.2, that is
    // (18.1, 15.6). Its half width of 1.6 is half the hook's thickness, (5.8 - 2.6) / 2, so the
    // join is even.
    Paint(c, s, Union({Stroke({18.1, 15.6}, {16, 18.2}, 1.6), Stroke({16, 18.2}, {16, 19.8}, 1.6)}), kBlue);
    Paint(c, s, Disc(16, 24.2, 1.9), kBlue);
}

// The resource's images point into the two buffers, so the three belong together and must not be
// copied apart.
struct DrawnIcon {
    std::vector<DWORD> large;
    std::vector<DWORD> small;
    IconResource resource;
};

std::vector<DWORD> Render(Painter painter, int size) {
    AntiAliasedCanvas canvas(size, size);
    // The 32.0 keeps the division in floating point, so a size that does not divide 32 would still
    // scale correctly.
    painter(canvas, 32.0 / size);
    return canvas.ToArgb();
}

const std::map<int, Painter>& Painters() {
    static const std::map<int, Painter> painters = {
        {LOWORD(reinterpret_cast<std::uintptr_t>(IDI_APPLICATION)), PaintApplication},
        {LOWORD(reinterpret_cast<std::uintptr_t>(IDI_HAND)), PaintHand},
        {LOWORD(reinterpret_cast<std::uintptr_t>(IDI_QUESTION)), PaintQuestion},
        {LOWORD(reinterpret_cast<std::uintptr_t>(IDI_EXCLAMATION)), PaintExclamation},
        {LOWORD(reinterpret_cast<std::uintptr_t>(IDI_ASTERISK)), PaintAsterisk},
    };
    return painters;
}

}  // namespace

const IconResource* FindSystemIcon(int id) {
    static std::map<int, DrawnIcon> drawn;
    auto it = drawn.find(id);
    if (it != drawn.end()) {
        return &it->second.resource;
    }
    auto painter = Painters().find(id);
    if (painter == Painters().end()) {
        return nullptr;
    }
    // Filled in place, since map nodes keep their address: the image pointers and the returned
    // resource stay valid when further icons are drawn.
    DrawnIcon& icon = drawn[id];
    icon.large = Render(painter->second, 32);
    icon.small = Render(painter->second, 16);
    icon.resource.images = {IconImage{32, 32, icon.large.data()}, IconImage{16, 16, icon.small.data()}};
    return &icon.resource;
}

}  // namespace win::resources::detail
