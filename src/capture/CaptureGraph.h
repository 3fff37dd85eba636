// The graph that records the chosen input line into the output WAV file:
// Audio Capture (first output pin) -> WAV Dest -> File Writer -> file. It
// lives as long as a capture device is in use; every conversion gets a fresh
// writer chain.
#pragma once

#include "platform/afx/Afx.h"
#include "platform/media/DirectShow.h"

// Posted by the capture graph's event notification to the dialog.
constexpr UINT WM_GRAPHNOTIFY_CAPTURE = WM_APP + 1;

class CaptureGraph {
public:
    // Every pointer is null or holds one reference.
    IGraphBuilder* m_pGB = nullptr;
    ICaptureGraphBuilder2* m_pCGB = nullptr;  // held for the graph's life
    IMediaControl* m_pMC = nullptr;
    IMediaEventEx* m_pME = nullptr;
    IBaseFilter* m_pCapture = nullptr;     // "Audio Capture"
    IBaseFilter* m_pWavDest = nullptr;     // "WAV Dest", only while a conversion is set up
    IBaseFilter* m_pFileWriter = nullptr;  // "File Writer", likewise

    // An empty graph with media control and events posted to `notifyWindow`.
    HRESULT CreateCaptureGraph(HWND notifyWindow);
    // Forgets every member without releasing it.
    void ResetCaptureGraph();
    void ReleaseCaptureGraph();
    // Adds WAV Dest and File Writer for `outputPath` (empty: the default
    // file) and renders the capture filter's first output pin through them.
    // Messages are owned by `owner`.
    HRESULT BuildWriterChain(CWnd* owner, const char* outputPath);
    // Takes the writer chain out of the graph; the file is complete after it.
    HRESULT RemoveWriterChain();

    // The n-th pin (0-based) of one direction; the caller owns the reference.
    static HRESULT GetPin(IBaseFilter* filter, PIN_DIRECTION direction, int n, IPin** pin);
};

// Where a conversion writes when the output box is empty.
CString DefaultOutputFile();
