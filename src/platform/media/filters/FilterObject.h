// The common part of the layer's filters (internal): a GStreamer bin, its
// pins, and the graph it has joined.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com/ComObject.h"
#include "platform/media/filters/GstFilter.h"

namespace media {

// Pins are enumerated through this; each one is a part of its filter.
com::Ptr<IEnumPins> MakePinEnumerator(std::vector<IPin*> pins, std::size_t position = 0);

// Adds a ghost pad for `inner`'s pad named `padName` to `bin` and returns it.
GstPad* AddGhostPad(GstElement* bin, GstElement* inner, const char* padName, const char* ghostName);

template <typename... Extra>
class FilterObject : public com::Object<IBaseFilter, IGstFilter, Extra...> {
public:
    HRESULT EnumPins(IEnumPins** out) override {
        if (!out) return E_POINTER;
        *out = MakePinEnumerator(Pins()).Detach();
        return S_OK;
    }
    HRESULT FindPin(LPCOLESTR, IPin** pin) override {
        if (pin) *pin = nullptr;
        return VFW_E_NOT_FOUND;
    }
    HRESULT QueryFilterInfo(FILTER_INFO* info) override {
        if (!info) return E_POINTER;
        std::lock_guard lock(m_mutex);
        std::size_t n = std::min<std::size_t>(m_name.size(), MAX_FILTER_NAME - 1);
        m_name.copy(info->achName, n);
        info->achName[n] = 0;
        info->pGraph = m_graph;
        if (m_graph) m_graph->AddRef();
        return S_OK;
    }
    HRESULT JoinFilterGraph(IFilterGraph* graph, LPCOLESTR name) override {
        std::lock_guard lock(m_mutex);
        m_graph = graph;
        m_name = graph && name ? std::u16string(name) : std::u16string();
        return S_OK;
    }

    GstElement* Bin() override { return m_bin; }
    void SetEventQueue(std::shared_ptr<EventQueue> queue) override {
        std::lock_guard lock(m_mutex);
        m_events = std::move(queue);
    }
    bool WaitUntilDelivering(int) override { return true; }
    void ResetDelivering() override {}
    void EndStream() override { gst_element_send_event(m_bin, gst_event_new_eos()); }
    std::string FilePath() override { return {}; }
    void FinishWrittenFile() override {}

protected:
    FilterObject() {
        m_bin = gst_bin_new(nullptr);
        gst_object_ref_sink(m_bin);
    }
    ~FilterObject() override {
        gst_element_set_state(m_bin, GST_STATE_NULL);
        gst_object_unref(m_bin);
    }

    virtual std::vector<IPin*> Pins() = 0;

    std::shared_ptr<EventQueue> Events() {
        std::lock_guard lock(m_mutex);
        return m_events;
    }

    GstElement* m_bin = nullptr;

private:
    std::mutex m_mutex;
    IFilterGraph* m_graph = nullptr;  // not held: the graph holds us
    std::u16string m_name;
    std::shared_ptr<EventQueue> m_events;
};

}  // namespace media
