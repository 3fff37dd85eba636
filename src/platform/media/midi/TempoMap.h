// Ticks to 100-ns units: tempo changes applied per tick (120 bpm until the
// first one), or the fixed frame rate of SMPTE time, where tempo is ignored.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/media/midi/SmfTrack.h"

namespace midi {

class TempoMap {
 public:
  // division: the header's raw 16-bit value; changes in any order.
  TempoMap(int division, std::vector<TempoChange> changes);
  int64_t TimeAt(uint64_t tick) const;

 private:
  int division_;
  std::vector<TempoChange> changes_;  // sorted by tick, stable
};

}  // namespace midi
