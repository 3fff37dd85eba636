// What the benches measure the same way: process CPU time, resident memory,
// a MIDI file of a given length, where a recording starts and its dropouts,
// and a control's text.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "midi/MidiFixtures.h"
#include "platform/win/Window.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

inline double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024) / 1024.0;
}

// The most this process has held at once.
inline double PeakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

// A note on every beat at 120 bpm for `seconds`.
inline midi::fixtures::Bytes Beats(int seconds) {
    midi::fixtures::TrackBuilder track;
    track.Tempo(0, 500000).Program(0, 0, 0);
    for (int beat = 0; beat < seconds * 2; ++beat)
        track.NoteOn(0, 0, 60 + beat % 12, 96).NoteOff(240, 0, 60 + beat % 12).Text(240, "");
    return midi::fixtures::Smf(0, 480, {track.Build()});
}

// Dense chords on 16 channels until the file holds about `bytes` bytes.
inline midi::fixtures::Bytes DenseFile(size_t bytes) {
    midi::fixtures::TrackBuilder track;
    size_t events = 0;
    for (int beat = 0; events * 4 < bytes; ++beat) {
        for (int channel = 0; channel < 16; ++channel, ++events)
            track.NoteOn(0, channel, 40 + (beat + channel) % 48, 90);
        for (int channel = 0; channel < 16; ++channel, ++events) {
            track.NoteOff(channel == 0 ? 24 : 0, channel, 40 + (beat + channel) % 48);
        }
    }
    return midi::fixtures::Smf(0, 480, {track.Build()});
}

// Where the music starts in a mono recording: its first sample above the
// noise floor.
inline std::size_t FirstSound(const std::vector<float>& s) {
    std::size_t i = 0;
    while (i < s.size() && std::fabs(s[i]) <= 0.001f) ++i;
    return i;
}

// Runs of more than 10 ms of exact zeros inside the music.
inline int Dropouts(const std::vector<float>& s) {
    std::size_t first = FirstSound(s), last = s.size();
    while (last > first && s[last - 1] == 0.0f) --last;
    int runs = 0;
    std::size_t zeros = 0;
    for (std::size_t i = first; i < last; ++i) {
        zeros = s[i] == 0.0f ? zeros + 1 : 0;
        if (zeros == 441) ++runs;
    }
    return runs;
}

inline std::string Text(HWND hwnd) {
    char buffer[256] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

}  // namespace bench
