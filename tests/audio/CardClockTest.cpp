// The card's clock on its own: how it moves from running free back to real
// time. Judged from the times the periods were produced at, which a busy
// machine can only make later, never earlier.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/CardClock.h"

namespace {

using audio::CardClock;
using audio::ClockDemand;

TEST(CardClock, AfterRunningFreeRealTimeGoesOnWithoutCatchingUp) {
    // Free periods that take as long as real ones would (a player as slow
    // as real time): the stretch lasts about as long as 30 real periods,
    // during which no real-time period fell due.
    constexpr int kFree = 30;
    constexpr int kRealTime = 5;
    std::mutex mutex;
    std::vector<std::int64_t> realTimeAt;
    std::atomic<std::int64_t> lastFreeAsked{0};  // when the clock was last told to go on at once
    std::atomic<int> produced{0};
    CardClock clock(
        [&] {
            const int n = produced++;
            if (n < kFree) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            } else {
                std::lock_guard lock(mutex);
                realTimeAt.push_back(CardClock::NowNs());
            }
        },
        [&] {
            if (produced >= kFree) return ClockDemand::RealTime;
            lastFreeAsked = CardClock::NowNs();
            return ClockDemand::Now;
        });
    clock.Start();
    for (int waited = 0; waited < 20000 && produced < kFree + kRealTime; waited += 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    clock.Stop();
    std::lock_guard lock(mutex);
    ASSERT_GE(realTimeAt.size(), std::size_t{kRealTime}) << "the clock stopped producing";
    // Real time starts again from the last free period: the n-th real-time
    // period falls due n + 1 periods after it, as none of the free stretch's
    // time is owed.
    for (std::size_t n = 0; n < kRealTime; ++n)
        EXPECT_GE(realTimeAt[n] - lastFreeAsked, static_cast<std::int64_t>(n + 1) * CardClock::kPeriodNs)
            << "period " << n << " after the free stretch came in a burst";
}

}  // namespace
