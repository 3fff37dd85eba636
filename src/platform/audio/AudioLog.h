// The sound card's lines in the debug log, for the callers that have not yet
// moved to sys::DebugLog("audio", ...) itself.
#pragma once

#include <string>

#include "platform/system/DebugLog.h"

namespace audio {

inline void Log(const std::string& text) { sys::DebugLog("audio", text); }

}  // namespace audio
