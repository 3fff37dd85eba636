// The COM layer's test interface: each call sets or reads the state behind one seam.
#include "platform/com/Testing.h"

#include "platform/com/Seams.h"

namespace com::testing {

namespace {

// Overwrites an earlier fault of the same name: FailAlways("Run") followed by FailNext("Run")
// leaves a single failure, after which CheckFault("Run") gives S_OK.
void SetFault(std::string_view name, HRESULT hr, bool always) {
    detail::FaultTable& table = detail::TheFaultTable();
    std::lock_guard lock(table.mutex);
    table.faults[std::string(name)] = detail::Fault{hr, always};
}

void SetHidden(REFCLSID clsid, bool hidden) {
    detail::HiddenClasses& hiddenClasses = detail::TheHiddenClasses();
    std::lock_guard lock(hiddenClasses.mutex);
    if (hidden)
        hiddenClasses.classes.insert(clsid);
    else
        hiddenClasses.classes.erase(clsid);
}

}  // namespace

long LiveObjectCount() { return detail::LiveObjects(); }

long LiveStringCount() { return detail::LiveStrings(); }

// Leaves the registry entry and its factory in place, so RestoreClass needs only the id;
// registering the class again while it is hidden does not bring it back.
void UnregisterClass(REFCLSID clsid) { SetHidden(clsid, true); }

void RestoreClass(REFCLSID clsid) { SetHidden(clsid, false); }

void FailNext(std::string_view name, HRESULT hr) { SetFault(name, hr, false); }

void FailAlways(std::string_view name, HRESULT hr) { SetFault(name, hr, true); }

// Does not touch hidden classes, which come back through RestoreClass.
void ClearFaults() {
    detail::FaultTable& table = detail::TheFaultTable();
    std::lock_guard lock(table.mutex);
    table.faults.clear();
}

}  // namespace com::testing
