// GStreamer helpers of the media layer (internal: includes GStreamer).
#pragma once

#include <gst/gst.h>

#include <string>

#include "platform/com/ComResults.h"

namespace media::gst {

// gst_init once per process, from whichever thread comes first.
void EnsureInitialised();

// A new element of `factory` (floating), or null with a debug line naming it.
GstElement* MakeElement(const char* factory, const char* name = nullptr);

// Waits for a pending state change to settle within `timeoutMs`.
bool WaitForState(GstElement* element, GstState wanted, int timeoutMs);

constexpr LONGLONG kNsPerUnit = 100;  // GStreamer nanoseconds per 100-ns unit

}  // namespace media::gst
