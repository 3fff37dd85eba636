/*
 * Keeps the list of filters in step with the pipeline: a filter is listed once its element is in
 * the bin, and leaves both together. Render links free pins by role along a fixed chain, and the
 * written file is then found through the writer whose input is connected. Pointers from Find lead
 * into the list, so they must not be kept across a change to it.
 */
#include "platform/media/graph/GraphFilters.h"

#include <utility>

#include "platform/media/graph/GraphPins.h"
#include "platform/media/gst/GstSupport.h"
#include "platform/system/DebugLog.h"
#include "platform/system/Utf16.h"

namespace media {

HRESULT GraphFilters::Add(IBaseFilter* filter, LPCOLESTR name) {
    if (!filter) return E_POINTER;
    com::Ptr<IGstFilter> gst;
    // Only a filter offering IGstFilter has a GStreamer element that can go into the pipeline.
    if (FAILED(filter->QueryInterface(IID_PPV_ARGS(gst.Out())))) {
        sys::DebugLog("media", "AddFilter of a filter that is not the layer's");
        return E_INVALIDARG;
    }
    std::u16string chosen = name ? std::u16string(name) : std::u16string();
    // Unnamed filters are numbered from the size of the list: with two held, the next becomes
    // "Filter 3".
    if (chosen.empty()) chosen = u"Filter " + sys::Utf8ToUtf16(std::to_string(m_filters.size() + 1));
    // Both checks run before anything changes. Adding the same filter again gives the duplicate
    // name error too, whatever the new name is.
    for (const GraphFilter& f : m_filters) {
        if (f.filter.Get() == filter) return VFW_E_DUPLICATE_NAME;
        if (f.name == chosen) return VFW_E_DUPLICATE_NAME;
    }
    // A bin refuses an element that already has a parent. This comes before the filter is told of
    // the graph, so a refusal leaves nothing to undo.
    if (!gst_bin_add(GST_BIN(m_pipeline), gst->Bin())) {
        sys::DebugLog("media", "AddFilter: the filter is in another graph");
        return E_FAIL;
    }
    filter->JoinFilterGraph(&m_graph, chosen.c_str());
    gst->SetEventQueue(m_events);
    // The entry holds a reference to the filter until Remove or LeaveAll drops it.
    m_filters.push_back({com::Ptr<IBaseFilter>::Share(filter), std::move(gst), std::move(chosen)});
    return S_OK;
}

HRESULT GraphFilters::Remove(IBaseFilter* filter) {
    for (auto it = m_filters.begin(); it != m_filters.end(); ++it) {
        if (it->filter.Get() != filter) continue;
        DisconnectPins(filter);
        // The element goes to NULL while the bin still holds it, as GStreamer wants an element
        // stopped before its last reference goes.
        gst_element_set_state(it->gst->Bin(), GST_STATE_NULL);
        gst_bin_remove(GST_BIN(m_pipeline), it->gst->Bin());
        it->gst->SetEventQueue(nullptr);
        filter->JoinFilterGraph(nullptr, nullptr);
        // Erased last, because the steps above still use the entry and its references.
        m_filters.erase(it);
        return S_OK;
    }
    return VFW_E_NOT_FOUND;
}

HRESULT GraphFilters::FindByName(LPCOLESTR name, IBaseFilter** out) const {
    if (!name || !out) return E_POINTER;
    *out = nullptr;
    for (const GraphFilter& f : m_filters) {
        if (f.name != name) continue;
        *out = f.filter.Get();
        (*out)->AddRef();
        return S_OK;
    }
    return VFW_E_NOT_FOUND;
}

HRESULT GraphFilters::Render(IPin* pin) {
    if (!pin) return E_POINTER;
    com::Ptr<IGstPin> from;
    if (FAILED(pin->QueryInterface(IID_PPV_ARGS(from.Out())))) return E_INVALIDARG;
    if (from->Direction() != PINDIR_OUTPUT) return E_INVALIDARG;
    const GraphFilter* owner = Find(from->OwnerFilter());
    if (!owner) return VFW_E_NOT_IN_GRAPH;
    com::Ptr<IPin> connected;
    // Success here means the pin already has a peer.
    if (SUCCEEDED(pin->ConnectedTo(connected.Out()))) return VFW_E_ALREADY_CONNECTED;

    // The one path a capture takes: capture, WAV Dest, File Writer.
    std::vector<std::pair<com::Ptr<IGstPin>, com::Ptr<IGstPin>>> links;
    com::Ptr<IGstPin> out = from;
    FilterRole role = owner->gst->Role();
    // Walks the chain by role and only collects the links. A capture pin yields two, capture to
    // WAV Dest and WAV Dest to File Writer; a WAV Dest pin yields one. A filter that is not there
    // therefore ends the call with no pad linked.
    while (role != FilterRole::FileWriter) {
        FilterRole next = role == FilterRole::Capture ? FilterRole::WavDest : FilterRole::FileWriter;
        // With several free filters of one role, the one added first is taken.
        com::Ptr<IGstPin> in = FreePin(next, PINDIR_INPUT);
        if (!in) {
            sys::DebugLogF("media", "Render: no free %s in the graph",
                           next == FilterRole::WavDest ? "WAV Dest" : "File Writer");
            return VFW_E_CANNOT_RENDER;
        }
        links.emplace_back(out, in);
        if (next == FilterRole::FileWriter) break;
        out = FreePin(next, PINDIR_OUTPUT);
        if (!out) return VFW_E_CANNOT_RENDER;
        role = next;
    }
    for (std::size_t i = 0; i < links.size(); ++i) {
        auto& [a, b] = links[i];
        if (gst_pad_link(a->Pad(), b->Pad()) != GST_PAD_LINK_OK) {
            sys::DebugLog("media", "Render: the pads refuse to link");
            // Undoes the links made before the refused one, so a failed Render leaves no half
            // chain: if the second link is refused, the first is taken apart.
            for (std::size_t k = 0; k < i; ++k) Unlink(links[k].first.Get(), links[k].second.Get());
            return VFW_E_CANNOT_CONNECT;
        }
        // Each end learns its peer only after the pads have linked.
        a->SetConnected(AsPin(b.Get()));
        b->SetConnected(AsPin(a.Get()));
    }
    return S_OK;
}

// Neither stops the elements nor disconnects pins, so the pipeline has to be in NULL already; the
// graph's destructor sees to that.
void GraphFilters::LeaveAll() {
    for (GraphFilter& f : m_filters) {
        f.gst->SetEventQueue(nullptr);
        f.filter->JoinFilterGraph(nullptr, nullptr);
        gst_bin_remove(GST_BIN(m_pipeline), f.gst->Bin());
    }
    m_filters.clear();
}

const GraphFilter* GraphFilters::Find(IBaseFilter* filter) const {
    for (const GraphFilter& f : m_filters)
        if (f.filter.Get() == filter) return &f;
    return nullptr;
}

bool GraphFilters::Holds(GstElement* element) const {
    for (const GraphFilter& f : m_filters)
        if (f.gst->Bin() == element) return true;
    return false;
}

bool GraphFilters::HoldsCapture() const {
    for (const GraphFilter& f : m_filters)
        if (f.gst->Role() == FilterRole::Capture) return true;
    return false;
}

// A writer whose input is not connected does not count. The graph takes an empty path to mean that
// there is no file to drain or finish.
std::string GraphFilters::WrittenFile() const {
    for (const GraphFilter& f : m_filters) {
        if (f.gst->Role() != FilterRole::FileWriter) continue;
        com::Ptr<IGstPin> in = StreamPin(f.filter.Get(), PINDIR_INPUT);
        if (in && IsConnected(in.Get())) return f.gst->FilePath();
    }
    return {};
}

// Stop calls this once the pipeline is in NULL, when the elements no longer write.
void GraphFilters::FinishWrittenFile() const {
    for (const GraphFilter& f : m_filters) {
        if (f.gst->Role() != FilterRole::FileWriter) continue;
        com::Ptr<IGstPin> in = StreamPin(f.filter.Get(), PINDIR_INPUT);
        if (in && IsConnected(in.Get())) f.gst->FinishWrittenFile();
    }
}

// Returns null both when no filter has the role and when all such pins are taken; Render answers
// either with VFW_E_CANNOT_RENDER.
com::Ptr<IGstPin> GraphFilters::FreePin(FilterRole role, PIN_DIRECTION direction) const {
    for (const GraphFilter& f : m_filters) {
        if (f.gst->Role() != role) continue;
        com::Ptr<IGstPin> pin = StreamPin(f.filter.Get(), direction);
        if (pin && !IsConnected(pin.Get())) return pin;
    }
    return nullptr;
}

}  // namespace media
