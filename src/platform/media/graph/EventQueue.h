// A graph's queue of events, filled from GStreamer's threads and the card's
// listeners and emptied by the program through IMediaEventEx on its thread.
// Each event posts the notify message; the program's code never runs on the
// filling thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/base/WinTypes.h"
#include "platform/media/MediaTypes.h"

namespace media {

class EventQueue {
public:
    void Push(LONG code, LONG_PTR param1, LONG_PTR param2);
    // E_ABORT when nothing arrived within timeoutMs (negative: no limit).
    HRESULT Take(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG timeoutMs);
    void SetNotify(HWND window, UINT message, LONG_PTR instance);
    void SetNoNotify(bool off);
    bool NoNotify() const;

private:
    struct Event {
        LONG code;
        LONG_PTR param1;
        LONG_PTR param2;
    };
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<Event> m_events;
    HWND m_window = nullptr;
    UINT m_message = 0;
    LONG_PTR m_instance = 0;
    bool m_noNotify = false;
};

}  // namespace media
