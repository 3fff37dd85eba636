// How the graph handles its filters' pins: each pin has the COM face a
// program sees (IPin) and the layer's face (IGstPin) with its GStreamer pad.
#pragma once

#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/media/filters/GstFilter.h"

namespace media {

// The IPin face of the same pin object, without a reference of its own: the
// graph holds the pin's filter.
IPin* AsPin(IGstPin* pin);

std::vector<com::Ptr<IGstPin>> PinsOf(IBaseFilter* filter);

// The filter's first pin in `direction` that carries a stream (mixer lines
// carry none); null when it has none.
com::Ptr<IGstPin> StreamPin(IBaseFilter* filter, PIN_DIRECTION direction);

bool IsConnected(IGstPin* pin);

void Unlink(IGstPin* out, IGstPin* in);

// Unlinks every connected pin of `filter`, from whichever side it is.
void DisconnectPins(IBaseFilter* filter);

}  // namespace media
