/*
 * Builds and takes down the DirectShow graph that records the capture filter's sound into a WAV
 * file. CreateCaptureGraph makes the graph and its control and event interfaces; BuildWriterChain
 * then adds the two writing filters and renders from m_pCapture, which has to be set before.
 * RemoveWriterChain undoes only that chain, so the graph and the capture filter stay for the next
 * run. A step that fails leaves what it already stored in the members, and the two teardown
 * methods release it from there.
 */
#include "capture/CaptureGraph.h"

#include <cstring>

#include "platform/system/HomeFolder.h"
#include "platform/system/CodePages.h"

CString DefaultOutputFile() { return CString(sys::HomeFolderWithSlash().c_str()) + "tonecast.wav"; }

// The members are overwritten without a release, so they must be null on entry. The filter graph
// comes first: the builder is attached to it, and both other interfaces are queried from it.
HRESULT CaptureGraph::CreateCaptureGraph(HWND notifyWindow) {
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IGraphBuilder,
                                  reinterpret_cast<void**>(&m_pGB));
    if (FAILED(hr) || m_pGB == nullptr) return E_NOINTERFACE;
    hr = CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC, IID_ICaptureGraphBuilder2,
                          reinterpret_cast<void**>(&m_pCGB));
    if (FAILED(hr) || m_pCGB == nullptr) return E_NOINTERFACE;
    hr = m_pCGB->SetFiltergraph(m_pGB);
    if (FAILED(hr)) return hr;
    hr = m_pGB->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&m_pMC));
    if (FAILED(hr)) {
        TRACE("FAILED(0x%x) hr = m_pGB->QueryInterface(IID_IMediaControl, (void **)&m_pMC)\n",
              static_cast<unsigned>(hr));
        return hr;
    }
    hr = m_pGB->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void**>(&m_pME));
    if (FAILED(hr)) {
        TRACE("FAILED(0x%x) hr = m_pGB->QueryInterface(IID_IMediaEventEx, (void **)&m_pME)\n",
              static_cast<unsigned>(hr));
        return hr;
    }
    return m_pME->SetNotifyWindow(reinterpret_cast<OAHWND>(notifyWindow), WM_GRAPHNOTIFY_CAPTURE, 0);
}

void CaptureGraph::ResetCaptureGraph() {
    m_pGB = nullptr;
    m_pCGB = nullptr;
    m_pMC = nullptr;
    m_pME = nullptr;
    m_pCapture = nullptr;
    m_pWavDest = nullptr;
    m_pFileWriter = nullptr;
}

void CaptureGraph::ReleaseCaptureGraph() {
    // Notification ends before the references go, so the window gets no more messages from a graph
    // being taken down.
    if (m_pME != nullptr) m_pME->SetNotifyWindow(0, 0, 0);
    com::ReleaseAndClear(m_pMC);
    com::ReleaseAndClear(m_pME);
    com::ReleaseAndClear(m_pFileWriter);
    com::ReleaseAndClear(m_pWavDest);
    com::ReleaseAndClear(m_pCapture);
    com::ReleaseAndClear(m_pGB);
    com::ReleaseAndClear(m_pCGB);
}

HRESULT CaptureGraph::BuildWriterChain(CWnd* owner, const char* outputPath) {
    HRESULT hr =
        CoCreateInstance(CLSID_WavDest, nullptr, CLSCTX_INPROC, IID_IBaseFilter, reinterpret_cast<void**>(&m_pWavDest));
    if (FAILED(hr)) {
        owner->MessageBox("The program does not detect its file writer. Please install the program again!", "Error",
                          MB_OK);
        return E_NOINTERFACE;
    }

    // A second reference to the object that m_pFileWriter will hold. Each exit after its creation
    // gives it back; the member's own reference keeps the filter alive.
    IFileSinkFilter2* pFileSink = nullptr;
    hr = CoCreateInstance(CLSID_FileWriter, nullptr, CLSCTX_INPROC, IID_IFileSinkFilter2,
                          reinterpret_cast<void**>(&pFileSink));
    if (FAILED(hr)) return E_NOINTERFACE;
    hr = pFileSink->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&m_pFileWriter));
    if (FAILED(hr)) {
        pFileSink->Release();
        return E_NOINTERFACE;
    }

    // Both filters must be in the graph before Render, which tries the filters already there when
    // it connects the pin.
    hr = m_pGB->AddFilter(m_pWavDest, u"WAV Dest");
    if (SUCCEEDED(hr)) hr = m_pGB->AddFilter(m_pFileWriter, u"File Writer");
    if (FAILED(hr)) {
        pFileSink->Release();
        return hr;
    }
    pFileSink->SetMode(AM_FILE_OVERWRITE);

    // The buffer starts zeroed and takes at most MAX_PATH - 1 characters, so it stays terminated
    // and a longer path is cut. A null and an empty path both leave path[0] at zero and get the
    // default file.
    char path[MAX_PATH] = {};
    std::strncpy(path, outputPath != nullptr ? outputPath : "", MAX_PATH - 1);
    if (path[0] == '\0') std::strncpy(path, DefaultOutputFile(), MAX_PATH - 1);
    char16_t widePath[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, path, -1, widePath, MAX_PATH);
    widePath[MAX_PATH - 1] = u'\0';
    hr = pFileSink->SetFileName(widePath, nullptr);
    if (FAILED(hr)) {
        pFileSink->Release();
        return hr;
    }

    IPin* pPin = nullptr;
    // GetPin leaves pPin null when it fails, and its error is then the result of the whole build.
    hr = GetPin(m_pCapture, PINDIR_OUTPUT, 0, &pPin);
    if (pPin != nullptr) {
        hr = m_pGB->Render(pPin);
        pPin->Release();
    }
    pFileSink->Release();
    return hr;
}

// Either filter may be absent, as after a build that stopped halfway; with both absent the result
// is S_OK.
HRESULT CaptureGraph::RemoveWriterChain() {
    HRESULT hr = S_OK;
    if (m_pWavDest != nullptr) {
        hr = m_pGB != nullptr ? m_pGB->RemoveFilter(m_pWavDest) : S_OK;
        com::ReleaseAndClear(m_pWavDest);
    }
    if (m_pFileWriter != nullptr) {
        hr = m_pGB != nullptr ? m_pGB->RemoveFilter(m_pFileWriter) : S_OK;
        com::ReleaseAndClear(m_pFileWriter);
    }
    return hr;
}

// Counts n down at each pin of the wanted direction. With n = 1 and the pins in, out, out, the
// first output lowers n to 0 and the second is returned. Pins passed over are released at once;
// too few matches give E_FAIL.
HRESULT CaptureGraph::GetPin(IBaseFilter* filter, PIN_DIRECTION direction, int n, IPin** pin) {
    *pin = nullptr;
    if (filter == nullptr) return E_POINTER;
    IEnumPins* pEnum = nullptr;
    HRESULT hr = filter->EnumPins(&pEnum);
    if (FAILED(hr)) return hr;
    IPin* pCandidate = nullptr;
    while (pEnum->Next(1, &pCandidate, nullptr) == S_OK) {
        // Starts as neither direction, so that a failed read never matches.
        auto found = static_cast<PIN_DIRECTION>(-1);
        pCandidate->QueryDirection(&found);
        if (found == direction) {
            if (n == 0) {
                *pin = pCandidate;
                pEnum->Release();
                return S_OK;
            }
            --n;
        }
        pCandidate->Release();
    }
    pEnum->Release();
    return E_FAIL;
}
