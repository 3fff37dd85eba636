// The card's clock: it produces the 10-ms periods in which the card mixes and
// records. Before each period it asks the card what it needs:
// - RealTime: nothing is playing into the card; periods fall due at the pace
//   of real time, and after a stall the missed ones are produced at once, so
//   the number of periods matches the time elapsed and no audio is dropped.
// - Now: every stream that plays has delivered its next period; it is mixed
//   at once, so the card runs as fast as its players render.
// - Wait: running free, a stream is delivering its next block; the clock
//   waits for a Poke (or kWaitSliceNs), with no periods to catch up.
// - Hold: a stream that plays has not delivered yet (running free), or a
//   sounding one is late with its next period (either pace), or a recording
//   is behind; the clock waits for a Poke and then goes on from there, with
//   no periods to catch up. A hold that outlasts kHoldBound
//   (a player that says it plays but delivers nothing) is kept in real time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "platform/audio/SoundCard.h"

namespace audio {

enum class ClockDemand { RealTime, Now, Wait, Hold };

class CardClock {
public:
    using PeriodHandler = std::function<void()>;
    using DemandQuery = std::function<ClockDemand()>;

    CardClock(PeriodHandler onPeriod, DemandQuery demand);
    ~CardClock();  // stops

    CardClock(const CardClock&) = delete;
    CardClock& operator=(const CardClock&) = delete;

    // Idempotent. The handler and the query run on the clock's thread, never
    // concurrently with themselves; Stop waits for a running handler, so it
    // must not be called from inside it.
    void Start();
    void Stop();

    // Wakes a clock that holds, from any thread. The returned function stays
    // safe to call after the clock is gone (streams may outlive the card).
    std::function<void()> Poker() const;

    // The card's time in nanoseconds on the monotonic clock.
    static std::int64_t NowNs();
    static constexpr std::int64_t kPeriodNs = std::int64_t{kFramesPerPeriod} * 1'000'000'000 / kSampleRate;
    static constexpr std::int64_t kHoldBoundNs = 1'000'000'000;
    static constexpr std::int64_t kWaitSliceNs = 100'000'000;

private:
    struct Signal;

    void Run();

    PeriodHandler m_onPeriod;
    DemandQuery m_demand;
    std::shared_ptr<Signal> m_signal;
    std::thread m_thread;
};

}  // namespace audio
