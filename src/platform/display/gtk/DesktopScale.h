// The desktop's scale, as GTK applies it: every window is drawn at a whole
// number of screen pixels per window pixel, so the framebuffer's pixels stay
// sharp squares and pointer positions map back to exactly one window pixel.
#pragma once

#include <optional>
#include <string_view>

namespace display::gtk {

// The whole scale a GDK_SCALE value asks for: a fractional one (1.5, as some
// desktops set) rounded to the nearest, at least 1; nothing for a value that
// is not a number. GTK itself would cut 1.5 down to 1 and leave the window
// at half the size the desktop meant.
std::optional<int> WholeScale(std::string_view text);

// Rewrites a fractional GDK_SCALE as its whole scale before GTK reads it.
void RoundDesktopScale();

}  // namespace display::gtk
