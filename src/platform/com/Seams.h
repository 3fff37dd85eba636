// The state behind the COM layer's seams: the faults a test injects, the
// classes it hides, and the counts of what is still alive. The layer keeps
// it; the testing library (platform/com/Testing.h) sets and reads it.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>

#include "platform/com/ComResults.h"
#include "platform/com/Guid.h"

namespace com::detail {

// The codes named layer calls answer in place of their own (see Faults.h).
struct Fault {
    HRESULT hr = S_OK;
    bool always = false;  // else used up by the first call
};
struct FaultTable {
    std::mutex mutex;
    std::map<std::string, Fault, std::less<>> faults;
};
FaultTable& TheFaultTable();

// Registered classes that CoCreateInstance and IsClassRegistered treat as
// not registered.
struct HiddenClasses {
    std::mutex mutex;
    std::set<CLSID> classes;
};
HiddenClasses& TheHiddenClasses();

// Objects made through com::Object and not yet released; BSTRs allocated
// and not yet freed.
long LiveObjects();
long LiveStrings();

}  // namespace com::detail
