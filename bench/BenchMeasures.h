// What the benches measure the same way: process CPU time, resident memory,
// a MIDI file of a given length, and a control's text.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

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

// A note on every beat at 120 bpm for `seconds`.
inline midi::fixtures::Bytes Beats(int seconds) {
    midi::fixtures::TrackBuilder track;
    track.Tempo(0, 500000).Program(0, 0, 0);
    for (int beat = 0; beat < seconds * 2; ++beat)
        track.NoteOn(0, 0, 60 + beat % 12, 96).NoteOff(240, 0, 60 + beat % 12).Text(240, "");
    return midi::fixtures::Smf(0, 480, {track.Build()});
}

inline std::string Text(HWND hwnd) {
    char buffer[256] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

}  // namespace bench
