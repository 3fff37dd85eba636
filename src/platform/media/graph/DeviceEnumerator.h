// The system device enumerator and the capture graph builder (internal).
#pragma once

#include "platform/media/GraphInterfaces.h"

namespace media {

HRESULT CreateDeviceEnumerator(REFIID iid, void** out);
HRESULT CreateCaptureGraphBuilder(REFIID iid, void** out);

}  // namespace media
