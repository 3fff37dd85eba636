/*
 * Walks a filter's COM pins and works on the GStreamer pads behind them. Connections are asked
 * about through the IPin face and taken apart through the IGstPin face, so the helpers switch
 * between the two.
 */
#include "platform/media/graph/GraphPins.h"

namespace media {

IPin* AsPin(IGstPin* pin) {
    IPin* p = nullptr;
    pin->QueryInterface(IID_PPV_ARGS(&p));
    if (p) p->Release();
    return p;
}

std::vector<com::Ptr<IGstPin>> PinsOf(IBaseFilter* filter) {
    std::vector<com::Ptr<IGstPin>> pins;
    com::Ptr<IEnumPins> all;
    if (FAILED(filter->EnumPins(all.Out()))) return pins;
    IPin* pin = nullptr;
    while (all->Next(1, &pin, nullptr) == S_OK) {
        // Next hands over a reference, so Adopt takes it without adding another; the pin would
        // leak otherwise.
        com::Ptr<IPin> held = com::Ptr<IPin>::Adopt(pin);
        com::Ptr<IGstPin> gst;
        if (SUCCEEDED(held.As(gst))) pins.push_back(std::move(gst));
    }
    return pins;
}

com::Ptr<IGstPin> StreamPin(IBaseFilter* filter, PIN_DIRECTION direction) {
    for (auto& pin : PinsOf(filter))
        if (pin->Direction() == direction && pin->Pad()) return pin;
    return nullptr;
}

bool IsConnected(IGstPin* pin) {
    com::Ptr<IPin> other;
    return SUCCEEDED(AsPin(pin)->ConnectedTo(other.Out()));
}

void Unlink(IGstPin* out, IGstPin* in) {
    gst_pad_unlink(out->Pad(), in->Pad());
    out->SetConnected(nullptr);
    in->SetConnected(nullptr);
}

void DisconnectPins(IBaseFilter* filter) {
    for (auto& pin : PinsOf(filter)) {
        com::Ptr<IPin> other;
        if (FAILED(AsPin(pin.Get())->ConnectedTo(other.Out()))) continue;
        com::Ptr<IGstPin> otherGst;
        if (FAILED(other.As(otherGst))) continue;
        // gst_pad_unlink wants the source pad first, so the direction decides which of the two
        // pins goes in as `out`.
        if (pin->Direction() == PINDIR_OUTPUT)
            Unlink(pin.Get(), otherGst.Get());
        else
            Unlink(otherGst.Get(), pin.Get());
    }
}

}  // namespace media
