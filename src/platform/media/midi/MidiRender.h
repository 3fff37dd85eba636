// Renders a MIDI file through the synthesiser, block by block, as
// interleaved F32 stereo at 44100 frames a second.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/midi/PresetId.h"
#include "platform/media/midi/RenderFormat.h"
#include "platform/media/midi/SmfReader.h"

namespace midi {

// The synthesiser's raw output is for comparing against only: played or
// recorded, its densest passages would clip.
enum class Limiting { On, Off };

class MidiRender {
public:
    // Null with error filled (a missing SoundFont).
    // With the limiter the stream starts PeakLimiter::kLookAhead frames of
    // silence later and is that much longer.
    static std::unique_ptr<MidiRender> Create(const SmfInfo& info, std::string& error,
                                              Limiting limiting = Limiting::On);
    ~MidiRender();
    MidiRender(const MidiRender&) = delete;
    MidiRender& operator=(const MidiRender&) = delete;

    // Writes up to frames frames (2 floats each; frames at least kRenderStep)
    // and returns how many, a multiple of kRenderStep; fewer only at the end, 0 once it has ended. The stream ends when
    // the music has reached its length and the last notes have died away, but at the latest kMaxTail after the last
    // note event. The result does not depend on how the caller cuts the stream into blocks.
    size_t Render(float* out, size_t frames);

    // Back to the first frame; what follows is bit-identical to the first pass.
    bool Rewind(std::string& error);

    int64_t FramesRendered() const;
    bool Ended() const;
    // The SoundFont's presets that the file's selections resolved to, sorted:
    // their samples were loaded before the first frame and stay in memory
    // until the render is destroyed, so no program change has to wait for one.
    const std::vector<PresetId>& LoadedPresets() const;

private:
    struct State;
    explicit MidiRender(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

// The whole render at once: the same frames the live stream produces, which
// makes it the oracle of tests. Empty with error filled on failure.
std::vector<float> RenderOffline(const SmfInfo& info, std::string* error = nullptr, Limiting limiting = Limiting::On);

}  // namespace midi
