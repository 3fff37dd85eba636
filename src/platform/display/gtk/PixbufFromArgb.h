#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>

namespace display::gtk {

// A new pixbuf (owned by the caller) from straight-alpha ARGB pixels, top
// row first; null for an empty picture.
GdkPixbuf* PixbufFromArgb(const std::uint32_t* argb, int width, int height);

}  // namespace display::gtk
