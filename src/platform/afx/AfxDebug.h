// Developer diagnostics of the framework and of the program: TRACE writes to
// the debug log (never shown to the user), ASSERT logs a failed condition.
#pragma once

#include "platform/base/WinTypes.h"

// printf-style; the line goes to the debug log as the program's ("app: ...").
void AfxTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Logs "file:line: assertion failed: text"; the program goes on, as a
// release build on Windows would.
void AfxAssertFailed(const char* file, int line, const char* text);

#define TRACE(...) AfxTrace(__VA_ARGS__)
#define ASSERT(cond)                                             \
    do {                                                         \
        if (!(cond)) AfxAssertFailed(__FILE__, __LINE__, #cond); \
    } while (0)
// The expression is evaluated in every build.
#define VERIFY(cond) ASSERT(cond)
#define ASSERT_VALID(pObj) ASSERT((pObj) != nullptr)
