/*
 * Sends prefixed lines to the debug output; ServerLog goes through Log, which adds the newline.
 */
#include "platform/audio/AudioLog.h"

#include "platform/system/DebugLog.h"

namespace audio {

void Log(const std::string& text) { OutputDebugStringA(("audio: " + text + "\n").c_str()); }

void ServerLog(const std::string& text) { Log("server: " + text); }

}  // namespace audio
