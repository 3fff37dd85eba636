// VARIANT: enough of it for property bags, which hand out names as BSTRs.
#pragma once

#include "platform/com/Bstr.h"

using VARTYPE = unsigned short;
constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_BSTR = 8;

struct VARIANT {
    VARTYPE vt = VT_EMPTY;
    union {
        LONG lVal;
        BSTR bstrVal;
    };
    VARIANT() : bstrVal(nullptr) {}
};

void VariantInit(VARIANT* v);
// Frees what the variant owns (its BSTR) and leaves it empty.
HRESULT VariantClear(VARIANT* v);
