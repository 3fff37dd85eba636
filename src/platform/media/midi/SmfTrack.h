// What the reader keeps of one track between reading and writing the clean
// image: events at absolute ticks, each stored complete (status included).
#pragma once

#include <cstdint>
#include <vector>

namespace midi {

struct SmfEvent {
  uint64_t tick = 0;
  std::vector<uint8_t> bytes;  // channel message, or FF type len data, or F0/F7 len data
  bool IsMeta(uint8_t type) const { return bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == type; }
};

struct TempoChange {
  uint64_t tick = 0;
  uint32_t microsPerQuarter = 500'000;
};

struct SmfTrack {
  std::vector<SmfEvent> events;  // without the end-of-track event
  std::vector<TempoChange> tempos;
  uint64_t endTick = 0;  // the end-of-track event's tick, else the last event's
  bool hasNotes = false;
  uint64_t lastNoteTick = 0;
};

}  // namespace midi
