/*
 * Keeps a list of listeners without nulls or duplicates and tells them, in the order they were
 * added, that a device was lost or came back.
 */
#include "platform/audio/DeviceListeners.h"

#include <algorithm>

namespace audio {

void DeviceListeners::Add(DeviceListener* listener) {
    std::lock_guard lock(m_mutex);
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void DeviceListeners::Remove(DeviceListener* listener) {
    std::lock_guard lock(m_mutex);
    std::erase(m_listeners, listener);
}

bool DeviceListeners::Holds(DeviceListener* listener) {
    std::lock_guard lock(m_mutex);
    return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
}

void DeviceListeners::Notify(int device, bool lost) {
    std::vector<DeviceListener*> listeners;
    {
        std::lock_guard lock(m_mutex);
        // The calls go through a copy with the mutex released, so a handler can itself call Add or
        // Remove; a listener added meanwhile first hears the next notification.
        listeners = m_listeners;
    }
    for (DeviceListener* listener : listeners) {
        if (!Holds(listener)) continue;  // removed by an earlier one's call
        if (lost)
            listener->OnDeviceLost(device);
        else
            listener->OnDeviceBack(device);
    }
}

}  // namespace audio
