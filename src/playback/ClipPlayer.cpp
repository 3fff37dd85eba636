/*
 * Plays one media file at a time through a DirectShow filter graph in a preview window and keeps
 * the owner dialog informed. LoadClip takes the path in m_szFileName, creates the window and then
 * has RenderClip build the graph, since graph events and the timer need that window.
 * StartPlayback, PausePlayback and StopPlayback drive the graph and record the outcome in m_state.
 * DrainGraphEvents and OnPlayerTick post commands and ticks to the owner. A failed load is undone
 * by UnloadClip, which accepts a partly built player.
 */
#include "playback/ClipPlayer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/system/CodePages.h"
#include "platform/win/Dialog.h"
#include "platform/win/Gdi.h"
#include "res/ResourceIds.h"

ClipPlayer* g_pClipPlayer = nullptr;

ClipPlayer::ClipPlayer(HINSTANCE hInstance, HWND hwndOwner) : m_hwndOwner(hwndOwner), m_hInstance(hInstance) {}

// The owner unloads the clip first. A player dropped without that would
// leave its window pointing at freed memory, so it unloads itself then.
ClipPlayer::~ClipPlayer() {
    if (m_bWindowCreated || pGB != nullptr) UnloadClip();
}

BOOL ClipPlayer::LoadClip() {
    m_state = Stopped;
    if (!CreatePreviewWindow()) {
        // Without its window the player would get no events and no tick.
        ShowMessage("FAILED to create the player's window\n");
        UnloadClip();
        return FALSE;
    }
    if (FAILED(RenderClip(m_szFileName))) {
        UnloadClip();
        return FALSE;
    }
    return TRUE;
}

HRESULT ClipPlayer::RenderClip(const char* path) {
    char16_t widePath[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, path, -1, widePath, MAX_PATH);
    // A path too long for the buffer may be left without a terminator, so the last element is set
    // by hand.
    widePath[MAX_PATH - 1] = u'\0';

    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                  reinterpret_cast<void**>(&pGB));
    if (FAILED(hr)) {
        ShowMessage("FAILED(hr=0x%x) in CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC_SERVER, "
                    "IID_IGraphBuilder, (void **)&pGB)\n",
                    static_cast<unsigned>(hr));
        return hr;
    }
    hr = pGB->RenderFile(widePath, nullptr);
    if (FAILED(hr)) {
        MessageBoxA(m_hwndOwner,
                    "Cannot play the file.  The file is either corrupt or\nthe player does not support the format "
                    "you are trying to play.\nIf you want more decoders, please visit our website.",
                    "Error", MB_OK);
        return hr;
    }

    struct Query {
        const IID& iid;
        void** slot;
        const char* text;
    } queries[] = {
        {IID_IMediaControl, reinterpret_cast<void**>(&pMC), "pGB->QueryInterface(IID_IMediaControl, (void **)&pMC)"},
        {IID_IMediaEventEx, reinterpret_cast<void**>(&pME), "pGB->QueryInterface(IID_IMediaEventEx, (void **)&pME)"},
        {IID_IMediaSeeking, reinterpret_cast<void**>(&pMS), "pGB->QueryInterface(IID_IMediaSeeking, (void **)&pMS)"},
        {IID_IVideoWindow, reinterpret_cast<void**>(&pVW), "pGB->QueryInterface(IID_IVideoWindow, (void **)&pVW)"},
        {IID_IBasicVideo, reinterpret_cast<void**>(&pBV), "pGB->QueryInterface(IID_IBasicVideo, (void **)&pBV)"},
        {IID_IBasicAudio, reinterpret_cast<void**>(&pBA), "pGB->QueryInterface(IID_IBasicAudio, (void **)&pBA)"},
    };
    for (const Query& q : queries) {
        hr = pGB->QueryInterface(q.iid, q.slot);
        if (FAILED(hr)) {
            ShowMessage("FAILED(hr=0x%x) in %s\n", static_cast<unsigned>(hr), q.text);
            return hr;
        }
    }

    DetectVideo();

    hr = pME->SetNotifyWindow(reinterpret_cast<OAHWND>(m_hWnd), WM_GRAPHNOTIFY_PLAYER, 0);
    if (FAILED(hr)) {
        ShowMessage("FAILED(hr=0x%x) in pME->SetNotifyWindow(reinterpret_cast<OAHWND>(m_hWnd), "
                    "WM_GRAPHNOTIFY_PLAYER, 0)\n",
                    static_cast<unsigned>(hr));
        return hr;
    }

    if (!m_bAudioOnly) {
        const HRESULT shown = ShowVideo();
        if (FAILED(shown)) return shown;
    } else {
        ShowWindow(m_hWnd, SW_HIDE);
    }

    UpdateWindow(m_hWnd);
    SetForegroundWindow(m_hWnd);
    SetFocus(m_hWnd);
    RefreshTitle();
    SetTimer(m_hWnd, kPlayerTickTimer, 1000, nullptr);
    // A hidden window cannot keep the keyboard: the dialog has it, so that it
    // stays usable at once.
    if (m_bAudioOnly) SetFocus(m_hwndOwner);
    return hr;
}

void ClipPlayer::DetectVideo() {
    if (pVW == nullptr || pBV == nullptr) {
        m_bAudioOnly = TRUE;
        return;
    }
    m_bAudioOnly = FALSE;
    LONG visible = 0;
    const HRESULT hr = pVW->get_Visible(&visible);
    // The graph hands out IVideoWindow even for a clip without video; it is the call on it that
    // then answers E_NOINTERFACE. Any other failure is reported and the clip still counts as
    // video.
    if (hr == E_NOINTERFACE)
        m_bAudioOnly = TRUE;
    else if (FAILED(hr))
        ShowMessage("Failed(%08lx) in pVW->get_Visible()!\r\n", static_cast<unsigned long>(hr));
}

void ClipPlayer::StartPlayback() {
    if (pMC == nullptr) return;
    if (m_state == Stopped || m_state == Paused) {
        if (SUCCEEDED(pMC->Run())) m_state = Running;
    }
    if (pMS != nullptr && SUCCEEDED(pMS->SetRate(1.0))) RefreshTitle();
}

void ClipPlayer::PausePlayback() {
    if (pMC == nullptr) return;
    // StopPlayback leaves the graph paused under the state Stopped, so pausing a stopped clip only
    // refreshes the title.
    if (m_state != Paused && m_state != Stopped) {
        if (SUCCEEDED(pMC->Pause())) m_state = Paused;
    }
    RefreshTitle();
}

void ClipPlayer::StopPlayback() {
    if (pMC == nullptr || pMS == nullptr) return;
    if (m_state == Paused || m_state == Running) {
        pMC->Stop();
        m_state = Stopped;
        LONGLONG start = 0;
        pMS->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
        // Pausing after the rewind keeps the graph ready at the start. m_state stays Stopped, so
        // StartPlayback will run it again from 0.
        pMC->Pause();
    }
    RefreshTitle();
}

// The window and the interfaces are tested before use, so this can run after a load that failed
// halfway. The file name is cleared too and must be set again before the next LoadClip.
void ClipPlayer::UnloadClip() {
    if (pMC != nullptr) pMC->Stop();
    m_state = Stopped;
    m_bAudioOnly = TRUE;
    m_bVideoShown = FALSE;
    if (m_bWindowCreated) DestroyPreviewWindow();
    ReleaseGraph();
    m_szFileName[0] = '\0';
    m_state = Closed;
    if (m_hwndOwner != nullptr) InvalidateRect(m_hwndOwner, nullptr, TRUE);
    RefreshTitle();
}

void ClipPlayer::ReleaseGraph() {
    if (pVW != nullptr) {
        // Hidden before it loses its owner; otherwise the video could be left on the desktop as a
        // window of its own.
        pVW->put_Visible(OAFALSE);
        pVW->put_Owner(0);
    }
    // Notification ends before the release, so that the graph posts no more messages to the
    // window.
    if (pME != nullptr) pME->SetNotifyWindow(0, 0, 0);
    com::ReleaseAndClear(pME);
    com::ReleaseAndClear(pMS);
    com::ReleaseAndClear(pMC);
    com::ReleaseAndClear(pBA);
    com::ReleaseAndClear(pBV);
    com::ReleaseAndClear(pVW);
    com::ReleaseAndClear(pGB);
}

HRESULT ClipPlayer::DrainGraphEvents() {
    if (pME == nullptr) return S_OK;
    HRESULT hr = S_OK;
    LONG code = 0;
    LONG_PTR param1 = 0;
    LONG_PTR param2 = 0;
    // One notification may stand for several events, so the queue is emptied here. The timeout of
    // 0 makes GetEvent fail at once when nothing is left.
    while (pME != nullptr && SUCCEEDED(pME->GetEvent(&code, &param1, &param2, 0))) {
        hr = pME->FreeEventParams(code, param1, param2);
        if (code == EC_COMPLETE) {
            // The clip is stopped and rewound first. The command is then posted, not sent, so the
            // owner handles it outside this loop.
            StopPlayback();
            // The owner's Stop command ends the conversion.
            PostMessageA(m_hwndOwner, WM_COMMAND, IDC_STOP, 0);
        }
    }
    return hr;
}

HRESULT ClipPlayer::OnPlayerTick() {
    // IsFormatSupported answers S_FALSE for an unsupported format, which SUCCEEDED would let
    // through, hence the test against S_OK.
    if (pMS == nullptr || pMS->IsFormatSupported(&TIME_FORMAT_MEDIA_TIME) != S_OK) return E_NOINTERFACE;
    // Both positions are read in media time, units of 100 ns, so 10000000 is one second. The
    // graph's own format is kept here to be put back afterwards.
    GUID saved{};
    HRESULT hr = pMS->GetTimeFormat(&saved);
    if (FAILED(hr)) return hr;
    hr = pMS->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME);
    if (FAILED(hr)) return hr;
    hr = pMS->GetStopPosition(&m_llStop);
    if (FAILED(hr)) return hr;
    hr = pMS->GetCurrentPosition(&m_llCurrent);
    if (FAILED(hr)) return hr;
    if (saved != TIME_FORMAT_MEDIA_TIME) {
        hr = pMS->SetTimeFormat(&saved);
        if (FAILED(hr)) return hr;
    }
    RECT rc;
    // The rectangle itself is not used: GetClientRect only tells whether the owner window still
    // exists.
    if (m_hwndOwner != nullptr && GetClientRect(m_hwndOwner, &rc)) PostMessageA(m_hwndOwner, WM_PLAYER_TICK, 0, 0);
    return 0;
}

void ClipPlayer::RefreshTitle() {
    if (m_szFileName[0] == '\0' || m_hWnd == nullptr || !IsWindow(m_hWnd)) return;
    const char* name = m_szFileName;
    // Keeps what follows the last separator of either kind: "clips/new/a.avi" gives "a.avi", with
    // "(Paused)" after it while paused.
    for (const char* p = m_szFileName; *p != '\0'; ++p)
        if (*p == '/' || *p == '\\') name = p + 1;
    char title[MAX_PATH + 16];
    std::snprintf(title, sizeof title, "%s  %s", name, m_state == Paused ? "(Paused)" : "");
    SetWindowTextA(m_hWnd, title);
}

void ClipPlayer::ShowMessage(const char* format, ...) {
    // Longer text is cut to 511 characters and a terminator.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Owned by the dialog, so that it cannot release this player while the
    // box is up and the load waits for it.
    MessageBoxA(m_hwndOwner, text, "Message", MB_OK);
}
