#include "platform/media/midi/TempoMap.h"

#include <algorithm>

#include "platform/media/midi/SmfFrameRate.h"
#include "platform/media/midi/SmfReader.h"

namespace midi {

TempoMap::TempoMap(int division, std::vector<TempoChange> changes)
    : division_(division), changes_(std::move(changes)) {
  std::stable_sort(changes_.begin(), changes_.end(),
                   [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
}

int64_t TempoMap::TimeAt(uint64_t tick) const {
  if (division_ < 0) {
    SmpteRate rate = SmpteRateOf(division_);
    // Integer maths throughout, so that lengths are exact to the unit.
    unsigned __int128 num = static_cast<unsigned __int128>(tick) * kUnitsPerSecond * rate.secondsNum;
    unsigned __int128 den = static_cast<unsigned __int128>(rate.ticksPerSecondNum);
    return static_cast<int64_t>((num + den / 2) / den);
  }
  // Sum of ticks * microseconds per quarter * 10 over each tempo segment,
  // divided once at the end so that rounding happens only once.
  unsigned __int128 num = 0;
  uint64_t segmentStart = 0;
  uint32_t tempo = 500'000;
  for (const TempoChange& change : changes_) {
    if (change.tick >= tick) break;
    num += static_cast<unsigned __int128>(change.tick - segmentStart) * tempo * 10;
    segmentStart = change.tick;
    tempo = change.microsPerQuarter;
  }
  num += static_cast<unsigned __int128>(tick - segmentStart) * tempo * 10;
  unsigned __int128 den = static_cast<unsigned __int128>(division_);
  return static_cast<int64_t>((num + den / 2) / den);
}

}  // namespace midi
