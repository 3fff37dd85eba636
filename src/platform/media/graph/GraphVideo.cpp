/*
 * Keeps what the program asks of its video window in members and pushes visibility, position and
 * message drain to the window together through ApplyToWindow. Those calls may come before or after
 * put_Owner: without a window they are only stored, and put_Owner applies them once it has made
 * one. The window and the renderer are tied by a raw handle, given to the renderer after creation
 * and taken back before destruction.
 */
#include "platform/media/graph/GraphVideo.h"

#include "platform/com/Faults.h"
#include "platform/media/VideoWindowHost.h"

namespace media {
namespace {

HWND AsWindow(OAHWND handle) { return reinterpret_cast<HWND>(static_cast<LONG_PTR>(handle)); }

}  // namespace

HRESULT GraphVideo::put_Visible(LONG visible) {
    if (!HasVideo()) return E_NOINTERFACE;
    // Any nonzero value is stored as OATRUE, so put_Visible(1) reads back as OATRUE, not 1.
    m_visible = visible ? OATRUE : OAFALSE;
    ApplyToWindow();
    return S_OK;
}

HRESULT GraphVideo::get_Visible(LONG* visible) {
    // A failure from CheckFault is returned ahead of the other checks and leaves *visible
    // untouched.
    HRESULT hr = com::CheckFault("get_Visible");
    if (FAILED(hr)) return hr;
    if (!HasVideo()) return E_NOINTERFACE;
    if (!visible) return E_POINTER;
    *visible = m_visible;
    return S_OK;
}

HRESULT GraphVideo::put_Owner(OAHWND owner) {
    if (!HasVideo()) return E_NOINTERFACE;
    // The same owner is a no-op only while a window exists; after a failed creation m_window is
    // null, so repeating the call tries again.
    if (owner == m_owner && m_window) return S_OK;
    DestroyVideoWindow();
    m_owner = owner;
    if (!owner) return S_OK;
    VideoWindowHost* host = CurrentVideoWindowHost();
    if (!host) return E_FAIL;
    // Not null once HasVideo has passed, as the branch stores its renderer before it sets
    // hasVideo.
    VideoRenderer* renderer = m_context.Branch()->video.get();
    m_window = host->CreateVideoWindow(AsWindow(owner), renderer);
    if (!m_window) return E_INVALIDARG;
    renderer->SetWindow(m_window);
    ApplyToWindow();
    return S_OK;
}

HRESULT GraphVideo::get_Owner(OAHWND* owner) {
    if (!HasVideo()) return E_NOINTERFACE;
    if (!owner) return E_POINTER;
    *owner = m_owner;
    return S_OK;
}

HRESULT GraphVideo::put_WindowStyle(LONG style) {
    if (!HasVideo()) return E_NOINTERFACE;
    // The window is always the owner's child here; the style is kept for
    // get_WindowStyle, as the program reads it back.
    m_style = style;
    return S_OK;
}

HRESULT GraphVideo::get_WindowStyle(LONG* style) {
    if (!HasVideo()) return E_NOINTERFACE;
    if (!style) return E_POINTER;
    *style = m_style;
    return S_OK;
}

HRESULT GraphVideo::put_MessageDrain(OAHWND drain) {
    if (!HasVideo()) return E_NOINTERFACE;
    m_drain = drain;
    ApplyToWindow();
    return S_OK;
}

HRESULT GraphVideo::SetWindowPosition(LONG left, LONG top, LONG width, LONG height) {
    HRESULT hr = com::CheckFault("SetWindowPosition");
    if (FAILED(hr)) return hr;
    if (!HasVideo()) return E_NOINTERFACE;
    // Refused before m_rect changes, so the old place stays in force; a zero width or height is
    // accepted.
    if (width < 0 || height < 0) return E_INVALIDARG;
    m_rect[0] = left;
    m_rect[1] = top;
    m_rect[2] = width;
    m_rect[3] = height;
    // Stays set from here on, so a window made later for another owner takes this rectangle too,
    // not the native size.
    m_placed = true;
    ApplyToWindow();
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

// The child repaints itself with its owner; nothing the owner is told
// (palette or display changes on Windows) needs passing on here.
HRESULT GraphVideo::NotifyOwnerMessage(OAHWND, LONG, LONG_PTR, LONG_PTR) { return HasVideo() ? S_OK : E_NOINTERFACE; }

HRESULT GraphVideo::GetVideoSize(LONG* width, LONG* height) {
    if (!HasVideo()) return E_NOINTERFACE;
    if (!width || !height) return E_POINTER;
    const PlaybackBranch* branch = m_context.Branch();
    *width = branch->videoWidth;
    *height = branch->videoHeight;
    return S_OK;
}

// A null branch counts as no video, which lets the methods that check this first use Branch()
// without a test of their own.
bool GraphVideo::HasVideo() const {
    const PlaybackBranch* branch = m_context.Branch();
    return branch && branch->hasVideo;
}

void GraphVideo::DestroyVideoWindow() {
    if (!m_window) return;
    // Cleared first, so frames kept after this wake nobody while the window goes.
    if (const PlaybackBranch* branch = m_context.Branch(); branch && branch->video) branch->video->SetWindow(nullptr);
    if (VideoWindowHost* host = CurrentVideoWindowHost()) host->DestroyVideoWindow(m_window);
    m_window = nullptr;
}

void GraphVideo::ApplyToWindow() {
    VideoWindowHost* host = CurrentVideoWindowHost();
    // Nothing is lost by returning here: the settings stay in the members for the next call that
    // finds a window.
    if (!m_window || !host) return;
    host->SetMessageDrain(m_window, AsWindow(m_drain));
    // Until it is placed, the video fills a window of its native size.
    const PlaybackBranch* branch = m_context.Branch();
    if (m_placed)
        host->PlaceVideoWindow(m_window, m_rect[0], m_rect[1], m_rect[2], m_rect[3]);
    else
        host->PlaceVideoWindow(m_window, 0, 0, branch->videoWidth, branch->videoHeight);
    // Shown last, so a window that becomes visible has already been placed.
    host->ShowVideoWindow(m_window, m_visible != OAFALSE);
}

}  // namespace media
