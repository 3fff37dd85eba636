// What the reader keeps of one track between reading and writing the clean
// image: events at absolute ticks, each stored complete (status included).
#pragma once

#include <cstdint>
#include <vector>

namespace midi {

// Events hold no bytes of their own: a dense file has millions of tiny
// events, and one allocation each would cost many times the file's size.
struct SmfEvent {
    uint64_t tick = 0;
    uint32_t offset = 0;  // into SmfTrack::bytes
    uint32_t size = 0;
};

struct TempoChange {
    uint64_t tick = 0;
    uint32_t microsPerQuarter = 500'000;
};

struct SmfTrack {
    // Every event end to end: channel message, or FF type len data, or F0/F7 len data.
    std::vector<uint8_t> bytes;
    std::vector<SmfEvent> events;  // without the end-of-track event
    std::vector<TempoChange> tempos;
    uint64_t endTick = 0;  // the end-of-track event's tick, else the last event's
    bool hasNotes = false;
    uint64_t lastNoteTick = 0;

    const uint8_t* Data(const SmfEvent& event) const { return bytes.data() + event.offset; }
    bool IsMeta(const SmfEvent& event, uint8_t type) const {
        return event.size >= 2 && Data(event)[0] == 0xFF && Data(event)[1] == type;
    }
};

}  // namespace midi
