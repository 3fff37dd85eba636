// The virtual card's running state, shared by the card object, its clock and
// the elements it hands out (which may outlive the card): the mixer, the
// playback streams entering the mix, and the capture sources it records to.
// Internal to the layer: it names GStreamer types.
#pragma once

#include <glib-object.h>
#include <gst/gst.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/CardClock.h"
#include "platform/audio/MixerState.h"
#include "platform/audio/PlaybackStream.h"

namespace audio {

class CardMix {
public:
    explicit CardMix(MixerState mixer);
    ~CardMix();

    // One 10-ms period: take a period from every playback stream, mix the
    // enabled lines at their levels, and push the result to every capture
    // source that is playing. Called by the card's clock only.
    void RunPeriod();

    // What the clock should do before the next period (see CardClock): at
    // the real-time pace RealTime, or Hold while a sounding stream is late;
    // running free, Now when every stream that plays has its next period,
    // Wait while one delivers its next block, Hold when one delivers nothing
    // or a recording has fallen behind by a few of its blocks.
    ClockDemand Demand();
    CardPace Pace() const { return m_pace; }
    // Reads the pace from the mixer's file again; for a new player.
    CardPace ReloadPace();

    // Sources are held weakly: the pipeline owns them.
    void AddCaptureSource(GstElement* source);
    // Queues end of stream behind what was pushed; the source gets no more
    // until it starts playing again.
    void EndCapture(GstElement* source);
    void AddPlaybackStream(const std::shared_ptr<PlaybackStream>& stream);

    // While absent, no new capture sources are made and the ones made before
    // fall silent for good (EndCapture still ends them); playback still
    // drains, unheard.
    bool SetPresent(bool present);  // false when it already was
    bool Present() const;

    MixerLine Line(std::size_t index) const;
    void SetLineEnabled(std::size_t index, bool enabled);
    void SetLineLevel(std::size_t index, double level);

private:
    struct Capture {
        explicit Capture(GstElement* source) { g_weak_ref_init(&element, source); }
        ~Capture() { g_weak_ref_clear(&element); }
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        GWeakRef element;
        bool dead = false;          // its device went away: it never records again
        bool started = false;       // pushing since the source last went PLAYING
        bool ended = false;         // its stream was ended since then
        GstClockTime baseTime = 0;  // the source's when it started: a new one is a new start
        GstClockTime firstPts = 0;
        std::uint64_t framesPushed = 0;
        // Periods in which nothing played into the card are kept back (only
        // counted) until something plays again: before the first sound of a
        // recording and after its last one they are left out, so that a
        // recording of the same music holds the same samples, however long
        // the player took to start or the program to stop. A silence that
        // lasts longer than a few seconds is a recording of silence, and is
        // written.
        std::uint64_t idleHeld = 0;
        bool idleWritten = false;  // this silence outlasted the bound: written as it comes
        bool heard = false;        // something played into this recording
        // Running free, periods go out in blocks (one wake-up of the writer
        // each): these are recorded and not pushed yet.
        std::vector<std::int16_t> pending;
        GstClockTime pendingPts = 0;
        std::uint64_t pendingOffset = 0;
        bool pendingDiscont = false;
    };

    // `idle`: nothing played into the card in this period.
    void PushTo(Capture& capture, GstElement* source, const std::int16_t* samples, bool idle);
    void PushPeriod(Capture& capture, GstElement* source, const std::int16_t* samples);
    void PushPending(Capture& capture, GstElement* source);
    // Writes the silence kept back, or forgets it when it lies after the
    // recording's last sound.
    void SettleIdle(Capture& capture, GstElement* source, bool soundFollows);

    // Held for a whole period, so a change of presence never lands in the
    // middle of one.
    mutable std::mutex m_mutex;
    MixerState m_mixer;
    std::atomic<CardPace> m_pace;
    bool m_present = true;
    std::vector<std::weak_ptr<PlaybackStream>> m_streams;
    std::vector<std::unique_ptr<Capture>> m_captures;
    // Running free: periods every stream was found to hold at the last
    // Demand, which the next ones answer without asking the streams again
    // (their players are writing into them meanwhile).
    std::size_t m_periodsReady = 0;
    // The last Demand had the card make periods ahead of real time.
    bool m_runningAhead = false;
};

}  // namespace audio
