// A graph that holds no capture filter (a capture graph made while no device
// was there) hears of a capture device that arrives, as a graph holding that
// device's filter hears of it through the filter: cards that come and go
// raise EC_DEVICE_LOST, with param2 1 for an arrival.
#pragma once

#include <memory>

#include "platform/audio/SoundCard.h"
#include "platform/media/graph/EventQueue.h"
#include "platform/media/graph/GraphFilters.h"

namespace media {

class DeviceArrivals final : public audio::DeviceListener {
public:
    DeviceArrivals(const GraphFilters& filters, std::shared_ptr<EventQueue> events)
        : m_filters(filters), m_events(std::move(events)) {}

    void OnDeviceLost(int) override {}
    void OnDeviceBack(int) override;

private:
    const GraphFilters& m_filters;
    std::shared_ptr<EventQueue> m_events;
};

}  // namespace media
