/*
 * Passes the program's event calls on to the graph's shared queue, checking arguments on the way.
 * Taking an event removes it, so GetEvent and WaitForCompletion compete for the same events.
 */
#include "platform/media/graph/GraphEvents.h"

#include "platform/com/Faults.h"

namespace media {

HRESULT GraphEvents::GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG timeoutMs) {
    return m_queue->Take(code, param1, param2, timeoutMs);
}

// Events other than the three endings are taken and discarded. The timeout starts again after each
// of them: with 1000 ms and an unrelated event at 900 ms, the wait can last until 1900 ms.
HRESULT GraphEvents::WaitForCompletion(LONG timeoutMs, LONG* code) {
    if (!code) return E_POINTER;
    *code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    for (;;) {
        LONG c = 0;
        HRESULT hr = m_queue->Take(&c, &p1, &p2, timeoutMs);
        if (FAILED(hr)) return hr;
        if (c == EC_COMPLETE || c == EC_ERRORABORT || c == EC_USERABORT) {
            *code = c;
            return S_OK;
        }
    }
}

HRESULT GraphEvents::FreeEventParams(LONG, LONG_PTR, LONG_PTR) { return S_OK; }

HRESULT GraphEvents::SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instance) {
    // Checked before the queue is touched, so a failed call leaves the earlier window in place.
    HRESULT hr = com::CheckFault("SetNotifyWindow");
    if (FAILED(hr)) return hr;
    m_queue->SetNotify(reinterpret_cast<HWND>(window), static_cast<UINT>(message), instance);
    return S_OK;
}

HRESULT GraphEvents::SetNotifyFlags(LONG noNotify) {
    if (noNotify != 0 && noNotify != 1) return E_INVALIDARG;
    m_queue->SetNoNotify(noNotify == 1);
    return S_OK;
}

HRESULT GraphEvents::GetNotifyFlags(LONG* noNotify) {
    if (!noNotify) return E_POINTER;
    *noNotify = m_queue->NoNotify() ? 1 : 0;
    return S_OK;
}

}  // namespace media
