#include "platform/media/filters/FilterObject.h"

#include "platform/media/gst/GstSupport.h"

namespace media {
namespace {

class PinEnumerator : public com::Object<IEnumPins> {
public:
    PinEnumerator(IBaseFilter* filter, std::vector<IPin*> pins, std::size_t position)
        : m_filter(com::Ptr<IBaseFilter>::Share(filter)), m_pins(std::move(pins)), m_position(position) {}

    HRESULT Next(ULONG count, IPin** out, ULONG* fetched) override {
        if (!out) return E_POINTER;
        if (count > 1 && !fetched) return E_INVALIDARG;
        ULONG given = 0;
        while (given < count && m_position < m_pins.size()) {
            IPin* pin = m_pins[m_position++];
            pin->AddRef();
            out[given++] = pin;
        }
        if (fetched) *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override {
        std::size_t left = m_pins.size() - m_position;
        m_position += std::min<std::size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        m_position = 0;
        return S_OK;
    }
    HRESULT Clone(IEnumPins** out) override {
        if (!out) return E_POINTER;
        *out = MakePinEnumerator(m_filter.Get(), m_pins, m_position).Detach();
        return S_OK;
    }

private:
    com::Ptr<IBaseFilter> m_filter;  // keeps the pins alive
    std::vector<IPin*> m_pins;
    std::size_t m_position;
};

}  // namespace

com::Ptr<IEnumPins> MakePinEnumerator(IBaseFilter* filter, std::vector<IPin*> pins, std::size_t position) {
    return com::MakeObject<PinEnumerator>(filter, std::move(pins), position);
}

GstPad* AddGhostPad(GstElement* bin, GstElement* inner, const char* padName, const char* ghostName) {
    GstPad* target = gst_element_get_static_pad(inner, padName);
    if (!target) {
        gst::Log("media: element has no pad %s\n", padName);
        return nullptr;
    }
    GstPad* ghost = gst_ghost_pad_new(ghostName, target);
    gst_object_unref(target);
    gst_pad_set_active(ghost, TRUE);
    gst_element_add_pad(bin, ghost);
    return ghost;
}

}  // namespace media
