#include "platform/com/Faults.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/system/DebugLog.h"

namespace com {
namespace {

struct Fault {
    HRESULT hr = S_OK;
    bool always = false;
};

std::mutex& FaultMutex() {
    static std::mutex m;
    return m;
}

std::map<std::string, Fault, std::less<>>& Faults() {
    static std::map<std::string, Fault, std::less<>> faults;
    return faults;
}

void SetFault(std::string_view name, HRESULT hr, bool always) {
    std::lock_guard lock(FaultMutex());
    Faults()[std::string(name)] = Fault{hr, always};
}

}  // namespace

HRESULT CheckFault(std::string_view name) {
    HRESULT hr = S_OK;
    {
        std::lock_guard lock(FaultMutex());
        auto it = Faults().find(name);
        if (it == Faults().end()) return S_OK;
        hr = it->second.hr;
        if (!it->second.always) Faults().erase(it);
    }
    sys::DebugLogF("com", "injected fault 0x%08x at %.*s", static_cast<unsigned>(hr), static_cast<int>(name.size()),
                   name.data());
    return hr;
}

namespace testing {
void FailNext(std::string_view name, HRESULT hr) { SetFault(name, hr, false); }
void FailAlways(std::string_view name, HRESULT hr) { SetFault(name, hr, true); }
void ClearFaults() {
    std::lock_guard lock(FaultMutex());
    Faults().clear();
}
}  // namespace testing

}  // namespace com
