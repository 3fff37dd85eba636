// The GStreamer elements the virtual card hands out. Internal to the layer.
#pragma once

#include <gst/gst.h>

#include <memory>

#include "platform/audio/PlaybackStream.h"

namespace audio {

// Makes sure GStreamer is initialised; false (with a debug line) when it
// cannot be.
bool EnsureGStreamer();

// A live appsrc with the card's capture caps; the card pushes into it.
GstElement* MakeCaptureSource();

// An appsink whose rendered samples are written to `stream`: synchronised
// to the player's clock at the real-time pace, as fast as the stream takes
// them when the card runs free.
GstElement* MakePlaybackSink(std::shared_ptr<PlaybackStream> stream, CardPace pace);

}  // namespace audio
