#include <gst/app/gstappsrc.h>

#include "platform/audio/CardClock.h"
#include "platform/audio/CardElements.h"
#include "platform/audio/SoundCard.h"
#include "platform/system/DebugLog.h"

namespace audio {

GstElement* MakeCaptureSource() {
    GstElement* source = gst_element_factory_make("appsrc", nullptr);
    if (!source) {
        sys::DebugLog("audio", "no appsrc element (gstreamer1.0-plugins-base missing?)");
        return nullptr;
    }
    GstCaps* caps =
        gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout", G_TYPE_STRING, "interleaved",
                            "channels", G_TYPE_INT, kChannels, "rate", G_TYPE_INT, kSampleRate, nullptr);
    // A period is recorded before it is pushed: one period of latency. The
    // queue holds more than the running-free card's backlog of blocks.
    g_object_set(source, "caps", caps, "is-live", TRUE, "format", GST_FORMAT_TIME, "do-timestamp", FALSE, "min-latency",
                 gint64{CardClock::kPeriodNs}, "max-latency", gint64{CardClock::kPeriodNs}, "max-bytes",
                 static_cast<guint64>(24 * kSampleRate * kBytesPerFrame), "block", FALSE, nullptr);
    gst_caps_unref(caps);
    return source;
}

}  // namespace audio
