// The filter graph manager (internal): a GStreamer pipeline holding the
// filters added to it, or the playback branch RenderFile builds.
#pragma once

#include "platform/audio/SoundCard.h"
#include "platform/media/GraphInterfaces.h"
#include "platform/media/graph/PlaybackRoute.h"

namespace media {

// A graph whose players play into the card's device the route names.
HRESULT CreateFilterGraph(audio::SoundCard& card, const PlaybackRoute& route, REFIID iid, void** out);

}  // namespace media
