/*
 * Converts between rows of 0x00RRGGBB words and PNG files through libpng's simplified API, with a
 * packed buffer of three bytes per pixel in between. Writing and reading are independent; each
 * logs libpng's message and returns false on failure.
 */
#include "platform/win/gdi/PngWriter.h"

#include <png.h>

#include <cstring>

#include "platform/system/DebugLog.h"

namespace win::gdi {

bool WritePng(const std::string& path, const DWORD* pixels, int width, int height, int stride) {
    if (!pixels || width <= 0 || height <= 0 || stride < width) return false;
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    unsigned char* out = rgb.data();
    for (int y = 0; y < height; ++y) {
        // The stride counts pixels, so padding at the end of a row is stepped over and not
        // written.
        const DWORD* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        // Red goes first: 0x00123456 becomes the bytes 12 34 56.
        for (int x = 0; x < width; ++x) {
            *out++ = static_cast<unsigned char>(row[x] >> 16);
            *out++ = static_cast<unsigned char>(row[x] >> 8);
            *out++ = static_cast<unsigned char>(row[x]);
        }
    }
    png_image image;
    // libpng expects a zeroed structure with only the version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr)) {
        sys::DebugLogF("gdi", "cannot write %s: %s", path.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, std::vector<DWORD>& pixels, int& width, int& height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        sys::DebugLogF("gdi", "cannot read %s: %s", path.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    // Set between the two read calls: the first fills in the file's own format, and this asks the
    // second to convert grey, palette or 16-bit images to 8-bit RGB.
    image.format = PNG_FORMAT_RGB;
    // Starts as zeros, which matters for images with alpha: given no background, libpng composes
    // them over the buffer's contents, here black.
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        sys::DebugLogF("gdi", "cannot decode %s: %s", path.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    // The caller's outputs are first touched here, so a failed read leaves them as they were.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const unsigned char* in = rgb.data();
    for (DWORD& p : pixels) {
        p = (DWORD(in[0]) << 16) | (DWORD(in[1]) << 8) | in[2];
        in += 3;
    }
    return true;
}

}  // namespace win::gdi
