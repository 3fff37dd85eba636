// The GStreamer elements a server card hands out: pulsesrc recording one of
// the server's sources, pulsesink playing into one of its sinks, each in a
// bin of ours. When the server takes the device away, the element's errors
// are not the graph's: the bin drops them (the card's listeners are told
// instead), and an end of stream sent to a capture bin whose source is gone
// is pushed on at once, so that the file is still finished. Internal to the
// audio layer.
#pragma once

#include <gst/gst.h>

#include <functional>
#include <string>

namespace audio {

// True while the element's device is still on the server (a round trip).
using StillThere = std::function<bool()>;

// audio/x-raw S16LE, 2 channels, 44100 Hz from `source`, with a buffer of
// 2 s and the periods that server records without a gap.
GstElement* MakeServerCapture(const std::string& address, bool onPipeWire, const std::string& source,
                              StillThere stillThere);

// A sink for S16LE or F32LE stereo at 44100 Hz, into `sink`, paced by the
// server (it plays what it is given as soon as the server takes it).
GstElement* MakeServerPlayback(const std::string& address, const std::string& sink, StillThere stillThere);

// True for a bin made by MakeServerCapture.
bool IsServerCapture(GstElement* element);

// Points a capture that has not started yet at another source; a running
// one keeps its source.
void RetargetServerCapture(GstElement* capture, const std::string& source);

}  // namespace audio
