// Bitmap 133: the 14 x 58 tile the main dialog's background is painted
// with. A soft vertical grain of light grey built only from whole periods of
// the tile's width and height, so that copies of it meet without a seam.
#include <array>
#include <cmath>
#include <numbers>

#include "platform/win/Resources.h"
#include "res/ProgramResourceParts.h"
#include "res/ResourceIds.h"

namespace res {
namespace {

constexpr int kTileWidth = 14;
constexpr int kTileHeight = 58;

double GreyLevel(int x, int y) {
    constexpr double kTau = 2 * std::numbers::pi;
    double u = static_cast<double>(x) / kTileWidth;
    double v = static_cast<double>(y) / kTileHeight;
    // Column grain (the brushed look), and a gentle sheen that drifts down
    // the tile and sways with the column.
    double grain = 2.5 * std::sin(kTau * u) + 1.5 * std::sin(kTau * 3 * u + 1.1) + 1.0 * std::sin(kTau * 5 * u + 0.4);
    double sheen = 1.5 * std::sin(kTau * 2 * v + 0.7 * std::sin(kTau * u));
    return 200.5 + grain + sheen;
}

std::array<DWORD, kTileWidth * kTileHeight> MakeTile() {
    std::array<DWORD, kTileWidth * kTileHeight> tile{};
    for (int y = 0; y < kTileHeight; ++y) {
        for (int x = 0; x < kTileWidth; ++x) {
            auto grey = static_cast<DWORD>(std::lround(GreyLevel(x, y)));
            // A touch of blue keeps the grey from looking dusty.
            DWORD blue = grey + 1;
            tile[y * kTileWidth + x] = (grey << 16) | (grey << 8) | blue;
        }
    }
    return tile;
}

}  // namespace

void RegisterBackgroundTile() {
    static const std::array<DWORD, kTileWidth* kTileHeight> tile = MakeTile();
    win::resources::RegisterBitmap(IDB_BACKGROUND, kTileWidth, kTileHeight, tile.data());
}

}  // namespace res
