#include <cstdlib>
#include <string>

#include "platform/audio/SoundCard.h"
#include "platform/audio/VirtualSoundCard.h"
#include "platform/system/DebugLog.h"

namespace audio {

namespace {

VirtualSoundCard* g_virtualCard = nullptr;

SoundCard* ChooseBackend() {
    const char* choice = std::getenv("TONECAST_AUDIO");
    const std::string wanted = choice ? choice : "virtual";
    if (wanted == "pulse")
        OutputDebugStringA("audio: the PulseAudio backend is not built yet; using the virtual card\n");
    else if (wanted != "virtual")
        OutputDebugStringA(("audio: unknown TONECAST_AUDIO '" + wanted + "'; using the virtual card\n").c_str());
    g_virtualCard = new VirtualSoundCard();
    std::atexit([] { g_virtualCard->StopClock(); });
    return g_virtualCard;
}

}  // namespace

SoundCard& CurrentSoundCard() {
    // Never destroyed: pipelines still holding the card's elements may be
    // torn down by other static destructors at exit, and the card's clock
    // thread must not be joined from there.
    static SoundCard* card = ChooseBackend();
    return *card;
}

}  // namespace audio

namespace audio::testing {

void UnplugVirtualCard() {
    CurrentSoundCard();
    if (g_virtualCard) g_virtualCard->Unplug();
}

void ReplugVirtualCard() {
    CurrentSoundCard();
    if (g_virtualCard) g_virtualCard->Replug();
}

}  // namespace audio::testing
