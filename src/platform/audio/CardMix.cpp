#include "platform/audio/CardMix.h"

#include <gst/app/gstappsrc.h>

#include <algorithm>
#include <array>

#include "platform/audio/CardClock.h"
#include "platform/audio/SampleFormat.h"
#include "platform/audio/SoundCard.h"
#include "platform/audio/VirtualLines.h"

namespace audio {

namespace {

constexpr std::size_t kPeriodSamples = kFramesPerPeriod * kChannels;
constexpr GstClockTime kPeriodDuration = CardClock::kPeriodNs;
// Running free, a recording receives its periods in blocks of this many,
// each one wake-up of its writer (which writes a block in pieces of under a
// second, correcting the WAV header before each).
constexpr std::size_t kCaptureBlockPeriods = 800;
// Running free, the most periods one Demand answers for: well under the
// backlog a recording may have (see below).
constexpr std::size_t kPeriodsAnswered = 40;
// A running-free card waits for a recording this far behind (its writer
// stalled on the disk, say) rather than queue without end.
constexpr guint64 kCaptureBacklogBytes =
    2 * kCaptureBlockPeriods * kFramesPerPeriod * static_cast<guint64>(kBytesPerFrame);
// Silence kept back longer than this (3 s, many times what a loaded machine
// takes between the end of the music and Stop) is a recording of silence.
constexpr std::uint64_t kIdleBound = 300;

GstClockTime FramesToTime(std::uint64_t frames) { return gst_util_uint64_scale_int(frames, GST_SECOND, kSampleRate); }

bool IsPlaying(GstElement* element) {
    GST_OBJECT_LOCK(element);
    const bool playing = GST_STATE(element) == GST_STATE_PLAYING;
    GST_OBJECT_UNLOCK(element);
    return playing;
}

// The running time of `element` now, or 0 when it has no clock yet.
GstClockTime RunningTimeOf(GstElement* element) {
    GstClock* clock = gst_element_get_clock(element);
    if (!clock) return 0;
    const GstClockTime now = gst_clock_get_time(clock);
    gst_object_unref(clock);
    const GstClockTime base = gst_element_get_base_time(element);
    return now > base ? now - base : 0;
}

}  // namespace

CardMix::CardMix(MixerState mixer) : m_mixer(std::move(mixer)), m_pace(m_mixer.Pace()) {}

CardMix::~CardMix() = default;

void CardMix::AddCaptureSource(GstElement* source) {
    auto capture = std::make_unique<Capture>(source);
    std::lock_guard lock(m_mutex);
    m_captures.push_back(std::move(capture));
}

void CardMix::EndCapture(GstElement* source) {
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_captures.begin(), m_captures.end(), [&](const auto& capture) {
        auto* element = static_cast<GstElement*>(g_weak_ref_get(&capture->element));
        if (element) gst_object_unref(element);
        return element == source;
    });
    if (found == m_captures.end() || (*found)->ended) return;  // not ours, or ended already
    Capture& capture = **found;
    if (!capture.dead && capture.started) SettleIdle(capture, source, false);
    PushPending(capture, source);
    capture.ended = true;
    gst_app_src_end_of_stream(GST_APP_SRC(source));
}

void CardMix::AddPlaybackStream(const std::shared_ptr<PlaybackStream>& stream) {
    std::lock_guard lock(m_mutex);
    m_streams.push_back(stream);
    m_periodsReady = 0;
}

bool CardMix::SetPresent(bool present) {
    std::lock_guard lock(m_mutex);
    if (m_present == present) return false;
    m_present = present;
    m_periodsReady = 0;
    if (!present) {
        // A removed device's capture filters are dead, as on a real card;
        // the graph above is rebuilt when the device comes back.
        for (auto& capture : m_captures) capture->dead = true;
    }
    return true;
}

bool CardMix::Present() const {
    std::lock_guard lock(m_mutex);
    return m_present;
}

MixerLine CardMix::Line(std::size_t index) const {
    std::lock_guard lock(m_mutex);
    return m_mixer.Lines().at(index);
}

void CardMix::SetLineEnabled(std::size_t index, bool enabled) {
    std::lock_guard lock(m_mutex);
    m_mixer.SetEnabled(index, enabled);
}

void CardMix::SetLineLevel(std::size_t index, double level) {
    std::lock_guard lock(m_mutex);
    m_mixer.SetLevel(index, level);
}

CardPace CardMix::ReloadPace() {
    std::lock_guard lock(m_mutex);
    m_pace = m_mixer.ReloadPace();
    m_periodsReady = 0;
    return m_pace;
}

ClockDemand CardMix::Demand() {
    std::lock_guard lock(m_mutex);
    if (m_pace == CardPace::RealTime) {
        m_periodsReady = 0;
        // A player that is late (its machine is busy) would leave a gap in
        // the middle of the music; the card waits for it instead, and its
        // time goes on from there.
        for (const auto& weak : m_streams) {
            if (auto stream = weak.lock(); stream && stream->WouldRunDry(kFramesPerPeriod)) return ClockDemand::Hold;
        }
        return ClockDemand::RealTime;
    }
    if (m_periodsReady > 0) {
        --m_periodsReady;
        m_runningAhead = true;
        return ClockDemand::Now;
    }
    m_runningAhead = false;
    for (const auto& capture : m_captures) {
        auto* source = static_cast<GstElement*>(g_weak_ref_get(&capture->element));
        if (!source) continue;
        const bool behind =
            !capture->dead && gst_app_src_get_current_level_bytes(GST_APP_SRC(source)) > kCaptureBacklogBytes;
        gst_object_unref(source);
        if (behind) return ClockDemand::Hold;
    }
    ClockDemand demand = ClockDemand::RealTime;
    std::size_t periods = kPeriodsAnswered;
    for (const auto& weak : m_streams) {
        auto stream = weak.lock();
        if (!stream) continue;
        std::size_t held = 0;
        const StreamReadiness readiness = stream->Readiness(kFramesPerPeriod, &held);
        if (readiness == StreamReadiness::Ready) periods = std::min(periods, held / kFramesPerPeriod);
        switch (readiness) {
        case StreamReadiness::Starved:
            return ClockDemand::Hold;
        case StreamReadiness::Filling:
            demand = ClockDemand::Wait;
            break;
        case StreamReadiness::Ready:
            if (demand != ClockDemand::Wait) demand = ClockDemand::Now;
            break;
        case StreamReadiness::Idle:
            break;
        }
    }
    // This period and the next ones the streams hold. A stream cleared
    // meanwhile (its player flushed) adds nothing to them, as an idle one.
    if (demand == ClockDemand::Now && periods > 0) m_periodsReady = periods - 1;
    m_runningAhead = demand == ClockDemand::Now;
    return demand;
}

void CardMix::RunPeriod() {
    std::lock_guard lock(m_mutex);
    const std::int64_t now = CardClock::NowNs();

    // Streams are drained even when nobody records, as a card plays whether
    // or not its loop-back is being captured.
    std::array<float, kPeriodSamples> played{};
    std::erase_if(m_streams, [](const std::weak_ptr<PlaybackStream>& s) { return s.expired(); });
    std::size_t sounded = 0;
    for (const auto& weak : m_streams) {
        if (auto stream = weak.lock()) sounded += stream->MixInto(played.data(), kFramesPerPeriod, now);
    }
    if (m_captures.empty()) return;

    // Only the loop-back line carries sound; the microphone and line input
    // of the virtual card record silence, so they add nothing to the sum.
    const MixerLine& loopBack = m_mixer.Lines()[kStereoMixLine];
    const float gain = loopBack.enabled ? static_cast<float>(loopBack.level) : 0.0f;
    std::array<std::int16_t, kPeriodSamples> recorded{};
    for (std::size_t i = 0; i < kPeriodSamples; ++i) recorded[i] = MixToS16(played[i] * gain);

    std::erase_if(m_captures, [&](std::unique_ptr<Capture>& capture) {
        auto* source = static_cast<GstElement*>(g_weak_ref_get(&capture->element));
        if (!source) return true;
        if (!capture->dead) PushTo(*capture, source, recorded.data(), sounded == 0);
        gst_object_unref(source);
        return false;
    });
}

void CardMix::PushTo(Capture& capture, GstElement* source, const std::int16_t* samples, bool idle) {
    if (!IsPlaying(source)) {
        // Paused or stopped: a live source records nothing, and starts afresh.
        if (capture.started && !capture.ended) SettleIdle(capture, source, false);
        PushPending(capture, source);
        capture.started = false;
        capture.ended = false;
        return;
    }
    if (capture.ended) {
        // Stopped and started again between two periods: a new recording.
        if (gst_element_get_base_time(source) == capture.baseTime) return;
        capture.started = false;
        capture.ended = false;
    }
    if (!capture.started) {
        // This period was recorded over the last 10 ms.
        const GstClockTime running = RunningTimeOf(source);
        capture.firstPts = running > kPeriodDuration ? running - kPeriodDuration : 0;
        capture.framesPushed = 0;
        capture.baseTime = gst_element_get_base_time(source);
        capture.idleHeld = 0;
        capture.idleWritten = false;
        capture.heard = !idle;
        // The first period goes out at once, whatever it holds: it tells the
        // graph that the recording runs.
        PushPeriod(capture, source, samples);
        return;
    }
    if (idle) {
        if (capture.idleWritten) {
            PushPeriod(capture, source, samples);
        } else if (++capture.idleHeld >= kIdleBound) {
            SettleIdle(capture, source, true);
            capture.idleWritten = true;
        }
        return;
    }
    if (!capture.heard) capture.idleHeld = 0;  // the wait for the player's first sample
    SettleIdle(capture, source, true);
    capture.idleWritten = false;
    capture.heard = true;
    PushPeriod(capture, source, samples);
}

void CardMix::SettleIdle(Capture& capture, GstElement* source, bool soundFollows) {
    const std::uint64_t held = capture.idleHeld;
    capture.idleHeld = 0;
    // After the last sound of a recording the silence up to its end is left
    // out; a recording that never heard anything keeps all of its silence.
    if (!soundFollows && capture.heard) return;
    const std::array<std::int16_t, kPeriodSamples> silence{};
    for (std::uint64_t i = 0; i < held; ++i) PushPeriod(capture, source, silence.data());
}

void CardMix::PushPeriod(Capture& capture, GstElement* source, const std::int16_t* samples) {
    if (capture.pending.empty()) {
        capture.pendingPts = capture.firstPts + FramesToTime(capture.framesPushed);
        capture.pendingOffset = capture.framesPushed;
        capture.pendingDiscont = !capture.started;
    }
    capture.pending.insert(capture.pending.end(), samples, samples + kPeriodSamples);
    // The first two periods go at once: the first tells the graph that the
    // recording runs, the second has the writer put the first on its file's
    // header.
    const bool opening = capture.framesPushed < 2 * kFramesPerPeriod;
    capture.started = true;
    capture.framesPushed += kFramesPerPeriod;
    // Blocks only while the card runs ahead of real time: a period made when
    // it fell due (nothing plays, or the music has ended) goes at once.
    if (opening || m_pace == CardPace::RealTime || !m_runningAhead ||
        capture.pending.size() >= kCaptureBlockPeriods * kPeriodSamples)
        PushPending(capture, source);
}

void CardMix::PushPending(Capture& capture, GstElement* source) {
    if (capture.pending.empty()) return;
    const gsize bytes = capture.pending.size() * sizeof(std::int16_t);
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, bytes, nullptr);
    if (buffer) {
        gst_buffer_fill(buffer, 0, capture.pending.data(), bytes);
        const std::uint64_t frames = capture.pending.size() / kChannels;
        GST_BUFFER_PTS(buffer) = capture.pendingPts;
        GST_BUFFER_DURATION(buffer) =
            FramesToTime(capture.pendingOffset + frames) - FramesToTime(capture.pendingOffset);
        GST_BUFFER_OFFSET(buffer) = capture.pendingOffset;
        GST_BUFFER_OFFSET_END(buffer) = capture.pendingOffset + frames;
        if (capture.pendingDiscont) GST_BUFFER_FLAG_SET(buffer, GST_BUFFER_FLAG_DISCONT);
        gst_app_src_push_buffer(GST_APP_SRC(source), buffer);  // takes the buffer
    }
    capture.pending.clear();
}

}  // namespace audio
