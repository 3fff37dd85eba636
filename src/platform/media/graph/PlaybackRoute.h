// Where players play: into the device being recorded, so that its loop-back
// line hears them. The capture filter says which device it records when it
// is made; a player reads the route when it makes its sinks and again before
// it runs (the user may have chosen another device since).
#pragma once

#include <atomic>

#include "platform/audio/SoundCard.h"

namespace media {

class PlaybackRoute {
public:
    explicit PlaybackRoute(audio::SoundCard& card) : m_card(card) {}
    PlaybackRoute(const PlaybackRoute&) = delete;
    PlaybackRoute& operator=(const PlaybackRoute&) = delete;

    void Record(int captureDevice) { m_recorded = captureDevice; }

    // The recorded device where it can play, else the built-in card's.
    int Device() const {
        const int device = m_recorded;
        return m_card.CanPlayInto(device) ? device : 0;
    }

private:
    audio::SoundCard& m_card;
    std::atomic<int> m_recorded{0};
};

}  // namespace media
