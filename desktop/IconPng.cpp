// Writes the program's own icon as a PNG of a given size, for the desktop's
// icon theme: `tonecast-icon-png SIZE FILE.png`. The picture is the one the
// window shows, drawn afresh at each size rather than scaled, so every size
// keeps its hard edges.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "res/IconPictures.h"

namespace {

bool WriteRgbaPng(const std::string& path, const std::vector<DWORD>& argb, int size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(static_cast<std::size_t>(size) * 4);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const DWORD pixel = argb[static_cast<std::size_t>(y) * size + x];
                png_byte* out = &row[static_cast<std::size_t>(x) * 4];
                out[0] = static_cast<png_byte>(pixel >> 16);
                out[1] = static_cast<png_byte>(pixel >> 8);
                out[2] = static_cast<png_byte>(pixel);
                out[3] = static_cast<png_byte>(pixel >> 24);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "usage: %s SIZE FILE.png (SIZE from 16 to 1024)\n", argv[0]);
        return 2;
    }
    if (!WriteRgbaPng(argv[2], res::DrawMainIcon(size), size)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
