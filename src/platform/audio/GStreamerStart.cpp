#include <string>

#include "platform/audio/CardElements.h"
#include "platform/system/DebugLog.h"

namespace audio {

// The media layer normally starts GStreamer first; the card does not rely
// on it, as its elements may be asked for before any graph exists.
bool EnsureGStreamer() {
    GError* error = nullptr;
    if (gst_init_check(nullptr, nullptr, &error)) return true;
    sys::DebugLog("audio", std::string("GStreamer cannot start: ") + (error ? error->message : "unknown"));
    g_clear_error(&error);
    return false;
}

}  // namespace audio
