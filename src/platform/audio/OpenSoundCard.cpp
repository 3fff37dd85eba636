#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/audio/SoundCard.h"
#include "platform/audio/Seams.h"
#include "platform/audio/VirtualSoundCard.h"
#include "platform/audio/server/CompositeSoundCard.h"
#include "platform/audio/server/PulseServer.h"
#include "platform/audio/server/ServerSoundCard.h"
#include "platform/system/DebugLog.h"

namespace audio {

namespace {

// A local server answers in a few milliseconds; a desktop without one must
// not wait at start-up for a server that is not there.
constexpr int kServerLookMs = 300;
// Asked for by name, the server gets longer to answer.
constexpr int kServerInsistMs = 2000;

VirtualSoundCard* g_virtualCard = nullptr;

SoundCard* ChooseBackend() {
    const char* choice = std::getenv("TONECAST_AUDIO");
    std::string wanted = choice ? choice : "";
    if (wanted != "" && wanted != "virtual" && wanted != "pulse") {
        // A misspelt choice would otherwise pass unseen, and with it the card
        // the user meant.
        std::fprintf(stderr,
                     "tonecast: TONECAST_AUDIO=%s is not a choice (virtual or pulse); using the default: the "
                     "built-in card, and the sound server's cards when one answers.\n",
                     wanted.c_str());
        wanted = "";
    }
    std::shared_ptr<PulseServer> server;
    if (wanted != "virtual") {
        std::string why;
        server = PulseServer::Connect(wanted == "pulse" ? kServerInsistMs : kServerLookMs, why);
        if (!server && wanted == "pulse") {
            std::fprintf(stderr,
                         "tonecast: TONECAST_AUDIO=pulse, but no PulseAudio or PipeWire server answers (%s).\n"
                         "tonecast: Start the desktop's sound server, or unset TONECAST_AUDIO to use the built-in "
                         "card.\n",
                         why.c_str());
            std::exit(1);
        }
        if (!server) sys::DebugLog("audio", "no sound server (" + why + "); the built-in card alone");
    }
    g_virtualCard = new VirtualSoundCard();
    std::atexit([] { g_virtualCard->StopClock(); });
    if (!server) return g_virtualCard;
    return new CompositeSoundCard(*g_virtualCard, std::make_unique<ServerSoundCard>(std::move(server)));
}

}  // namespace

SoundCard& OpenSoundCard() {
    // Never destroyed: pipelines still holding the card's elements may be
    // torn down by other static destructors at exit, and the card's clock
    // thread must not be joined from there.
    static SoundCard* card = ChooseBackend();
    return *card;
}

}  // namespace audio

audio::VirtualSoundCard* audio::detail::CurrentVirtualCard() {
    OpenSoundCard();
    return g_virtualCard;
}
