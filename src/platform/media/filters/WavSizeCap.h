// Keeps a recording within what a RIFF WAVE file can describe (internal).
// Audio beyond the limit is not passed on; the first buffer that reaches it
// is cut to fit and an error of WavSizeCapErrorQuark() is posted, so that the
// graph stops with a file that is whole up to its last frame.
#pragma once

#include <gst/gst.h>

#include <cstdint>

namespace media {

GQuark WavSizeCapErrorQuark();

// Watches the raw audio that flows into `encoderSink`.
void AddWavSizeCap(GstElement* encoder, GstPad* encoderSink);

// The most audio bytes a recording takes with frames of `blockAlign` bytes.
std::uint64_t WavAudioLimit(std::uint32_t blockAlign);

}  // namespace media
