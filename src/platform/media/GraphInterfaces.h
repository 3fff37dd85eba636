// The interfaces of filters, pins and the graph that connects them, and of
// the capture-side objects the program creates (device enumerator, capture
// graph builder, File Writer, the capture filter's line mixers).
#pragma once

#include "platform/com/Moniker.h"
#include "platform/media/MediaTypes.h"

struct IPin;
struct IEnumPins;
struct IEnumFilters;

struct IPin : IUnknown {
    TONECAST_COM_INTERFACE(IPin, "{55295AD4-8F50-472A-9E62-E59B929547EB}");
    // Connect and the like are the graph's business; the program reads pins.
    virtual HRESULT ConnectedTo(IPin** other) = 0;  // VFW_E_NOT_CONNECTED when alone
    virtual HRESULT QueryPinInfo(PIN_INFO* info) = 0;
    virtual HRESULT QueryDirection(PIN_DIRECTION* direction) = 0;
    virtual HRESULT QueryId(LPOLESTR* id) = 0;  // not offered: E_NOTIMPL
};

struct IEnumPins : IUnknown {
    TONECAST_COM_INTERFACE(IEnumPins, "{330EBC6B-6FAC-473E-AE2F-F945C00860AC}");
    virtual HRESULT Next(ULONG count, IPin** pins, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumPins** out) = 0;
};

struct IBaseFilter : IUnknown {
    TONECAST_COM_INTERFACE(IBaseFilter, "{8EBB6963-DB1A-439F-AFA4-360331DA8BDD}");
    virtual HRESULT EnumPins(IEnumPins** pins) = 0;
    virtual HRESULT FindPin(LPCOLESTR id, IPin** pin) = 0;
    virtual HRESULT QueryFilterInfo(FILTER_INFO* info) = 0;
    // The graph tells a filter when it joins (a name) or leaves (null graph);
    // the filter keeps no reference on the graph, as COM expects.
    virtual HRESULT JoinFilterGraph(IFilterGraph* graph, LPCOLESTR name) = 0;
};

struct IFilterGraph : IUnknown {
    TONECAST_COM_INTERFACE(IFilterGraph, "{79B69424-3455-4685-90BB-40BAFD0BA2FC}");
    // The graph holds a reference on each filter until RemoveFilter or its
    // own end. A null name gets one made up; a name in use, VFW_E_DUPLICATE_NAME.
    virtual HRESULT AddFilter(IBaseFilter* filter, LPCOLESTR name) = 0;
    virtual HRESULT RemoveFilter(IBaseFilter* filter) = 0;
    virtual HRESULT FindFilterByName(LPCOLESTR name, IBaseFilter** filter) = 0;
};

struct IGraphBuilder : IFilterGraph {
    TONECAST_COM_INTERFACE(IGraphBuilder, "{2747C629-4045-4E32-9038-A8B5EEF8D5CC}");
    // Connects an output pin onward through the filters already in the graph.
    virtual HRESULT Render(IPin* pin) = 0;
    // Builds the whole playback graph for a file and prerolls it (paused), so
    // that its length is known on return. A file no filter renders fails with
    // VFW_E_UNSUPPORTED_STREAM or VFW_E_CANNOT_RENDER.
    virtual HRESULT RenderFile(LPCOLESTR file, LPCOLESTR playList) = 0;
};

struct ICaptureGraphBuilder2 : IUnknown {
    TONECAST_COM_INTERFACE(ICaptureGraphBuilder2, "{BC208CBB-0338-4F74-9E1A-75F554475D26}");
    virtual HRESULT SetFiltergraph(IGraphBuilder* graph) = 0;
    virtual HRESULT GetFiltergraph(IGraphBuilder** graph) = 0;
};

struct ICreateDevEnum : IUnknown {
    TONECAST_COM_INTERFACE(ICreateDevEnum, "{01995A23-56C2-44E2-B6EE-EF3B32E8A0FC}");
    // S_FALSE and a null enumerator for a category with no device.
    virtual HRESULT CreateClassEnumerator(REFCLSID category, IEnumMoniker** out, DWORD flags) = 0;
};

struct IFileSinkFilter : IUnknown {
    TONECAST_COM_INTERFACE(IFileSinkFilter, "{2BBEAA27-FB18-494F-9A08-FC7D7CAF8BB5}");
    virtual HRESULT SetFileName(LPCOLESTR file, const AM_MEDIA_TYPE* type) = 0;
    virtual HRESULT GetCurFile(LPOLESTR* file, AM_MEDIA_TYPE* type) = 0;
};

struct IFileSinkFilter2 : IFileSinkFilter {
    TONECAST_COM_INTERFACE(IFileSinkFilter2, "{28CFC7A0-2A9E-42A4-A2F7-128CDF0082F2}");
    virtual HRESULT SetMode(DWORD flags) = 0;
    virtual HRESULT GetMode(DWORD* flags) = 0;
};

struct IAMAudioInputMixer : IUnknown {
    TONECAST_COM_INTERFACE(IAMAudioInputMixer, "{E2C9DB5B-7284-454A-ACCE-25DDC77466A2}");
    virtual HRESULT put_Enable(BOOL enable) = 0;
    virtual HRESULT get_Enable(BOOL* enable) = 0;
    virtual HRESULT put_MixLevel(double level) = 0;  // 0.0 to 1.0
    virtual HRESULT get_MixLevel(double* level) = 0;
};

inline constexpr IID IID_IBaseFilter = IBaseFilter::kIid;
inline constexpr IID IID_IGraphBuilder = IGraphBuilder::kIid;
inline constexpr IID IID_ICaptureGraphBuilder2 = ICaptureGraphBuilder2::kIid;
inline constexpr IID IID_ICreateDevEnum = ICreateDevEnum::kIid;
inline constexpr IID IID_IFileSinkFilter2 = IFileSinkFilter2::kIid;
inline constexpr IID IID_IAMAudioInputMixer = IAMAudioInputMixer::kIid;
