// Helpers for implementing COM objects: the reference count, QueryInterface
// over a list of interfaces, and the count of live objects that lets a test
// check that everything was released.
//
//   class Graph : public com::Object<IGraphBuilder, IMediaControl> { ... };
//   com::Ptr<Graph> g = com::MakeObject<Graph>(...);   // one reference
//
// An object answers the interfaces it derives from, IUnknown, and whatever
// its FindExtraInterface adds (base interfaces such as IMediaEvent under
// IMediaEventEx). Every successful QueryInterface first asks the fault table
// for "QueryInterface:<interface name>".
#pragma once

#include <atomic>
#include <string>
#include <utility>

#include "platform/com/ComPtr.h"
#include "platform/com/Faults.h"
#include "platform/com/Unknown.h"

namespace com {

namespace detail {
void CountLiveObject(int delta);

struct FoundInterface {
    void* pointer = nullptr;
    const char* name = nullptr;
};

template <typename Self, typename First, typename... Rest>
FoundInterface FindInList(Self* self, REFIID iid) {
    if (iid == First::kIid) return {static_cast<First*>(self), First::kName};
    if constexpr (sizeof...(Rest) > 0) return FindInList<Self, Rest...>(self, iid);
    return {};
}

// The common QueryInterface of owned and delegating objects.
template <typename Self, typename First, typename... Rest>
HRESULT QueryInList(Self* self, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    FoundInterface found;
    if (iid == IUnknown::kIid)
        found = {static_cast<IUnknown*>(static_cast<First*>(self)), IUnknown::kName};
    else
        found = FindInList<Self, First, Rest...>(self, iid);
    if (!found.pointer) found = self->FindExtraInterface(iid);
    if (!found.pointer) return E_NOINTERFACE;
    HRESULT fault = CheckFault(std::string("QueryInterface:") + found.name);
    if (FAILED(fault)) return fault;
    self->AddRef();
    *out = found.pointer;
    return S_OK;
}
}  // namespace detail

// An object that owns its reference count; it starts with one reference,
// which its creator holds, and deletes itself at the last Release.
template <typename First, typename... Rest>
class Object : public First, public Rest... {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HRESULT QueryInterface(REFIID iid, void** out) override {
        return detail::QueryInList<Object, First, Rest...>(this, iid, out);
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override {
        ULONG left = --m_refs;
        if (left == 0) delete this;
        return left;
    }
    virtual detail::FoundInterface FindExtraInterface(REFIID) { return {}; }

    IUnknown* Identity() { return static_cast<IUnknown*>(static_cast<First*>(this)); }

protected:
    Object() { detail::CountLiveObject(+1); }
    virtual ~Object() { detail::CountLiveObject(-1); }

private:
    std::atomic<ULONG> m_refs{1};
};

// A part of another object (a filter's pin) whose references are its owner's:
// holding a pin keeps its filter alive, as COM expects of such parts.
template <typename First, typename... Rest>
class PartObject : public First, public Rest... {
public:
    explicit PartObject(IUnknown* owner) : m_owner(owner) {}
    PartObject(const PartObject&) = delete;
    PartObject& operator=(const PartObject&) = delete;
    virtual ~PartObject() = default;

    HRESULT QueryInterface(REFIID iid, void** out) override {
        return detail::QueryInList<PartObject, First, Rest...>(this, iid, out);
    }
    ULONG AddRef() override { return m_owner->AddRef(); }
    ULONG Release() override { return m_owner->Release(); }
    virtual detail::FoundInterface FindExtraInterface(REFIID) { return {}; }

protected:
    IUnknown* Owner() const { return m_owner; }

private:
    IUnknown* m_owner;
};

}  // namespace com
