// Dynamic libraries as the program loads them by name: a table of modules
// built into the layer and the functions each exports. Names are compared
// without regard to case, and ".dll" may be left off, as Windows allows.
#pragma once

#include <string>

#include "platform/base/WinTypes.h"

// Null (ERROR_MOD_NOT_FOUND) for a module that is not in the table. Each
// successful call takes one reference, which FreeLibrary gives back.
HMODULE LoadLibraryA(const char* name);
// Null (ERROR_PROC_NOT_FOUND) for a name the module does not export; exports
// by ordinal are not offered.
FARPROC GetProcAddress(HMODULE module, const char* name);
// FALSE (ERROR_INVALID_HANDLE) for a handle that holds no reference.
BOOL FreeLibrary(HMODULE module);
