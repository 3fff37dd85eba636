// What tests use to act on the sound card as a person with a cable would.
#pragma once

namespace audio::testing {

// Take the virtual card of OpenSoundCard() away and put it back; the
// listeners are called before these return. No effect on another backend.
void UnplugVirtualCard();
void ReplugVirtualCard();

}  // namespace audio::testing
