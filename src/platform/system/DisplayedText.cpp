#include "platform/system/DisplayedText.h"

#include <glib.h>

namespace sys {

std::string DisplayedText(std::string_view text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return std::string(text);
    // GLib reads a name up to its first zero byte.
    const std::string name(text.substr(0, text.find('\0')));
    gchar* shown = g_filename_display_name(name.c_str());
    std::string out = shown ? shown : "";
    g_free(shown);
    return out;
}

}  // namespace sys
