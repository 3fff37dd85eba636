// The listeners of a card, told of a device's loss or return on the thread
// that calls Notify, with no lock held during the calls: a listener may call
// back into the card, or remove itself or another listener.
#pragma once

#include <mutex>
#include <vector>

#include "platform/audio/SoundCard.h"

namespace audio {

class DeviceListeners {
public:
    void Add(DeviceListener* listener);
    void Remove(DeviceListener* listener);
    void Notify(int device, bool lost);

private:
    bool Holds(DeviceListener* listener);

    std::mutex m_mutex;
    std::vector<DeviceListener*> m_listeners;
};

}  // namespace audio
