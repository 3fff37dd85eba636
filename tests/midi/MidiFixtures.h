// Small MIDI files made in code for the tests of several folders, so that
// no binary fixture is committed. Lengths are stated beside each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace midi::fixtures {

using Bytes = std::vector<uint8_t>;

// Writes one track's events with delta times; Build() closes it.
class TrackBuilder {
public:
    TrackBuilder& Tempo(uint32_t delta, uint32_t microsPerQuarter);
    TrackBuilder& Text(uint32_t delta, const std::string& text);
    TrackBuilder& Program(uint32_t delta, int channel, int program);
    TrackBuilder& NoteOn(uint32_t delta, int channel, int key, int velocity);
    TrackBuilder& NoteOff(uint32_t delta, int channel, int key);
    // Data bytes alone, relying on the running status of the previous message.
    TrackBuilder& Running(uint32_t delta, int data1, int data2);
    TrackBuilder& Sysex(uint32_t delta, const Bytes& payloadWithF7);
    TrackBuilder& Raw(const Bytes& bytes);  // delta included by the caller
    // Empty text events as far apart as a delta allows, the last one ticks
    // after the previous event: any stretch of time, even beyond 32 bits.
    TrackBuilder& Rest(uint64_t ticks);
    // The whole MTrk chunk, ending with end-of-track after delta.
    Bytes Build(uint32_t endDelta = 0) const;

private:
    Bytes m_events;
};

Bytes Smf(int format, int division, const std::vector<Bytes>& tracks);
void PutVlq(Bytes& out, uint32_t value);

// C major scale, C4 to C5: 8 quarter notes at 120 bpm = 4.0 s exactly.
// Format 1 puts the tempo in a track of its own.
Bytes CMajorScale(int format);
constexpr int64_t kScaleLength = 40'000'000;

// 8 beats at 90 bpm then 16 at 140 bpm, a note on every beat: 12.19 s.
Bytes SpeedUp();
constexpr double kSpeedUpSeconds = 8 * 60.0 / 90 + 16 * 60.0 / 140;

// 8 beats at 140 bpm then 8 at 60 bpm: 8*60/140 + 8 = 11.43 s.
Bytes SlowDown();
constexpr double kSlowDownSeconds = 8 * 60.0 / 140 + 8;

// 97 ticks at 6,185,567 us a quarter and 10 ticks a quarter: 59.9999999 s.
Bytes AlmostOneMinute();
constexpr int64_t kAlmostOneMinuteLength = 599'999'999;

// Piano from power-on on channel 1, strings on channel 2 that become a flute
// at 1.5 s, a bass on channel 3: six beats at 120 bpm, 3.0 s.
Bytes ProgramChanges();
constexpr int64_t kProgramChangesLength = 30'000'000;

// Three minutes of chords at 120 bpm (360 beats), for benchmarks.
Bytes ThreeMinutes();

// The same SMF inside a RIFF RMID file, with a LIST chunk before "data";
// an odd-sized one is followed by its pad byte, as RIFF wants.
Bytes RmiWrap(const Bytes& smf, bool oddSizedList = false);

// The scale cut off in the middle of its track.
Bytes Truncated();

// Text, as a renamed document would be.
Bytes NotMidi();

// Writes bytes to path; false when it cannot.
bool WriteFile(const std::string& path, const Bytes& bytes);

}  // namespace midi::fixtures
