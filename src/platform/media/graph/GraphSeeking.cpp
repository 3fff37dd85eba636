/*
 * Answers position, length and rate calls by querying and seeking the GStreamer pipeline,
 * converting between its nanoseconds and 100-ns units. SetLength supplies the bound that positions
 * are clamped to. SetPositions and SetRate both work through flushing seeks, and the rate SetRate
 * keeps goes into each later SetPositions seek.
 */
#include "platform/media/graph/GraphSeeking.h"

#include <algorithm>

#include "platform/media/gst/GstSupport.h"
#include "platform/system/DebugLog.h"

namespace media {
namespace {

constexpr int kSeekTimeoutMs = 2000;

}  // namespace

// The duration must not be negative: std::clamp later takes it as the upper bound over a lower
// bound of 0.
void GraphSeeking::SetLength(LONGLONG duration) {
    m_duration = duration;
    m_stop = duration;
}

HRESULT GraphSeeking::GetCapabilities(DWORD* caps) {
    if (!caps) return E_POINTER;
    *caps = Rendered() ? (AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards | AM_SEEKING_CanSeekBackwards |
                          AM_SEEKING_CanGetCurrentPos | AM_SEEKING_CanGetStopPos | AM_SEEKING_CanGetDuration)
                       : 0;
    return S_OK;
}

HRESULT GraphSeeking::IsFormatSupported(const GUID* format) {
    if (!format) return E_POINTER;
    // S_FALSE is a success code too, so a caller has to compare with S_OK rather than use
    // SUCCEEDED.
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

HRESULT GraphSeeking::QueryPreferredFormat(GUID* format) {
    if (!format) return E_POINTER;
    *format = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

HRESULT GraphSeeking::GetTimeFormat(GUID* format) {
    if (!format) return E_POINTER;
    *format = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

HRESULT GraphSeeking::IsUsingTimeFormat(const GUID* format) {
    if (!format) return E_POINTER;
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

HRESULT GraphSeeking::SetTimeFormat(const GUID* format) {
    if (!format) return E_POINTER;
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : E_INVALIDARG;
}

HRESULT GraphSeeking::GetDuration(LONGLONG* duration) {
    if (!duration) return E_POINTER;
    if (!Rendered()) return E_NOTIMPL;
    *duration = m_duration;
    return S_OK;
}

HRESULT GraphSeeking::GetStopPosition(LONGLONG* stop) {
    if (!stop) return E_POINTER;
    if (!Rendered()) return E_NOTIMPL;
    *stop = m_stop;
    return S_OK;
}

HRESULT GraphSeeking::GetCurrentPosition(LONGLONG* current) {
    if (!current) return E_POINTER;
    if (!Rendered()) return E_NOTIMPL;
    gint64 ns = 0;
    // A failed or negative answer leaves the last position standing. An answer of 1,500,000,000 ns
    // becomes 15,000,000 units, cut to the duration if the pipeline has run past it.
    if (gst_element_query_position(m_context.Pipeline(), GST_FORMAT_TIME, &ns) && ns >= 0)
        m_lastPosition = std::min<LONGLONG>(ns / gst::kNsPerUnit, m_duration);
    *current = m_lastPosition;
    return S_OK;
}

HRESULT GraphSeeking::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) {
    if (!Rendered()) return E_NOTIMPL;
    DWORD how = currentFlags & AM_SEEKING_PositioningBitsMask;
    if (how != AM_SEEKING_NoPositioning && !current) return E_POINTER;
    if ((stopFlags & AM_SEEKING_PositioningBitsMask) == AM_SEEKING_AbsolutePositioning) {
        if (!stop) return E_POINTER;
        m_stop = std::clamp<LONGLONG>(*stop, 0, m_duration);
    }
    // A call that moves only the stop ends here, without flushing the pipeline.
    if (how == AM_SEEKING_NoPositioning) return S_OK;
    LONGLONG target = *current;
    // A relative target counts from the present position: at 30,000,000, a step of -50,000,000
    // gives -20,000,000, which the clamp below turns into 0.
    if (how == AM_SEEKING_RelativePositioning) {
        LONGLONG now = 0;
        GetCurrentPosition(&now);
        target += now;
    }
    target = std::clamp<LONGLONG>(target, 0, m_duration);
    GstElement* pipeline = m_context.Pipeline();
    if (!gst_element_seek(pipeline, m_rate, GST_FORMAT_TIME,
                          static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), GST_SEEK_TYPE_SET,
                          target * gst::kNsPerUnit, GST_SEEK_TYPE_NONE, 0)) {
        sys::DebugLog("media", "SetPositions: the seek was refused");
        return E_FAIL;
    }
    // A flushing seek makes the pipeline preroll again, so this gives it a bounded time to settle
    // in the state the graph is in.
    gst::WaitForState(pipeline, m_context.State() == State_Running ? GST_STATE_PLAYING : GST_STATE_PAUSED,
                      kSeekTimeoutMs);
    m_lastPosition = target;
    if (currentFlags & AM_SEEKING_ReturnTime) *current = target;
    if ((stopFlags & AM_SEEKING_ReturnTime) && stop) *stop = m_stop;
    return S_OK;
}

// Either pointer may be null and is then skipped; with nothing rendered, the values are left
// untouched.
HRESULT GraphSeeking::GetPositions(LONGLONG* current, LONGLONG* stop) {
    if (current) GetCurrentPosition(current);
    if (stop) GetStopPosition(stop);
    return Rendered() ? S_OK : E_NOTIMPL;
}

HRESULT GraphSeeking::SetRate(double rate) {
    // Written as a negation so that NaN is refused along with zero and negative rates.
    if (!(rate > 0)) return E_INVALIDARG;
    if (rate == m_rate) return S_OK;
    if (!Rendered()) return E_NOTIMPL;
    LONGLONG now = 0;
    GetCurrentPosition(&now);
    if (!gst_element_seek(m_context.Pipeline(), rate, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH, GST_SEEK_TYPE_SET,
                          now * gst::kNsPerUnit, GST_SEEK_TYPE_NONE, 0))
        return E_FAIL;
    // Stored only once the pipeline has taken the seek, so a refused rate does not leak into later
    // seeks.
    m_rate = rate;
    return S_OK;
}

HRESULT GraphSeeking::GetRate(double* rate) {
    if (!rate) return E_POINTER;
    *rate = m_rate;
    return S_OK;
}

}  // namespace media
