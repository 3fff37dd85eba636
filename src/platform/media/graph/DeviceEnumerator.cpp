/*
 * Lists the sound card's present capture devices as monikers, each carrying a callback that makes
 * that device's capture filter. A separate builder object does nothing but hold one graph. Both
 * are reached through the creation functions at the end, which hand out whatever interface the
 * caller names.
 */
#include "platform/media/graph/DeviceEnumerator.h"

#include "platform/audio/SoundCard.h"
#include "platform/com/ComObject.h"
#include "platform/com/MonikerObjects.h"
#include "platform/system/Utf16.h"
#include "platform/media/ClassIds.h"
#include "platform/media/filters/CaptureFilter.h"

namespace media {
namespace {

class DeviceEnumerator : public com::Object<ICreateDevEnum> {
public:
    DeviceEnumerator(audio::SoundCard& card, PlaybackRoute& route) : m_card(card), m_route(route) {}

    HRESULT CreateClassEnumerator(REFCLSID category, IEnumMoniker** out, DWORD) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // S_FALSE passes SUCCEEDED, so a caller has to compare with S_OK or look at the null
        // enumerator.
        if (category != CLSID_AudioInputDeviceCategory) return S_FALSE;
        audio::SoundCard& card = m_card;
        PlaybackRoute& route = m_route;
        std::vector<com::Ptr<IMoniker>> devices;
        for (int device = 0; device < card.CaptureDeviceCount(); ++device) {
            // An absent device is skipped but the numbering stays the card's: with device 1 of
            // three away, the monikers carry 0 and 2.
            if (!card.IsPresent(device)) continue;
            com::TextProperties properties{{u"FriendlyName", sys::Utf8ToUtf16(card.DeviceName(device))}};
            // The callback holds card and route by reference and the number by value, so a moniker
            // may outlive this enumerator but not the card or the route.
            devices.push_back(
                com::MakeMoniker(std::move(properties), [&card, &route, device](REFIID iid, void** object) {
                    return CreateCaptureFilter(card, route, device, iid, object);
                }));
        }
        if (devices.empty()) return S_FALSE;
        *out = com::MakeMonikerEnumerator(std::move(devices)).Detach();
        return S_OK;
    }

private:
    audio::SoundCard& m_card;
    PlaybackRoute& m_route;
};

class CaptureGraphBuilder : public com::Object<ICaptureGraphBuilder2> {
public:
    HRESULT SetFiltergraph(IGraphBuilder* graph) override {
        if (!graph) return E_POINTER;
        // The graph can be set once; a second call is refused, even with the same graph.
        if (m_graph) return E_UNEXPECTED;
        m_graph = com::Ptr<IGraphBuilder>::Share(graph);
        return S_OK;
    }
    HRESULT GetFiltergraph(IGraphBuilder** graph) override {
        if (!graph) return E_POINTER;
        *graph = m_graph.Get();
        if (!*graph) return E_UNEXPECTED;
        (*graph)->AddRef();
        return S_OK;
    }

private:
    com::Ptr<IGraphBuilder> m_graph;
};

}  // namespace

HRESULT CreateDeviceEnumerator(audio::SoundCard& card, PlaybackRoute& route, REFIID iid, void** out) {
    // The temporary pointer lets go after this statement, so the object lives on only through the
    // reference QueryInterface gives.
    return com::MakeObject<DeviceEnumerator>(card, route)->QueryInterface(iid, out);
}

HRESULT CreateCaptureGraphBuilder(REFIID iid, void** out) {
    return com::MakeObject<CaptureGraphBuilder>()->QueryInterface(iid, out);
}

}  // namespace media
