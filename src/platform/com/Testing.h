// What tests use to look inside the COM layer.
#pragma once

#include "platform/com/Faults.h"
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

}  // namespace com::testing
