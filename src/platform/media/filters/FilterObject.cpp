/*
 * Holds two helpers for filters: one wraps a pin list in an enumerator that references each pin,
 * the other exposes an inner element's pad on its bin.
 */
#include "platform/media/filters/FilterObject.h"

#include "platform/com/ListEnumerator.h"
#include "platform/media/gst/GstSupport.h"
#include "platform/system/DebugLog.h"

namespace media {

com::Ptr<IEnumPins> MakePinEnumerator(std::vector<IPin*> pins, std::size_t position) {
    // A pin's references are its filter's, so the pins handed out keep the
    // filter alive.
    std::vector<com::Ptr<IPin>> held;
    for (IPin* pin : pins) held.push_back(com::Ptr<IPin>::Share(pin));
    return com::MakeObject<com::ListEnumerator<IEnumPins, IPin>>(std::move(held), position);
}

GstPad* AddGhostPad(GstElement* bin, GstElement* inner, const char* padName, const char* ghostName) {
    GstPad* target = gst_element_get_static_pad(inner, padName);
    if (!target) {
        sys::DebugLogF("media", "element has no pad %s", padName);
        return nullptr;
    }
    GstPad* ghost = gst_ghost_pad_new(ghostName, target);
    // The ghost pad keeps its own reference to the target, so the one from
    // gst_element_get_static_pad is dropped here.
    gst_object_unref(target);
    gst_pad_set_active(ghost, TRUE);
    // The bin takes over the floating ghost pad, so the pointer returned is borrowed.
    gst_element_add_pad(bin, ghost);
    return ghost;
}

}  // namespace media
