#include "platform/display/gtk/DesktopScale.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/system/DebugLog.h"

namespace display::gtk {

std::optional<int> WholeScale(std::string_view text) {
    const std::string value(text);
    char* end = nullptr;
    // The C locale's decimal point: the variable is written with '.' whatever
    // the language of the desktop.
    const double scale = g_ascii_strtod(value.c_str(), &end);
    if (value.empty() || end == value.c_str() || *end != '\0' || !std::isfinite(scale)) return std::nullopt;
    // Halves round away from zero: 1.5 gives 2 and 1.4 gives 1. Zero and negative values end at 1,
    // and 40 ends at 16.
    return static_cast<int>(std::clamp(std::lround(scale), 1L, 16L));
}

void RoundDesktopScale() {
    const char* requested = std::getenv("GDK_SCALE");
    if (requested == nullptr || *requested == '\0') return;
    const std::optional<int> scale = WholeScale(requested);
    if (!scale || std::to_string(*scale) == requested) return;
    sys::DebugLogF("display", "GDK_SCALE=%s is drawn at a scale of %d", requested, *scale);
    setenv("GDK_SCALE", std::to_string(*scale).c_str(), 1);
}

}  // namespace display::gtk
