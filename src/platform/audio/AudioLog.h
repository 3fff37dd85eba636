// The sound card's lines in the debug log: "audio: TEXT", and for the sound
// server's cards "audio: server: TEXT".
#pragma once

#include <string>

namespace audio {

void Log(const std::string& text);
void ServerLog(const std::string& text);

}  // namespace audio
