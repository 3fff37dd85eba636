// Plays the opened clip through a filter graph of its own, so that the
// system's synthesiser sounds the MIDI file while the capture graph records
// it. Its window (hidden for a clip without video) receives the graph's
// events and carries the one-second tick.
#pragma once

#include "platform/media/DirectShow.h"
#include "platform/win/Window.h"

// Posted to the owner once a second while a clip is loaded.
constexpr UINT WM_PLAYER_TICK = WM_USER + 3;
// Posted by the playback graph's event notification to the player's window.
constexpr UINT WM_GRAPHNOTIFY_PLAYER = WM_USER + 13;
// The player's window timer.
constexpr UINT_PTR kPlayerTickTimer = 2;

enum ClipState : int { Stopped = 0, Paused = 1, Running = 2, Closed = 3 };

class ClipPlayer {
public:
    ClipPlayer(HINSTANCE hInstance, HWND hwndOwner);
    virtual ~ClipPlayer();

    BOOL LoadClip();
    HRESULT RenderClip(const char* path);
    void DetectVideo();
    void StartPlayback();
    void PausePlayback();
    void StopPlayback();
    void UnloadClip();
    void ReleaseGraph();
    HRESULT DrainGraphEvents();
    HRESULT OnPlayerTick();
    void RefreshTitle();
    void ShowMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // The window (PreviewWindow.cpp).
    bool CreatePreviewWindow();
    void DestroyPreviewWindow();

    // The picture of a clip with video (VideoDisplay.cpp).
    // Makes the graph's video a child of the window, sizes the window to it
    // and shows it; a failure is reported and fails the load.
    HRESULT ShowVideo();
    HRESULT InitVideoWindow(int nMultiplier, int nDivider);
    void RefitVideo();
    void ToggleStacking();

    // The window's right-click menu (PreviewMenu.cpp).
    void ShowPreviewMenu(POINT point);
    void OnPreviewCommand(UINT id);

    HWND m_hwndOwner = nullptr;
    HINSTANCE m_hInstance = nullptr;
    char m_szFileName[MAX_PATH] = {};
    BOOL m_bAudioOnly = FALSE;
    ClipState m_state = Closed;
    IVideoWindow* pVW = nullptr;
    BOOL m_bVideoShown = FALSE;
    IBasicVideo* pBV = nullptr;
    IGraphBuilder* pGB = nullptr;
    IMediaControl* pMC = nullptr;
    IMediaEventEx* pME = nullptr;
    IBasicAudio* pBA = nullptr;
    IMediaSeeking* pMS = nullptr;
    HWND m_hWnd = nullptr;
    bool m_bWindowCreated = false;
    LONGLONG m_llCurrent = 0;
    LONGLONG m_llStop = 0;
};

// The current player, or null when no clip is loaded.
extern ClipPlayer* g_pClipPlayer;
// Whether the next left click on a preview window raises the video (1) or
// pins the dialog above all windows (0). Every click flips it, and it is
// never reset, so it carries over from one clip to the next.
extern BOOL g_bRaisePreviewNext;

LRESULT PreviewWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
