#include "platform/media/graph/RunState.h"

#include <chrono>

namespace media {

bool RunState::OnEndOfStream() {
    bool draining = false;
    {
        std::lock_guard lock(m_mutex);
        draining = m_draining;
        m_eosSeen = true;
    }
    m_drained.notify_all();
    return !draining && m_kind != Kind::Preroll;
}

bool RunState::OnError() {
    bool first = false;
    {
        // Under the lock, so that a drain between its check and its wait
        // cannot miss the wake-up and sit out its whole bound.
        std::lock_guard lock(m_mutex);
        first = !m_errorSeen.exchange(true);
    }
    m_drained.notify_all();
    return first && m_kind != Kind::Preroll;
}

void RunState::BeginDrain() {
    std::lock_guard lock(m_mutex);
    m_draining = true;
    m_eosSeen = false;
}

bool RunState::AwaitDrained(int timeoutMs) {
    std::unique_lock lock(m_mutex);
    return m_drained.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_eosSeen || m_errorSeen; });
}

void RunState::EndDrain() {
    std::lock_guard lock(m_mutex);
    m_draining = false;
}

}  // namespace media
