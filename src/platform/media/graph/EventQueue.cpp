/*
 * Hands events from the threads that raise them to those that take them, in order of arrival and
 * under one mutex. Window messages are posted after the lock is released, from values copied while
 * it was held.
 */
#include "platform/media/graph/EventQueue.h"

#include <chrono>

#include "platform/com/ComResults.h"
#include "platform/system/MessagePoster.h"

namespace media {

void EventQueue::Push(LONG code, LONG_PTR param1, LONG_PTR param2) {
    HWND window = nullptr;
    UINT message = 0;
    LONG_PTR instance = 0;
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back({code, param1, param2});
        if (!m_noNotify) {
            window = m_window;
            message = m_message;
            instance = m_instance;
        }
    }
    m_arrived.notify_all();
    // Posted, never sent: this may be a GStreamer thread.
    if (window) sys::PostWindowMessage(window, message, 0, static_cast<LPARAM>(instance));
}

HRESULT EventQueue::Take(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG timeoutMs) {
    if (!code || !param1 || !param2) return E_POINTER;
    std::unique_lock lock(m_mutex);
    // Checked again under the lock after each wake-up, so a false wake-up or another taker that
    // emptied the queue never leads to front() on an empty deque.
    auto ready = [this] { return !m_events.empty(); };
    if (timeoutMs < 0)
        m_arrived.wait(lock, ready);
    else if (!m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready))
        return E_ABORT;
    Event e = m_events.front();
    m_events.pop_front();
    *code = e.code;
    *param1 = e.param1;
    *param2 = e.param2;
    return S_OK;
}

void EventQueue::SetNotify(HWND window, UINT message, LONG_PTR instance) {
    bool waiting = false;
    {
        std::lock_guard lock(m_mutex);
        m_window = window;
        m_message = message;
        m_instance = instance;
        // One message announces the whole backlog: three queued events still post once.
        waiting = !m_events.empty() && !m_noNotify;
    }
    // Events queued before the window was named are announced now, so none
    // waits unseen for the next one.
    if (window && waiting) sys::PostWindowMessage(window, message, 0, static_cast<LPARAM>(instance));
}

void EventQueue::SetNoNotify(bool off) {
    std::lock_guard lock(m_mutex);
    // Events still queue and wake Take while notification is off, and turning it on again posts
    // nothing for those already queued.
    m_noNotify = off;
}

bool EventQueue::NoNotify() const {
    std::lock_guard lock(m_mutex);
    return m_noNotify;
}

}  // namespace media
