/*
 * Repacks 32-bit ARGB pixels into the red, green, blue, alpha bytes of a GdkPixbuf, taking
 * channels out by shifts so that the host's byte order doesn't matter.
 */
#include "platform/display/gtk/PixbufFromArgb.h"

namespace display::gtk {

GdkPixbuf* PixbufFromArgb(const std::uint32_t* argb, int width, int height) {
    if (!argb || width <= 0 || height <= 0) return nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
    if (!pixbuf) return nullptr;
    guchar* rows = gdk_pixbuf_get_pixels(pixbuf);
    const int rowstride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < height; ++y) {
        // Rowstride may exceed width * 4 through padding, while source rows are packed.
        guchar* out = rows + y * rowstride;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = argb[y * width + x];
            *out++ = static_cast<guchar>(p >> 16);
            *out++ = static_cast<guchar>(p >> 8);
            *out++ = static_cast<guchar>(p);
            *out++ = static_cast<guchar>(p >> 24);
        }
    }
    return pixbuf;
}

}  // namespace display::gtk
