/*
 * Passes printf-style trace arguments on to the debug log, tagged "app".
 */
#include "platform/afx/AfxDebug.h"

#include <cstdarg>

#include "platform/system/DebugLog.h"

void AfxTrace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    sys::DebugLogV("app", format, args);
    va_end(args);
}
