#include "platform/afx/AfxDebug.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/system/DebugLog.h"

void AfxTrace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed < 0) {
        va_end(args);
        OutputDebugStringA(format);
        return;
    }
    std::string text(static_cast<size_t>(needed), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    OutputDebugStringA(text.c_str());
}
