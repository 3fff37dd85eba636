#include "platform/media/graph/GraphVideo.h"

#include "platform/com/Faults.h"

namespace media {

HRESULT GraphVideo::put_Visible(LONG visible) { return Set(m_visible, visible); }

HRESULT GraphVideo::get_Visible(LONG* visible) {
    HRESULT hr = com::CheckFault("get_Visible");
    if (FAILED(hr)) return hr;
    return Get(m_visible, visible);
}

HRESULT GraphVideo::put_Owner(OAHWND owner) {
    if (!HasVideo()) return E_NOINTERFACE;
    m_owner = owner;
    return S_OK;
}

HRESULT GraphVideo::get_Owner(OAHWND* owner) {
    if (!HasVideo()) return E_NOINTERFACE;
    if (!owner) return E_POINTER;
    *owner = m_owner;
    return S_OK;
}

HRESULT GraphVideo::put_WindowStyle(LONG style) { return Set(m_style, style); }

HRESULT GraphVideo::get_WindowStyle(LONG* style) { return Get(m_style, style); }

HRESULT GraphVideo::put_MessageDrain(OAHWND drain) {
    if (!HasVideo()) return E_NOINTERFACE;
    m_drain = drain;
    return S_OK;
}

HRESULT GraphVideo::SetWindowPosition(LONG left, LONG top, LONG width, LONG height) {
    if (!HasVideo()) return E_NOINTERFACE;
    m_rect[0] = left;
    m_rect[1] = top;
    m_rect[2] = width;
    m_rect[3] = height;
    return S_OK;
}

HRESULT GraphVideo::GetWindowPosition(LONG* left, LONG* top, LONG* width, LONG* height) {
    if (!HasVideo()) return E_NOINTERFACE;
    if (!left || !top || !width || !height) return E_POINTER;
    *left = m_rect[0];
    *top = m_rect[1];
    *width = m_rect[2];
    *height = m_rect[3];
    return S_OK;
}

HRESULT GraphVideo::NotifyOwnerMessage(OAHWND, LONG, LONG_PTR, LONG_PTR) { return HasVideo() ? S_OK : E_NOINTERFACE; }

HRESULT GraphVideo::GetVideoSize(LONG* width, LONG* height) {
    if (!HasVideo()) return E_NOINTERFACE;
    if (!width || !height) return E_POINTER;
    const PlaybackBranch* branch = m_context.Branch();
    *width = branch->videoWidth;
    *height = branch->videoHeight;
    return S_OK;
}

bool GraphVideo::HasVideo() const {
    const PlaybackBranch* branch = m_context.Branch();
    return branch && branch->hasVideo;
}

HRESULT GraphVideo::Set(LONG& slot, LONG value) {
    if (!HasVideo()) return E_NOINTERFACE;
    slot = value;
    return S_OK;
}

HRESULT GraphVideo::Get(LONG slot, LONG* out) {
    if (!HasVideo()) return E_NOINTERFACE;
    if (!out) return E_POINTER;
    *out = slot;
    return S_OK;
}

}  // namespace media
