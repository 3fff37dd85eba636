/*
 * Runs one thread that asks the demand query before each period and then either calls the period
 * handler or waits. Start launches the thread, Stop or the destructor ends it, and the functions
 * from Poker cut a wait short. The flags and condition variable sit in a shared Signal, whose
 * mutex is released while either callback runs.
 */
#include "platform/audio/CardClock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/system/DebugLog.h"

namespace audio {

struct CardClock::Signal {
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    bool poked = false;

    void Poke() {
        {
            std::lock_guard lock(mutex);
            poked = true;
        }
        wake.notify_all();
    }
};

CardClock::CardClock(PeriodHandler onPeriod, DemandQuery demand)
    : m_onPeriod(std::move(onPeriod)), m_demand(std::move(demand)), m_signal(std::make_shared<Signal>()) {}

CardClock::~CardClock() { Stop(); }

std::int64_t CardClock::NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The lambda captures the shared pointer and not the clock, so the Signal lives as long as any
// returned function.
std::function<void()> CardClock::Poker() const {
    return [signal = m_signal] { signal->Poke(); };
}

void CardClock::Start() {
    std::lock_guard lock(m_signal->mutex);
    if (m_thread.joinable()) return;
    m_signal->stopping = false;
    m_thread = std::thread([this] { Run(); });
}

void CardClock::Stop() {
    {
        std::lock_guard lock(m_signal->mutex);
        if (!m_thread.joinable()) return;
        m_signal->stopping = true;
    }
    m_signal->wake.notify_all();
    // Joined without the mutex, because Run has to retake it to see stopping and leave.
    m_thread.join();
    std::lock_guard lock(m_signal->mutex);
    m_thread = std::thread();
}

void CardClock::Run() {
    using Clock = std::chrono::steady_clock;
    Signal& signal = *m_signal;
    // When the next period falls due in real time. Counted on from the last
    // one, not slept one by one, so late wake-ups never make the card's time
    // drift from real time.
    std::int64_t nextDue = NowNs() + kPeriodNs;
    std::int64_t holdingSince = -1;
    bool stallLogged = false;
    std::unique_lock lock(signal.mutex);
    while (!signal.stopping) {
        // Cleared before the query, so a poke that arrives during the query or the handler is
        // still set at the wait and ends it at once.
        signal.poked = false;
        lock.unlock();
        const ClockDemand demand = m_demand ? m_demand() : ClockDemand::RealTime;
        const std::int64_t now = NowNs();
        bool produce = false;
        std::int64_t waitUntil = nextDue;
        if (demand != ClockDemand::Hold) {
            holdingSince = -1;
            stallLogged = false;
        }
        if (demand == ClockDemand::Now) {
            produce = true;
            nextDue = now + kPeriodNs;
        } else if (demand == ClockDemand::Wait) {
            nextDue = now + kPeriodNs;
            waitUntil = now + kWaitSliceNs;
        } else if (demand == ClockDemand::Hold && (holdingSince < 0 || now - holdingSince < kHoldBoundNs)) {
            // Past the bound this branch is skipped but holdingSince stays set, so the clock keeps
            // real time until the demand changes.
            if (holdingSince < 0) holdingSince = now;
            nextDue = now + kPeriodNs;
            waitUntil = now + 2'000'000;  // a recording that is behind does not poke
        } else {
            if (demand == ClockDemand::Hold && !stallLogged) {
                sys::DebugLog("audio", "a player holds the card without delivering; keeping real time");
                stallLogged = true;
            }
            // With nextDue 35 ms in the past, four passes produce (35, 25, 15 and 5 ms late) and
            // the fifth waits, leaving aside the time the callbacks take.
            produce = now >= nextDue;
            if (produce) nextDue += kPeriodNs;
        }
        if (produce) m_onPeriod();
        lock.lock();
        if (produce) continue;
        signal.wake.wait_until(lock, Clock::time_point(std::chrono::nanoseconds(waitUntil)),
                               [&] { return signal.stopping || signal.poked; });
    }
}

}  // namespace audio
