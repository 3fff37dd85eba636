// The system device enumerator and the capture graph builder (internal).
#pragma once

#include "platform/audio/SoundCard.h"
#include "platform/media/GraphInterfaces.h"
#include "platform/media/graph/PlaybackRoute.h"

namespace media {

// Lists the card's present capture devices; a device's filter, once made,
// routes players into that device.
HRESULT CreateDeviceEnumerator(audio::SoundCard& card, PlaybackRoute& route, REFIID iid, void** out);
HRESULT CreateCaptureGraphBuilder(REFIID iid, void** out);

}  // namespace media
