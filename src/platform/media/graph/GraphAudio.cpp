/*
 * Remembers volume and balance within fixed ranges and passes neither to the pipeline. A value out
 * of range is refused and the earlier one stays, and both start at 0.
 */
#include "platform/media/graph/GraphAudio.h"

namespace media {

HRESULT GraphAudio::put_Volume(LONG volume) {
    if (volume < -10000 || volume > 0) return E_INVALIDARG;
    m_volume = volume;
    return S_OK;
}

HRESULT GraphAudio::get_Volume(LONG* volume) {
    if (!volume) return E_POINTER;
    *volume = m_volume;
    return S_OK;
}

HRESULT GraphAudio::put_Balance(LONG balance) {
    if (balance < -10000 || balance > 10000) return E_INVALIDARG;
    m_balance = balance;
    return S_OK;
}

HRESULT GraphAudio::get_Balance(LONG* balance) {
    if (!balance) return E_POINTER;
    *balance = m_balance;
    return S_OK;
}

}  // namespace media
