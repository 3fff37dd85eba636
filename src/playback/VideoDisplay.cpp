// The picture of a clip with video: the graph's video becomes a borderless
// child of the player's window, which is sized to the video and refits it
// whenever the window moves or comes back from the taskbar.
#include "playback/ClipPlayer.h"

BOOL g_bRaisePreviewNext = TRUE;

// The results of the style, owner and drain calls are not examined: a video
// that does not take them still plays, and InitVideoWindow reports what
// matters, a picture that cannot be placed.
HRESULT ClipPlayer::ShowVideo() {
    LONG style = 0;
    pVW->get_WindowStyle(&style);
    style &= ~static_cast<LONG>(WS_CAPTION | WS_THICKFRAME);
    style |= static_cast<LONG>(WS_CHILD);
    pVW->put_WindowStyle(style);
    pVW->put_Owner(reinterpret_cast<OAHWND>(m_hWnd));
    // Mouse and keyboard input on the picture arrives at PreviewWndProc.
    pVW->put_MessageDrain(reinterpret_cast<OAHWND>(m_hWnd));
    const HRESULT hr = InitVideoWindow(1, 1);
    if (FAILED(hr)) {
        ShowMessage("FAILED(hr=0x%x) in InitVideoWindow(1, 1)\n", static_cast<unsigned>(hr));
        return hr;
    }
    m_bVideoShown = TRUE;
    ShowWindow(m_hWnd, SW_SHOWNORMAL);
    return hr;
}

HRESULT ClipPlayer::InitVideoWindow(int nMultiplier, int nDivider) {
    if (pBV == nullptr) return 0;
    LONG width = 0;
    LONG height = 0;
    if (pBV->GetVideoSize(&width, &height) == E_NOINTERFACE) return 0;
    if (nDivider == 0) return E_INVALIDARG;  // a size divided by nothing has no meaning
    width = static_cast<LONG>(static_cast<long long>(width) * nMultiplier / nDivider);
    height = static_cast<LONG>(static_cast<long long>(height) * nMultiplier / nDivider);

    SetWindowPos(m_hWnd, nullptr, 0, 0, width + 2 * GetSystemMetrics(SM_CXFRAME),
                 height + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME),
                 SWP_NOMOVE | SWP_NOOWNERZORDER);

    RECT rect{};
    GetClientRect(m_hWnd, &rect);
    const HRESULT hr = pVW->SetWindowPosition(rect.left, rect.top, rect.right, rect.bottom);
    if (FAILED(hr)) {
        ShowMessage("FAILED(hr=0x%x) in pVW->SetWindowPosition(rect.left, rect.top, rect.right, rect.bottom)\n",
                    static_cast<unsigned>(hr));
    }
    return hr;
}

void ClipPlayer::RefitVideo() {
    if (pVW == nullptr) return;
    RECT client{};
    GetClientRect(m_hWnd, &client);
    pVW->SetWindowPosition(0, 0, client.right, client.bottom);
}

// Alternates between raising the video above the dialog and pinning the
// dialog above all windows, so that either can be watched while the other
// is used.
void ClipPlayer::ToggleStacking() {
    if (pVW == nullptr) return;
    constexpr UINT kKeepPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW;
    if (g_bRaisePreviewNext) {
        SetWindowPos(m_hwndOwner, HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlace);
        SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, kKeepPlace);
    } else {
        SetWindowPos(m_hwndOwner, HWND_TOPMOST, 0, 0, 0, 0, kKeepPlace);
    }
    g_bRaisePreviewNext = !g_bRaisePreviewNext;
}
