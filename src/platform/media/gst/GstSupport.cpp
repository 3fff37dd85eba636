/*
 * Process-wide initialisation, element creation and state waiting for GStreamer, with a missing
 * element or an unreached state handed back as null or false.
 */
#include "platform/media/gst/GstSupport.h"

#include <mutex>

#include "platform/system/DebugLog.h"

namespace media::gst {

void EnsureInitialised() {
    static std::once_flag once;
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

GstElement* MakeElement(const char* factory, const char* name) {
    GstElement* element = gst_element_factory_make(factory, name);
    if (!element) sys::DebugLogF("media", "GStreamer element %s is not installed", factory);
    return element;
}

bool WaitForState(GstElement* element, GstState wanted, int timeoutMs) {
    GstState current = GST_STATE_VOID_PENDING;
    GstStateChangeReturn r =
        gst_element_get_state(element, &current, nullptr, static_cast<GstClockTime>(timeoutMs) * GST_MSECOND);
    if (r == GST_STATE_CHANGE_FAILURE) return false;
    // A live source produces no data while paused, so NO_PREROLL also counts as having reached
    // PAUSED.
    if (r == GST_STATE_CHANGE_NO_PREROLL) return current == wanted || wanted == GST_STATE_PAUSED;
    // A wait that times out returns ASYNC and so gives false.
    return r == GST_STATE_CHANGE_SUCCESS && current == wanted;
}

}  // namespace media::gst
