// IUnknown and the way an interface names itself: every interface carries its
// id (kIid) and its name (kName, used in diagnostics and fault injection).
#pragma once

#include <type_traits>

#include "platform/com/ComResults.h"
#include "platform/com/Guid.h"

#define TONECAST_COM_INTERFACE(Name, text)             \
    static constexpr IID kIid = ::com::MakeGuid(text); \
    static constexpr const char* kName = #Name

struct IUnknown {
    TONECAST_COM_INTERFACE(IUnknown, "{7BAE55C8-FA19-4082-80BE-F60B7FDBC55F}");
    virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;  // objects are released, never deleted through an interface
};

inline constexpr IID IID_IUnknown = IUnknown::kIid;

// The interface id of a pointer's type, for QueryInterface calls that name the
// target by its variable: p->QueryInterface(IID_PPV_ARGS(&q)).
#define IID_PPV_ARGS(pp) std::remove_pointer_t<std::remove_pointer_t<decltype(pp)>>::kIid, reinterpret_cast<void**>(pp)

namespace com {

// For pointers held as raw interface pointers (null, or one reference): drops
// the reference and leaves the pointer null; a null pointer is skipped.
template <typename T>
void ReleaseAndClear(T*& p) {
    if (p != nullptr) {
        p->Release();
        p = nullptr;
    }
}

}  // namespace com
