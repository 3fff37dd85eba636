/*
 * Keeps an initialisation count for each thread and one process-wide map from class id to factory,
 * and creates objects through both. A class must be registered, and the calling thread
 * initialised, before CoCreateInstance reaches a factory. The hidden set is checked on top of the
 * map, so a hidden class looks unregistered although its entry remains.
 */
#include <atomic>
#include <map>
#include <mutex>

#include "platform/com/Com.h"
#include "platform/com/ComObject.h"
#include "platform/com/Seams.h"
#include "platform/system/DebugLog.h"

namespace {

struct ThreadApartment {
    int initCount = 0;
    DWORD model = 0;
};
// The model has meaning only while the count is above zero; once it drops back to zero, the next
// CoInitializeEx may choose another.
thread_local ThreadApartment t_apartment;

std::atomic<long> g_liveObjects{0};

struct ClassEntry {
    std::string name;
    com::ClassFactory factory;
};

struct Registry {
    std::mutex mutex;
    std::map<CLSID, ClassEntry> classes;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

bool IsHidden(REFCLSID clsid) {
    com::detail::HiddenClasses& hidden = com::detail::TheHiddenClasses();
    std::lock_guard lock(hidden.mutex);
    return hidden.classes.count(clsid) != 0;
}

}  // namespace

HRESULT CoInitializeEx(void*, DWORD coInit) {
    if (t_apartment.initCount > 0) {
        // With count 1 and model 0x2, another call with 0x2 gives count 2 and S_FALSE; one with
        // 0x0 leaves the count at 1, so it must not be paired with a CoUninitialize.
        if (t_apartment.model != coInit) return RPC_E_CHANGED_MODE;
        ++t_apartment.initCount;
        return S_FALSE;
    }
    t_apartment.initCount = 1;
    t_apartment.model = coInit;
    return S_OK;
}

void CoUninitialize() {
    if (t_apartment.initCount > 0) --t_apartment.initCount;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (t_apartment.initCount == 0) return CO_E_NOTINITIALIZED;
    if (outer) return CLASS_E_NOAGGREGATION;
    com::ClassFactory factory;
    std::string name;
    {
        Registry& r = TheRegistry();
        std::lock_guard lock(r.mutex);
        auto it = r.classes.find(clsid);
        // IsHidden locks the hidden set while the registry is locked; taking the two in the
        // opposite order elsewhere could deadlock.
        if (it == r.classes.end() || IsHidden(clsid)) {
            sys::DebugLog("com", "class not registered " + com::GuidToString(clsid));
            return REGDB_E_CLASSNOTREG;
        }
        // Copied out so that the factory runs with the mutex released; one that creates or
        // registers another class would otherwise lock it twice on one thread.
        factory = it->second.factory;
        name = it->second.name;
    }
    HRESULT hr = com::CheckFault("CoCreateInstance:" + name);
    if (FAILED(hr)) return hr;
    hr = factory(iid, out);
    if (FAILED(hr)) {
        sys::DebugLogF("com", "creating %s failed 0x%08x", name.c_str(), static_cast<unsigned>(hr));
        *out = nullptr;
    }
    return hr;
}

namespace com {

void RegisterClassFactory(REFCLSID clsid, std::string name, ClassFactory factory) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.classes[clsid] = ClassEntry{std::move(name), std::move(factory)};
}

bool IsClassRegistered(REFCLSID clsid) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.classes.find(clsid);
    return it != r.classes.end() && !IsHidden(clsid);
}

namespace detail {

void CountLiveObject(int delta) { g_liveObjects += delta; }

long LiveObjects() { return g_liveObjects.load(); }

HiddenClasses& TheHiddenClasses() {
    static HiddenClasses hidden;
    return hidden;
}

}  // namespace detail

}  // namespace com
