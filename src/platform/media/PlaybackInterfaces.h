// The filter graph manager's control interfaces: running, events, seeking,
// and the video and audio controls a player asks for.
#pragma once

#include "platform/media/MediaTypes.h"

struct IMediaControl : IUnknown {
    TONECAST_COM_INTERFACE(IMediaControl, "{64C6F130-FB0F-4208-B8D7-A8F3D58698B0}");
    // Run returns once the graph really runs (a capture delivers, a player
    // plays); S_FALSE is never used for it.
    virtual HRESULT Run() = 0;
    virtual HRESULT Pause() = 0;
    // As on Windows, Stop keeps the position; SetPositions moves it.
    virtual HRESULT Stop() = 0;
    // Like Stop; a graph that writes a file has drained it when this returns.
    virtual HRESULT StopWhenReady() = 0;
    virtual HRESULT GetState(LONG timeoutMs, OAFilterState* state) = 0;
};

struct IMediaEvent : IUnknown {
    TONECAST_COM_INTERFACE(IMediaEvent, "{5135F5EA-D069-41D7-B227-72FAE0FB62F3}");
    // Takes the oldest queued event; E_ABORT when none came within the
    // timeout (0: do not wait, INFINITE_TIMEOUT: wait for one).
    virtual HRESULT GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG timeoutMs) = 0;
    virtual HRESULT WaitForCompletion(LONG timeoutMs, LONG* code) = 0;
    virtual HRESULT FreeEventParams(LONG code, LONG_PTR param1, LONG_PTR param2) = 0;
};

struct IMediaEventEx : IMediaEvent {
    TONECAST_COM_INTERFACE(IMediaEventEx, "{0D513515-533B-4E60-B6D5-2D0939F83AAF}");
    // Each queued event posts `message` (wParam 0, lParam `instance`) to the
    // window; a null window turns notification off.
    virtual HRESULT SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instance) = 0;
    virtual HRESULT SetNotifyFlags(LONG noNotify) = 0;
    virtual HRESULT GetNotifyFlags(LONG* noNotify) = 0;
};

struct IMediaSeeking : IUnknown {
    TONECAST_COM_INTERFACE(IMediaSeeking, "{3A0EA47C-7664-4C5C-B631-74DDC2F41D7B}");
    virtual HRESULT GetCapabilities(DWORD* capabilities) = 0;
    virtual HRESULT IsFormatSupported(const GUID* format) = 0;  // S_OK or S_FALSE
    virtual HRESULT QueryPreferredFormat(GUID* format) = 0;
    virtual HRESULT GetTimeFormat(GUID* format) = 0;
    virtual HRESULT IsUsingTimeFormat(const GUID* format) = 0;
    virtual HRESULT SetTimeFormat(const GUID* format) = 0;
    virtual HRESULT GetDuration(LONGLONG* duration) = 0;
    virtual HRESULT GetStopPosition(LONGLONG* stop) = 0;
    virtual HRESULT GetCurrentPosition(LONGLONG* current) = 0;
    virtual HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) = 0;
    virtual HRESULT GetPositions(LONGLONG* current, LONGLONG* stop) = 0;
    virtual HRESULT SetRate(double rate) = 0;
    virtual HRESULT GetRate(double* rate) = 0;
};

// A graph without a video stream answers E_NOINTERFACE to every call.
struct IVideoWindow : IUnknown {
    TONECAST_COM_INTERFACE(IVideoWindow, "{EB396661-5FFD-422F-829E-9F0015620ABA}");
    virtual HRESULT put_Visible(LONG visible) = 0;
    virtual HRESULT get_Visible(LONG* visible) = 0;
    virtual HRESULT put_Owner(OAHWND owner) = 0;
    virtual HRESULT get_Owner(OAHWND* owner) = 0;
    virtual HRESULT put_WindowStyle(LONG style) = 0;
    virtual HRESULT get_WindowStyle(LONG* style) = 0;
    virtual HRESULT put_MessageDrain(OAHWND drain) = 0;
    virtual HRESULT SetWindowPosition(LONG left, LONG top, LONG width, LONG height) = 0;
    virtual HRESULT GetWindowPosition(LONG* left, LONG* top, LONG* width, LONG* height) = 0;
    virtual HRESULT NotifyOwnerMessage(OAHWND window, LONG message, LONG_PTR wParam, LONG_PTR lParam) = 0;
};

struct IBasicVideo : IUnknown {
    TONECAST_COM_INTERFACE(IBasicVideo, "{F90D5DC8-2445-4501-B850-C4269D0E7E60}");
    virtual HRESULT GetVideoSize(LONG* width, LONG* height) = 0;  // E_NOINTERFACE without video
};

struct IBasicAudio : IUnknown {
    TONECAST_COM_INTERFACE(IBasicAudio, "{4CF42307-FBA3-489E-B3B4-DE8BFE9CED80}");
    // Hundredths of a decibel: 0 is full volume, -10000 silence.
    virtual HRESULT put_Volume(LONG volume) = 0;
    virtual HRESULT get_Volume(LONG* volume) = 0;
    virtual HRESULT put_Balance(LONG balance) = 0;
    virtual HRESULT get_Balance(LONG* balance) = 0;
};

inline constexpr IID IID_IMediaControl = IMediaControl::kIid;
inline constexpr IID IID_IMediaEventEx = IMediaEventEx::kIid;
inline constexpr IID IID_IMediaSeeking = IMediaSeeking::kIid;
inline constexpr IID IID_IVideoWindow = IVideoWindow::kIid;
inline constexpr IID IID_IBasicVideo = IBasicVideo::kIid;
inline constexpr IID IID_IBasicAudio = IBasicAudio::kIid;
