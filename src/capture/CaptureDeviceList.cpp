#include "capture/CaptureDeviceList.h"

#include <cctype>
#include <cstring>

#include "platform/base/AsciiCase.h"
#include "platform/system/CodePages.h"
#include "settings/Settings.h"

namespace {

constexpr int kNameSize = 256;

// The length -1 tells the conversion that the text is null-terminated. The last byte is set by
// hand so that the buffer ends even when a name does not fit.
CString FromWide(const OLECHAR* text) {
    char buffer[kNameSize] = {};
    WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, kNameSize, nullptr, nullptr);
    buffer[kNameSize - 1] = '\0';
    return CString(buffer);
}

}  // namespace

bool IsLoopbackLineName(const char* name) {
    const std::string lower = AsciiLowered(std::string_view(name).substr(0, kNameSize - 1));
    for (const char* keyword : {"wave", "stereo", "mix", "what u hear", "output"})
        if (lower.find(keyword) != std::string::npos) return true;
    return false;
}

CaptureDeviceList::CaptureDeviceList(CComboBox& devices, CComboBox& lines, CSliderCtrl& level, CaptureGraph& graph,
                                     CaptureHost& host)
    : m_cbDevice(devices), m_cbLine(lines), m_sliderLevel(level), m_graph(graph), m_host(host) {}

HRESULT CaptureDeviceList::EnumerateDevices() {
    ICreateDevEnum* pDevEnum = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC, IID_ICreateDevEnum,
                                  reinterpret_cast<void**>(&pDevEnum));
    if (FAILED(hr)) return hr;

    IEnumMoniker* pClassEnum = nullptr;
    hr = pDevEnum->CreateClassEnumerator(CLSID_AudioInputDeviceCategory, &pClassEnum, 0);
    if (SUCCEEDED(hr)) {
        // An empty category gives S_FALSE, which still counts as success, so the test is for S_OK
        // exactly. AddDevices takes null as "no devices" and answers S_FALSE in turn.
        hr = AddDevices(hr == S_OK ? pClassEnum : nullptr, m_cbDevice);
        if (pClassEnum != nullptr) pClassEnum->Release();
    }
    pDevEnum->Release();
    if (FAILED(hr)) return hr;

    if (hr == S_FALSE) {
        m_host.OwnerWindow()->MessageBox(
            "There were no audio capture devices detected on this system.\r\n\r\n"
            "If your system has an audio capture device (sound card, video camera, etc.),\r\n"
            "then make sure that it is working properly and that you are not running\r\n"
            "this program through a Windows XP Remote Desktop connection.\r\n\r\n"
            "This program will now exit.",
            "No audio capture hardware!", MB_OK | MB_ICONERROR);
        return E_FAIL;
    }

    // AddDevices has already brought the index into range. Setting the selection from code sends
    // no change notification, so SelectDevice is called directly.
    m_cbDevice.SetCurSel(nSoundCaptureIndex);
    SelectDevice();
    return hr;
}

HRESULT CaptureDeviceList::AddDevices(IEnumMoniker* pEnum, CComboBox& list) {
    if (pEnum == nullptr) {
        list.AddString("<< No entries >>");
        return S_FALSE;
    }
    HRESULT hr = S_OK;
    int count = 0;
    IMoniker* pMoniker = nullptr;
    while (pEnum->Next(1, &pMoniker, nullptr) == S_OK) {
        IPropertyBag* pBag = nullptr;
        hr = pMoniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(&pBag));
        if (FAILED(hr)) {
            pMoniker->Release();
            continue;
        }
        VARIANT name;
        VariantInit(&name);
        name.vt = VT_BSTR;
        hr = pBag->Read(u"FriendlyName", &name, nullptr);
        if (SUCCEEDED(hr)) {
            ++count;
            const int entry = list.AddString(FromWide(name.bstrVal));
            // The entry keeps the moniker's reference until the list is released.
            list.SetItemDataPtr(entry, pMoniker);
            // Clearing the pointer marks the reference as handed to the list entry; otherwise the
            // Release below would leave the entry with a dangling moniker.
            pMoniker = nullptr;
        }
        // Frees the name string, which FromWide has copied by now.
        VariantClear(&name);
        pBag->Release();
        if (pMoniker != nullptr) pMoniker->Release();
    }

    nSoundCaptureCount = count;
    if (count <= 1) list.ShowWindow(SW_HIDE);
    // Valid indexes run from 0 to count - 1: a saved 2 with two devices falls back to 0.
    if (nSoundCaptureIndex >= count || nSoundCaptureIndex < 0) {
        nSoundCaptureIndex = 0;
        // The saved line was a line of the device that is gone: the line
        // search runs again on the first device.
        if (count > 0) nSearchFlag = 0;
    }
    return hr;
}

void CaptureDeviceList::SelectDevice() {
    // A filter is already bound, so the host rebuilds the graph before BindToObject writes a new
    // pointer into m_pCapture.
    if (m_graph.m_pCapture != nullptr) {
        m_cbLine.ResetContent();
        m_host.RecreateCaptureGraph();
    }

    nSoundCaptureIndex = m_cbDevice.GetCurSel();
    auto* pMoniker = static_cast<IMoniker*>(m_cbDevice.GetItemDataPtr(nSoundCaptureIndex));
    // Null is an entry without a moniker, such as "<< No entries >>"; -1 is the list's error
    // value, as when nothing is selected.
    if (pMoniker == nullptr || pMoniker == reinterpret_cast<IMoniker*>(-1)) return;
    if (FAILED(
            pMoniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&m_graph.m_pCapture))))
        return;
    if (m_graph.m_pGB == nullptr || FAILED(m_graph.m_pGB->AddFilter(m_graph.m_pCapture, u"Audio Capture"))) return;
    if (FAILED(EnumerateLines(m_graph.m_pCapture, PINDIR_INPUT, m_cbLine))) return;

    // Read after EnumerateLines, which may have just changed the index.
    m_cbLine.SetCurSel(nCapturePinIndex);
    SelectLine();
}

HRESULT CaptureDeviceList::EnumerateLines(IBaseFilter* filter, PIN_DIRECTION direction, CComboBox& list) {
    list.ResetContent();
    if (filter == nullptr) return E_NOINTERFACE;

    IEnumPins* pEnum = nullptr;
    HRESULT hr = filter->EnumPins(&pEnum);
    if (FAILED(hr)) {
        list.AddString("<ERROR>");
        return hr;
    }
    pEnum->Reset();

    int line = 0;
    int firstLoopback = -1;
    IPin* pPin = nullptr;
    // Next answers S_FALSE when the pins run out. That is a success code, so the caller's FAILED
    // test lets a normal end through.
    while ((hr = pEnum->Next(1, &pPin, nullptr)) == S_OK) {
        PIN_DIRECTION found;
        if (FAILED(pPin->QueryDirection(&found))) {
            list.AddString("<ERROR>");
            pPin->Release();
            continue;
        }
        PIN_INFO info;
        if (found != direction || FAILED(pPin->QueryPinInfo(&info))) {
            pPin->Release();
            continue;
        }
        // QueryPinInfo hands out a counted reference to the filter; without this Release the
        // filter would stay alive.
        if (info.pFilter != nullptr) info.pFilter->Release();
        const CString name = FromWide(info.achName);
        list.AddString(name);

        if (firstLoopback < 0 && IsLoopbackLineName(name)) firstLoopback = line;
        ++line;
        pPin->Release();
    }
    pEnum->Release();

    // A saved line this device does not have (another device's, or a value
    // edited by hand) selects nothing and would switch every line off: it
    // counts as not found, and the search below runs again.
    if (line > 0 && (nCapturePinIndex < 0 || nCapturePinIndex >= line)) {
        // With lines Microphone, Line In and Stereo Mix, a saved 5 is out of range: it becomes 0
        // here, and the search below then moves it to 2.
        nCapturePinIndex = 0;
        nSearchFlag = 0;
    }
    // The first line whose name says loop-back wins; once found, the saved
    // choice is used and the search is not run again.
    if (nSearchFlag == 0 && firstLoopback >= 0) {
        nCapturePinIndex = firstLoopback;
        // Set only on a match. A device without a loop-back name leaves the flag at 0, so the
        // search is tried again at the next enumeration.
        nSearchFlag = 1;
    }
    return hr;
}

void CaptureDeviceList::SelectLine() {
    // The host is told before any line is switched.
    m_host.BeforeLineChange();
    ApplyLine();
}

// Walks the input pins, enabling the chosen one and disabling the rest; pins without a mixer
// interface are skipped. onChosen runs just before the chosen line is enabled, and its result is
// not passed on.
HRESULT CaptureDeviceList::ForEachLine(const std::function<HRESULT(IAMAudioInputMixer*)>& onChosen) {
    const int count = m_cbLine.GetCount();
    const int chosen = m_cbLine.GetCurSel();
    // The list's selection becomes the stored choice. With nothing selected it is -1, which
    // matches no pin, so each mixer found is switched off.
    nCapturePinIndex = chosen;
    HRESULT hr = S_OK;
    for (int i = 0; i < count; ++i) {
        IPin* pPin = nullptr;
        if (FAILED(CaptureGraph::GetPin(m_graph.m_pCapture, PINDIR_INPUT, i, &pPin))) continue;
        IAMAudioInputMixer* pMixer = nullptr;
        if (FAILED(pPin->QueryInterface(IID_IAMAudioInputMixer, reinterpret_cast<void**>(&pMixer)))) {
            pPin->Release();
            continue;
        }
        if (i == chosen) {
            onChosen(pMixer);
            hr = pMixer->put_Enable(TRUE);
        } else {
            hr = pMixer->put_Enable(FALSE);
        }
        pMixer->Release();
        pPin->Release();
    }
    return hr;
}

HRESULT CaptureDeviceList::ApplyLine() {
    return ForEachLine([this](IAMAudioInputMixer* mixer) { return ShowLineLevel(mixer); });
}

HRESULT CaptureDeviceList::ApplyLevel(double level) {
    return ForEachLine([level](IAMAudioInputMixer* mixer) { return mixer->put_MixLevel(level); });
}

HRESULT CaptureDeviceList::ShowLineLevel(IAMAudioInputMixer* mixer) {
    double level = 0.0;
    if (FAILED(mixer->get_MixLevel(&level))) level = 0.0;
    // The slider has 200 steps for a level of 0 to 1: 0.5 shows as 100. A level that cannot be
    // read shows as 0.
    m_sliderLevel.SetPos(static_cast<int>(level * 200));
    return 0;
}

// The inverse of ShowLineLevel's scale: position 100 gives 0.5.
void CaptureDeviceList::ApplySliderLevel() { ApplyLevel(m_sliderLevel.GetPos() * 0.005); }

void CaptureDeviceList::ReleaseDeviceList(CComboBox& list) {
    const int count = list.GetCount();
    for (int i = 0; i < count; ++i) {
        auto* pMoniker = static_cast<IMoniker*>(list.GetItemDataPtr(i));
        if (pMoniker != nullptr && pMoniker != reinterpret_cast<IMoniker*>(-1)) pMoniker->Release();
    }
    // Emptied right after the releases, so no entry keeps a pointer to a released moniker and a
    // second call finds nothing to release.
    list.ResetContent();
}
