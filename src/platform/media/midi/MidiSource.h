// The MIDI renderer as a GStreamer source for the media layer's graphs.
#pragma once

#include <string>

#include "platform/media/midi/SmfReader.h"

struct _GstElement;  // GstElement, without GStreamer's headers here

namespace midi {

// A floating appsrc that produces audio/x-raw F32LE interleaved stereo at
// 44100 Hz, timestamped from the frame count. It renders on demand, as fast
// as downstream takes it (not live: a sink's clock paces real-time play),
// answers duration queries with the musical length, pushes EOS after the
// last notes' release, and supports flushing seeks in TIME. Null with error
// filled (for example a missing SoundFont). GStreamer must be initialised.
_GstElement* CreateMidiSourceElement(const SmfInfo& info, std::string& error);

}  // namespace midi
