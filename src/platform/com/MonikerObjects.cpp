#include "platform/com/MonikerObjects.h"

#include "platform/com/ComObject.h"
#include "platform/com/ListEnumerator.h"

namespace com {
namespace {

class PropertyBag : public Object<IPropertyBag> {
public:
    explicit PropertyBag(TextProperties properties) : m_properties(std::move(properties)) {}

    HRESULT Read(LPCOLESTR name, VARIANT* value, IErrorLog*) override {
        if (!name || !value) return E_POINTER;
        auto it = m_properties.find(name);
        if (it == m_properties.end()) return E_INVALIDARG;
        if (value->vt != VT_EMPTY && value->vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
        BSTR text = SysAllocStringLen(it->second.data(), static_cast<UINT>(it->second.size()));
        if (!text) return E_OUTOFMEMORY;
        value->vt = VT_BSTR;
        value->bstrVal = text;
        return S_OK;
    }
    HRESULT Write(LPCOLESTR, VARIANT*) override { return E_ACCESSDENIED; }

private:
    TextProperties m_properties;
};

class Moniker : public Object<IMoniker> {
public:
    Moniker(TextProperties properties, BindFunction bind)
        : m_properties(std::move(properties)), m_bind(std::move(bind)) {}

    HRESULT BindToObject(IBindCtx*, IMoniker*, REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!m_bind) return E_NOTIMPL;
        return m_bind(iid, out);
    }
    HRESULT BindToStorage(IBindCtx*, IMoniker*, REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        Ptr<IPropertyBag> bag = MakePropertyBag(m_properties);
        return bag->QueryInterface(iid, out);
    }

private:
    TextProperties m_properties;
    BindFunction m_bind;
};

}  // namespace

Ptr<IPropertyBag> MakePropertyBag(TextProperties properties) { return MakeObject<PropertyBag>(std::move(properties)); }

Ptr<IMoniker> MakeMoniker(TextProperties properties, BindFunction bind) {
    return MakeObject<Moniker>(std::move(properties), std::move(bind));
}

Ptr<IEnumMoniker> MakeMonikerEnumerator(std::vector<Ptr<IMoniker>> monikers) {
    return MakeObject<ListEnumerator<IEnumMoniker, IMoniker>>(std::move(monikers));
}

}  // namespace com
