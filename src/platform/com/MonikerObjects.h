// Ready-made monikers, property bags and moniker enumerators for a library
// that lists things (the device enumerator lists capture devices with them).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/com/Moniker.h"

namespace com {

using TextProperties = std::map<std::u16string, std::u16string>;
// Creates the object a moniker names, queried for `iid`.
using BindFunction = std::function<HRESULT(REFIID iid, void** out)>;

// A read-only bag of text properties, read as BSTRs.
Ptr<IPropertyBag> MakePropertyBag(TextProperties properties);
// BindToStorage gives the bag of `properties`; BindToObject calls `bind`.
Ptr<IMoniker> MakeMoniker(TextProperties properties, BindFunction bind);
Ptr<IEnumMoniker> MakeMonikerEnumerator(std::vector<Ptr<IMoniker>> monikers);

}  // namespace com
