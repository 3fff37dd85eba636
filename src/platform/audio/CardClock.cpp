#include "platform/audio/CardClock.h"

#include <chrono>

namespace audio {

CardClock::CardClock(PeriodHandler onPeriod) : m_onPeriod(std::move(onPeriod)) {}

CardClock::~CardClock() { Stop(); }

std::int64_t CardClock::NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void CardClock::Start() {
    std::lock_guard lock(m_mutex);
    if (m_thread.joinable()) return;
    m_stopping = false;
    m_thread = std::thread([this] { Run(); });
}

void CardClock::Stop() {
    {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable()) return;
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
    std::lock_guard lock(m_mutex);
    m_thread = std::thread();
}

void CardClock::Run() {
    using std::chrono::nanoseconds;
    using Clock = std::chrono::steady_clock;
    const std::int64_t start = NowNs();
    std::int64_t produced = 0;
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        // Periods are counted from the start, not slept one by one, so late
        // wake-ups never make the card's time drift from real time.
        const std::int64_t due = (NowNs() - start) / kPeriodNs;
        while (produced < due && !m_stopping) {
            lock.unlock();
            m_onPeriod();
            lock.lock();
            ++produced;
        }
        const auto next = Clock::time_point(nanoseconds(start + (produced + 1) * kPeriodNs));
        m_wake.wait_until(lock, next, [this] { return m_stopping; });
    }
}

}  // namespace audio
