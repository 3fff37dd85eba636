// The capture filter of one of the card's capture devices (internal): one
// input pin per line of the device's recording mixer (each with
// IAMAudioInputMixer) and one output pin, "Capture", carrying the card's live
// source of the enabled lines.
#pragma once

#include "platform/audio/SoundCard.h"
#include "platform/com/ComPtr.h"
#include "platform/media/GraphInterfaces.h"
#include "platform/media/graph/PlaybackRoute.h"

namespace media {

// E_FAIL (with a debug line) when the device is gone or has no source. Once
// made, the route sends players into `device`.
HRESULT CreateCaptureFilter(audio::SoundCard& card, PlaybackRoute& route, int device, REFIID iid, void** out);

}  // namespace media
