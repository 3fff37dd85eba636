/*
 * Renders the MIDI file offline, brings the render to 16 bits, lines it up with the recording at
 * the first sample of each that is not zero, and counts the samples that differ. The result is
 * filled in stages, and an early return leaves the later fields at their defaults. A caller
 * therefore has to check rendered and found before a differing of 0 means a match.
 */
#include "conversion/RenderMatch.h"

#include "platform/audio/SampleFormat.h"
#include "platform/media/midi/MidiRender.h"
#include "platform/media/midi/SmfReader.h"

namespace {

constexpr double kRate = 44100;

// Sample 7 is the right channel of frame 3. Silence gives the number of frames, which is no valid
// frame.
std::size_t FirstSoundingFrame(const std::vector<std::int16_t>& interleaved) {
    for (std::size_t i = 0; i < interleaved.size(); ++i)
        if (interleaved[i] != 0) return i / 2;
    return interleaved.size() / 2;
}

}  // namespace

RenderMatch MatchRender(const std::vector<std::int16_t>& recorded, const std::string& midiPath) {
    RenderMatch match;
    midi::SmfInfo info;
    midi::SmfError error;
    if (!midi::ReadSmf(midiPath, info, error)) return match;
    const std::vector<float> render = midi::RenderOffline(info);
    if (render.empty()) return match;
    match.rendered = true;

    // The render as the card records it: the mix scale, rounded to 16 bits.
    std::vector<std::int16_t> reference(render.size());
    for (std::size_t i = 0; i < render.size(); ++i) reference[i] = audio::MixToS16(audio::F32ToMix(render[i]));

    const std::size_t recordedFrames = recorded.size() / 2;
    const std::size_t referenceFrames = reference.size() / 2;
    const std::size_t recordedStart = FirstSoundingFrame(recorded);
    const std::size_t referenceStart = FirstSoundingFrame(reference);
    // Sound that starts earlier than in the render cannot be lined up: the unsigned offset below
    // would wrap.
    if (recordedStart == recordedFrames || recordedStart < referenceStart) return match;
    match.found = true;
    const std::size_t offset = recordedStart - referenceStart;
    match.leadingSeconds = double(offset) / kRate;
    // Negative when the recording ends before the render does.
    match.trailingSeconds = (double(recordedFrames) - double(offset + referenceFrames)) / kRate;

    bool seen = false;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        const std::size_t at = offset * 2 + i;
        // Frames missing at the end count as silence, so they differ only where the render is not
        // silent.
        const std::int16_t got = at < recorded.size() ? recorded[at] : 0;
        if (got == reference[i]) continue;
        ++match.differing;
        if (!seen) match.firstDiffering = i / 2;
        seen = true;
    }
    // After the music the card records silence, nothing else.
    for (std::size_t at = (offset + referenceFrames) * 2; at < recorded.size(); ++at)
        if (recorded[at] != 0) ++match.differing;
    return match;
}
