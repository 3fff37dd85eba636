#include "platform/com/MonikerObjects.h"

#include "platform/com/ComObject.h"

namespace com {
namespace {

class PropertyBag : public Object<IPropertyBag> {
public:
    explicit PropertyBag(TextProperties properties) : properties_(std::move(properties)) {}

    HRESULT Read(LPCOLESTR name, VARIANT* value, IErrorLog*) override {
        if (!name || !value) return E_POINTER;
        auto it = properties_.find(name);
        if (it == properties_.end()) return E_INVALIDARG;
        if (value->vt != VT_EMPTY && value->vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
        BSTR text = SysAllocStringLen(it->second.data(), static_cast<UINT>(it->second.size()));
        if (!text) return E_OUTOFMEMORY;
        value->vt = VT_BSTR;
        value->bstrVal = text;
        return S_OK;
    }
    HRESULT Write(LPCOLESTR, VARIANT*) override { return E_ACCESSDENIED; }

private:
    TextProperties properties_;
};

class Moniker : public Object<IMoniker> {
public:
    Moniker(TextProperties properties, BindFunction bind)
        : properties_(std::move(properties)), bind_(std::move(bind)) {}

    HRESULT BindToObject(IBindCtx*, IMoniker*, REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!bind_) return E_NOTIMPL;
        return bind_(iid, out);
    }
    HRESULT BindToStorage(IBindCtx*, IMoniker*, REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        Ptr<IPropertyBag> bag = MakePropertyBag(properties_);
        return bag->QueryInterface(iid, out);
    }

private:
    TextProperties properties_;
    BindFunction bind_;
};

class MonikerEnumerator : public Object<IEnumMoniker> {
public:
    MonikerEnumerator(std::vector<Ptr<IMoniker>> monikers, std::size_t position)
        : monikers_(std::move(monikers)), position_(position) {}

    HRESULT Next(ULONG count, IMoniker** out, ULONG* fetched) override {
        if (!out) return E_POINTER;
        if (count > 1 && !fetched) return E_INVALIDARG;
        ULONG given = 0;
        while (given < count && position_ < monikers_.size()) {
            IMoniker* m = monikers_[position_++].Get();
            m->AddRef();
            out[given++] = m;
        }
        if (fetched) *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override {
        std::size_t left = monikers_.size() - position_;
        position_ += std::min<std::size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        position_ = 0;
        return S_OK;
    }
    HRESULT Clone(IEnumMoniker** out) override {
        if (!out) return E_POINTER;
        *out = MakeObject<MonikerEnumerator>(monikers_, position_).Detach();
        return S_OK;
    }

private:
    std::vector<Ptr<IMoniker>> monikers_;
    std::size_t position_;
};

}  // namespace

Ptr<IPropertyBag> MakePropertyBag(TextProperties properties) {
    return MakeObject<PropertyBag>(std::move(properties));
}

Ptr<IMoniker> MakeMoniker(TextProperties properties, BindFunction bind) {
    return MakeObject<Moniker>(std::move(properties), std::move(bind));
}

Ptr<IEnumMoniker> MakeMonikerEnumerator(std::vector<Ptr<IMoniker>> monikers) {
    return MakeObject<MonikerEnumerator>(std::move(monikers), std::size_t{0});
}

}  // namespace com
