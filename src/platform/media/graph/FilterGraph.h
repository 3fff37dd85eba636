// The filter graph manager (internal): a GStreamer pipeline holding the
// filters added to it, or the playback branch RenderFile builds.
#pragma once

#include "platform/media/GraphInterfaces.h"

namespace media {

HRESULT CreateFilterGraph(REFIID iid, void** out);

}  // namespace media
