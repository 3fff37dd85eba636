#include "platform/media/midi/TempoMap.h"

#include <algorithm>
#include <limits>

#include "platform/media/midi/SmfFrameRate.h"
#include "platform/media/midi/SmfReader.h"

namespace midi {
namespace {

using u128 = unsigned __int128;

}  // namespace

TempoMap::TempoMap(int division, std::vector<TempoChange> changes) : m_division(division) {
    std::stable_sort(changes.begin(), changes.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    m_segments.reserve(changes.size() + 1);
    m_segments.push_back({0, 500'000, 0});
    for (const TempoChange& change : changes) {
        Segment next = m_segments.back();
        // Ticks below 2^55 (a bounded file holds no more) times a tempo below
        // 2^24 times 10: far inside 128 bits.
        next.sum += static_cast<u128>(change.tick - next.tick) * next.microsPerQuarter * 10;
        next.tick = change.tick;
        next.microsPerQuarter = change.microsPerQuarter;
        // Of changes at one tick, the last holds from there.
        if (m_segments.back().tick == change.tick) {
            m_segments.back() = next;
        } else {
            m_segments.push_back(next);
        }
    }
}

// Integer maths throughout, so that lengths are exact to the unit.
u128 TempoMap::ScaledTimeAt(uint64_t tick) const {
    if (m_division < 0) return static_cast<u128>(tick) * kUnitsPerSecond * SmpteRateOf(m_division).secondsNum;
    auto after = std::upper_bound(m_segments.begin(), m_segments.end(), tick,
                                  [](uint64_t t, const Segment& s) { return t < s.tick; });
    const Segment& segment = *(after - 1);  // the first segment starts at tick 0
    return segment.sum + static_cast<u128>(tick - segment.tick) * segment.microsPerQuarter * 10;
}

int64_t TempoMap::Rounded(u128 scaled) const {
    u128 den = m_division < 0 ? SmpteRateOf(m_division).ticksPerSecondNum : static_cast<u128>(m_division);
    u128 time = (scaled + den / 2) / den;
    constexpr auto kMax = static_cast<u128>(std::numeric_limits<int64_t>::max());
    return static_cast<int64_t>(std::min(time, kMax));
}

}  // namespace midi
