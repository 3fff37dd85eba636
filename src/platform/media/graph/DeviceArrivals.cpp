/*
 * Tests for a capture filter anew each time a device arrives.
 */
#include "platform/media/graph/DeviceArrivals.h"

namespace media {

void DeviceArrivals::OnDeviceBack(int) {
    if (!m_filters.HoldsCapture()) m_events->Push(EC_DEVICE_LOST, 0, 1);
}

}  // namespace media
