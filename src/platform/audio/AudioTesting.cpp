/*
 * Passes a simulated removal or return of the sound card to the current virtual card, if there is
 * one.
 */
#include "platform/audio/Testing.h"

#include "platform/audio/Seams.h"
#include "platform/audio/VirtualSoundCard.h"

namespace audio::testing {

void UnplugVirtualCard() {
    if (VirtualSoundCard* card = detail::CurrentVirtualCard()) card->Unplug();
}

void ReplugVirtualCard() {
    if (VirtualSoundCard* card = detail::CurrentVirtualCard()) card->Replug();
}

}  // namespace audio::testing
