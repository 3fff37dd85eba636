// The state behind the sound card's seam: the built-in card, which a test
// unplugs and plugs back in. The testing library (platform/audio/Testing.h)
// is the only one that acts on it this way.
#pragma once

namespace audio {
class VirtualSoundCard;
}

namespace audio::detail {

// The built-in card of OpenSoundCard() (chosen now if it was not yet).
VirtualSoundCard* CurrentVirtualCard();

}  // namespace audio::detail
