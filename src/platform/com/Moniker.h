// Monikers, their enumerator and property bags: how a device category lists
// its devices, names them ("FriendlyName") and binds one to its filter.
#pragma once

#include "platform/com/Variant.h"

struct IBindCtx;  // bind contexts are accepted and ignored
struct IErrorLog;

struct IPropertyBag : IUnknown {
    TONECAST_COM_INTERFACE(IPropertyBag, "{533A9934-5555-4A52-AEC8-8C6D0A033886}");
    // A VT_EMPTY variant receives the property's own type; E_INVALIDARG for
    // an unknown name. The caller frees the result with VariantClear.
    virtual HRESULT Read(LPCOLESTR name, VARIANT* value, IErrorLog* log) = 0;
    virtual HRESULT Write(LPCOLESTR name, VARIANT* value) = 0;
};

struct IMoniker : IUnknown {
    TONECAST_COM_INTERFACE(IMoniker, "{E8006192-F7B0-4AFF-A061-6A11ED6F9601}");
    virtual HRESULT BindToObject(IBindCtx* ctx, IMoniker* left, REFIID iid, void** out) = 0;
    virtual HRESULT BindToStorage(IBindCtx* ctx, IMoniker* left, REFIID iid, void** out) = 0;
};

struct IEnumMoniker : IUnknown {
    TONECAST_COM_INTERFACE(IEnumMoniker, "{BC58C3F6-ACB4-44B7-87F6-F290E350291F}");
    // S_OK when `count` monikers were handed out, S_FALSE when fewer were left.
    virtual HRESULT Next(ULONG count, IMoniker** out, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumMoniker** out) = 0;
};

inline constexpr IID IID_IPropertyBag = IPropertyBag::kIid;
