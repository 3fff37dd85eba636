// The synthesiser. Each render (and each rewind) gets a fresh fluid_synth:
// a reused one carries state in its voices and effects (measured: a second
// pass differs in the last bits), and the oracle must be exact. The first
// synthesiser of the process is kept with its SoundFont loaded, so that
// FluidSynth's sample cache holds the samples and a fresh one costs about
// 12 ms instead of 35.
#pragma once

#include <fluidsynth.h>

#include <memory>
#include <string>

namespace midi {

// Level chosen with bench/midi_render: a lone piano note sits near -30 dBFS.
// The densest General MIDI files can pass full scale with it on some
// SoundFonts; the renderer's PeakLimiter catches those peaks.
constexpr double kSynthGain = 0.2;
constexpr int kSampleRate = 44100;

class Synth {
public:
    ~Synth();
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    fluid_synth_t* Get() const { return synth_; }
    const std::string& SoundFont() const { return soundFont_; }

private:
    friend class SynthPool;
    Synth() = default;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    std::string soundFont_;
};

class SynthPool {
public:
    // A fresh synthesiser for the caller alone; null with error filled.
    static std::unique_ptr<Synth> Acquire(std::string& error);

private:
    static std::unique_ptr<Synth> Create(const std::string& soundFont, std::string& error);
};

}  // namespace midi
