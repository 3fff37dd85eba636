// What the sound card's tests share: a private state folder for the mixer,
// a recording from a capture source, and tones played into a card.
#pragma once

#include <gst/gst.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/SoundCard.h"
#include "support/base/ScopedEnv.h"
#include "support/base/ScratchFolder.h"

namespace audiotest {

// XDG_STATE_HOME pointed at a fresh folder for the object's life.
class StateFolder {
public:
    StateFolder();
    const std::string& Path() const { return m_folder.Path(); }
    std::string StateFile() const;

private:
    ScratchFolder m_folder{"tonecast-audio"};
    ScopedEnv m_variable;
};

// A capture source of device 0 running into an appsink that keeps every
// sample and checks that timestamps follow on without a gap.
class Recording {
public:
    explicit Recording(audio::SoundCard& card);
    ~Recording();

    // PLAYING and the first buffer received, within a bound.
    bool Start();
    // The card ends the source's stream; that end is awaited (bounded),
    // then the pipeline is torn down.
    bool Stop();

    std::vector<std::int16_t> Samples() const;
    std::size_t Buffers() const;
    int TimestampGaps() const;
    // From the first buffer's arrival to the last one's, plus that buffer.
    std::chrono::nanoseconds WallSpan() const;

private:
    static GstFlowReturn OnSample(GstElement* sink, gpointer self);

    audio::SoundCard& m_card;
    GstElement* m_source = nullptr;  // owned by the pipeline
    GstElement* m_pipeline = nullptr;
    mutable std::mutex m_mutex;
    std::vector<std::int16_t> m_samples;
    std::size_t m_buffers = 0;
    int m_gaps = 0;
    GstClockTime m_nextPts = GST_CLOCK_TIME_NONE;
    std::chrono::steady_clock::time_point m_first, m_last;
};

// `tone` is a pipeline description ending in an element named "last"; runs
// it into `sink` (taken) to its end of stream, bounded. False on an error.
bool PlayInto(const std::string& tone, GstElement* sink);

// The same description into a plain appsink as fast as it goes: the tone's
// samples, for a description whose "last" gives S16LE.
std::vector<std::int16_t> Render(const std::string& tone);

// A sine tone of `buffers` buffers of 1024 frames, S16LE stereo 44100,
// converted to `format` before "last"; a player that sleeps `sleepMicros`
// before each buffer is slower than real time from 23220 us on.
std::string SineTone(int buffers, const std::string& format, int sleepMicros = 0);

// `played` found in `recorded` from its first sound on, with silence only
// after it: the number of samples that differ (all of `played` when the
// recording holds no sound where it should).
std::size_t MismatchesOfTheTone(const std::vector<std::int16_t>& recorded, const std::vector<std::int16_t>& played);

// Index of the first sample that is not zero, or -1.
long FirstNonZero(const std::vector<std::int16_t>& samples);

}  // namespace audiotest
