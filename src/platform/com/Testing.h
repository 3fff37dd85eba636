// What tests use to look inside the COM layer and to make it fail.
#pragma once

#include <string_view>

#include "platform/com/ComResults.h"
#include "platform/com/Guid.h"

namespace com::testing {

// Objects made through com::Object and not yet released.
long LiveObjectCount();
// BSTRs allocated and not yet freed.
long LiveStringCount();

// Hides a registered class (CoCreateInstance then answers REGDB_E_CLASSNOTREG)
// and brings it back.
void UnregisterClass(REFCLSID clsid);
void RestoreClass(REFCLSID clsid);

// The named layer call (see platform/com/Faults.h) answers `hr`: once, or
// until ClearFaults.
void FailNext(std::string_view name, HRESULT hr);
void FailAlways(std::string_view name, HRESULT hr);
void ClearFaults();

}  // namespace com::testing
