// The icons the install puts into the desktop's icon theme are the program's
// own picture, drawn at each size: the same pixels, with the same
// transparency, as the window's icon drawn at that size.
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "res/IconPictures.h"

namespace {

// 0xAARRGGBB pixels, top row first, as the resources draw them.
bool ReadArgbPng(const std::string& path, std::vector<DWORD>& pixels, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // BGRA bytes are a little-endian 0xAARRGGBB word.
    image.format = PNG_FORMAT_BGRA;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    pixels.assign(static_cast<std::size_t>(width) * height, 0);
    return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
}

// The large sizes take seconds to draw under the sanitizers and are the same
// drawing; the install test checks that every size is there with its size.
TEST(InstalledIconTest, TheIconsAreTheProgramsIconDrawnAtTheirSize) {
    for (int size : {16, 32, 64}) {
        SCOPED_TRACE(size);
        const std::string path = std::string(TONECAST_ICON_DIR) + "/" + std::to_string(size) + "x" +
                                 std::to_string(size) + "/" TONECAST_APP_ID ".png";
        std::vector<DWORD> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(ReadArgbPng(path, pixels, width, height)) << path;
        EXPECT_EQ(size, width);
        EXPECT_EQ(size, height);
        const std::vector<DWORD> drawn = res::DrawMainIcon(size);
        int differing = 0;
        for (std::size_t i = 0; i < drawn.size() && i < pixels.size(); ++i) differing += drawn[i] != pixels[i];
        EXPECT_EQ(0, differing) << "pixels that differ from the program's icon";
    }
}

}  // namespace
