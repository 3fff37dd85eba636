// What the sound server has, as the card lists it: its output devices
// (sinks, each with the monitor source that records what it plays) and its
// input sources (microphones, line inputs; monitors left out).
#pragma once

#include <string>
#include <vector>

namespace audio {

struct ServerSink {
    std::string name;         // the server's own name, stable across a replug
    std::string description;  // what a person sees: "USB Headset"
    std::string monitor;      // the source recording what the sink plays
};

struct ServerSource {
    std::string name;
    std::string description;
};

struct ServerLists {
    std::vector<ServerSink> sinks;
    std::vector<ServerSource> inputs;
};

// A source's mixer state as the server keeps it.
struct SourceState {
    bool muted = false;
    double level = 1.0;  // linear amplitude, 0.0..1.0
};

}  // namespace audio
