/*
 * Looks faults up by name in one mutex-guarded table shared by the whole process, and logs a hit
 * after releasing the lock.
 */
#include "platform/com/Faults.h"

#include <string>

#include "platform/com/Seams.h"
#include "platform/system/DebugLog.h"

namespace com {

detail::FaultTable& detail::TheFaultTable() {
    static FaultTable table;
    return table;
}

HRESULT CheckFault(std::string_view name) {
    HRESULT hr = S_OK;
    {
        detail::FaultTable& table = detail::TheFaultTable();
        std::lock_guard lock(table.mutex);
        auto it = table.faults.find(name);
        if (it == table.faults.end()) return S_OK;
        // Read before the erase below, which invalidates the iterator of a one-shot fault.
        hr = it->second.hr;
        if (!it->second.always) table.faults.erase(it);
    }
    sys::DebugLogF("com", "injected fault 0x%08x at %.*s", static_cast<unsigned>(hr), static_cast<int>(name.size()),
                   name.data());
    return hr;
}

}  // namespace com
