// A filter's pin (internal): a part of its filter (references are the
// filter's), with a name, a direction and the bin's ghost pad it stands for.
#pragma once

#include <string>

#include "platform/com/ComObject.h"
#include "platform/media/filters/GstFilter.h"

namespace media {

template <typename... Extra>
class PinObject : public com::PartObject<IPin, IGstPin, Extra...> {
public:
    PinObject(IBaseFilter* filter, std::u16string name, PIN_DIRECTION direction, GstPad* pad)
        : com::PartObject<IPin, IGstPin, Extra...>(filter),
          m_filter(filter),
          m_name(std::move(name)),
          m_direction(direction),
          m_pad(pad) {}

    HRESULT ConnectedTo(IPin** other) override {
        if (!other) return E_POINTER;
        *other = m_connected;
        // By now *other is already null, so a caller that ignores the failure code holds no stale
        // pointer.
        if (!m_connected) return VFW_E_NOT_CONNECTED;
        // m_connected holds no count of its own; the reference the caller will release is added
        // here.
        m_connected->AddRef();
        return S_OK;
    }
    HRESULT QueryPinInfo(PIN_INFO* info) override {
        if (!info) return E_POINTER;
        info->pFilter = m_filter;
        // The caller owns this reference and has to release pFilter.
        m_filter->AddRef();
        info->dir = m_direction;
        // One unit is kept for the terminator, which copy() does not write. With a MAX_PIN_NAME of
        // 128, a name of 200 units is cut to 127 and the zero goes to index 127.
        std::size_t n = std::min<std::size_t>(m_name.size(), MAX_PIN_NAME - 1);
        m_name.copy(info->achName, n);
        info->achName[n] = 0;
        return S_OK;
    }
    HRESULT QueryDirection(PIN_DIRECTION* direction) override {
        if (!direction) return E_POINTER;
        *direction = m_direction;
        return S_OK;
    }
    HRESULT QueryId(LPOLESTR* id) override {
        if (id) *id = nullptr;
        return E_NOTIMPL;
    }

    GstPad* Pad() override { return m_pad; }
    PIN_DIRECTION Direction() override { return m_direction; }
    IBaseFilter* OwnerFilter() override { return m_filter; }
    void SetConnected(IPin* other) override { m_connected = other; }

private:
    // Not counted: the pin is a part of this filter, and a reference held here would keep the
    // filter alive for good.
    IBaseFilter* m_filter;
    std::u16string m_name;
    PIN_DIRECTION m_direction;
    GstPad* m_pad;  // owned by the bin
    IPin* m_connected = nullptr;
};

using PlainPin = PinObject<>;

}  // namespace media
