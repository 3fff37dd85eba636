// The icons the install puts into the desktop's icon theme are rendered from
// one drawing: the program's own picture, with smooth (partly transparent)
// edges at every size.
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "res/IconPictures.h"

namespace {

struct ArgbImage {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;  // 0xAARRGGBB, top row first
};

bool ReadArgbPng(const std::string& path, ArgbImage& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    // BGRA bytes are a little-endian 0xAARRGGBB word.
    png.format = PNG_FORMAT_BGRA;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    return png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) != 0;
}

std::string IconPath(int size) {
    return std::string(TONECAST_ICON_DIR) + "/" + std::to_string(size) + "x" + std::to_string(size) +
           "/" TONECAST_APP_ID ".png";
}

int Alpha(DWORD pixel) { return static_cast<int>(pixel >> 24); }

TEST(InstalledIconTest, EverySizeHasSmoothEdges) {
    for (int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        ArgbImage icon;
        ASSERT_TRUE(ReadArgbPng(IconPath(size), icon)) << IconPath(size);
        EXPECT_EQ(size, icon.width);
        EXPECT_EQ(size, icon.height);
        int opaque = 0, partial = 0;
        for (DWORD pixel : icon.pixels) {
            opaque += Alpha(pixel) == 255;
            partial += Alpha(pixel) > 0 && Alpha(pixel) < 255;
        }
        EXPECT_GT(opaque, size * size / 8) << "the picture is missing";
        // An outline a pixel wide around the picture: at least one partly
        // transparent pixel for every few pixels of it.
        EXPECT_GT(partial, size) << "the edges are hard (every pixel fully opaque or fully clear)";
    }
}

// The large sizes take seconds to draw under the sanitizers; the shape is
// the same at every size.
TEST(InstalledIconTest, TheIconsShowTheProgramsPicture) {
    for (int size : {32, 64}) {
        SCOPED_TRACE(size);
        ArgbImage icon;
        ASSERT_TRUE(ReadArgbPng(IconPath(size), icon)) << IconPath(size);
        const std::vector<DWORD> drawn = res::DrawMainIcon(size);
        ASSERT_EQ(drawn.size(), icon.pixels.size());
        int covered = 0, agreeing = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const bool inDrawn = Alpha(drawn[i]) >= 128;
            covered += inDrawn;
            agreeing += inDrawn && Alpha(icon.pixels[i]) >= 128;
            agreeing -= !inDrawn && Alpha(icon.pixels[i]) >= 128;
        }
        // Covered where the window's icon is, and hardly anywhere else.
        EXPECT_GT(agreeing, covered * 85 / 100) << agreeing << " of " << covered;
    }
}

}  // namespace
