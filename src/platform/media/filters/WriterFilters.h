// WAV Dest (GStreamer's wavenc) and the File Writer (filesink) (internal).
#pragma once

#include "platform/media/GraphInterfaces.h"

namespace media {

HRESULT CreateWavDestFilter(REFIID iid, void** out);
HRESULT CreateFileWriterFilter(REFIID iid, void** out);
bool WavEncoderInstalled();

}  // namespace media
