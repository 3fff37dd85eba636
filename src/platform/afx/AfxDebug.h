// Developer diagnostics of the framework and of the program: TRACE writes to
// the debug log (never shown to the user).
#pragma once

#include "platform/base/WinTypes.h"

// printf-style; the line goes to the debug log as the program's ("app: ...").
void AfxTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

#define TRACE(...) AfxTrace(__VA_ARGS__)
