// The card's clock: it produces the 10-ms periods in which the card mixes and
// records. Real time today: a thread that wakes for every period that has
// fallen due since the start and, after a stall, produces the missed periods
// at once, so the number of periods always matches the time elapsed and no
// audio is dropped. A later clock may run as fast as the synthesiser renders;
// the card only relies on Start, Stop, NowNs and onPeriod.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace audio {

class CardClock {
public:
    using PeriodHandler = std::function<void()>;

    explicit CardClock(PeriodHandler onPeriod);
    ~CardClock();  // stops

    CardClock(const CardClock&) = delete;
    CardClock& operator=(const CardClock&) = delete;

    // Idempotent. The handler runs on the clock's thread, once per period,
    // never concurrently with itself; Stop waits for a running handler, so it
    // must not be called from inside the handler.
    void Start();
    void Stop();

    // The card's time in nanoseconds on the monotonic clock.
    static std::int64_t NowNs();
    static constexpr std::int64_t kPeriodNs = 10'000'000;

private:
    void Run();

    PeriodHandler m_onPeriod;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace audio
