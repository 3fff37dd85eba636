// BSTR: a UTF-16 string with its length stored before the characters, freed
// by SysFreeString. A null BSTR is the empty string.
#pragma once

#include "platform/com/Com.h"

using BSTR = OLECHAR*;

BSTR SysAllocStringLen(LPCOLESTR text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
