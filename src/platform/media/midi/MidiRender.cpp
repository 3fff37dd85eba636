#include "platform/media/midi/MidiRender.h"

#include <algorithm>
#include <limits>

#include "platform/media/midi/PeakLimiter.h"
#include "platform/media/midi/SmfLimits.h"
#include "platform/media/midi/SmfSequencer.h"
#include "platform/media/midi/Synth.h"
#include "platform/system/DebugLog.h"

namespace midi {
namespace {

// Deciding the end only on the synthesiser's block boundaries keeps the
// stream independent of the caller's block size.
constexpr size_t kStep = kRenderStep;

// Rounded up; times come checked from the reader, but a product of two
// int64_t values is worked out wider all the same.
int64_t FramesAt(int64_t units) {
    __int128 frames =
        (static_cast<__int128>(std::max<int64_t>(units, 0)) * kRenderRate + kUnitsPerSecond - 1) / kUnitsPerSecond;
    return static_cast<int64_t>(std::min<__int128>(frames, std::numeric_limits<int64_t>::max()));
}

}  // namespace

struct MidiRender::State {
    std::unique_ptr<Synth> synth;
    std::vector<uint8_t> image;
    std::unique_ptr<SmfSequencer> sequencer;
    std::vector<PresetSelection> presets;
    std::unique_ptr<PeakLimiter> limiter;  // null: the raw synthesiser
    int64_t frames = 0;                    // handed out, the limiter's delay included
    int64_t synthFrames = 0;               // rendered by the synthesiser
    size_t flushLeft = 0;                  // frames still held in the limiter once the music has ended
    bool flushing = false;
    int64_t quietFrom = 0;  // from here the stream ends as soon as no voice sounds
    int64_t cutAt = 0;      // here it ends whatever sounds
    bool ended = false;
    // Rewound: a fresh synthesiser and sequencer are made when the next frame
    // is asked for, so a rewind that nothing plays after costs nothing.
    bool rewound = false;

    // Made while the old synthesiser still holds the file's samples, so they
    // come from memory, not the disk.
    bool StartAgain(std::string& error) {
        std::unique_ptr<Synth> fresh = SynthPool::Acquire(presets, error);
        if (!fresh) return false;
        synth = std::move(fresh);
        sequencer = std::make_unique<SmfSequencer>(image);
        rewound = false;
        return true;
    }
};

MidiRender::MidiRender(std::unique_ptr<State> state) : m_state(std::move(state)) {}
MidiRender::~MidiRender() = default;

std::unique_ptr<MidiRender> MidiRender::Create(const SmfInfo& info, std::string& error, Limiting limiting) {
    if (info.image.empty()) {
        error = "no MIDI data to render";
        sys::DebugLog("midi", error);
        return nullptr;
    }
    // The reader refuses longer music; SmfInfo made some other way gets the same answer.
    if (info.length < 0 || info.length > kMaxLength) {
        error = "the music is too long for a WAV file";
        sys::DebugLog("midi", error);
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->synth = SynthPool::Acquire(info.presets, error);
    if (!state->synth) return nullptr;
    state->image = info.image;
    state->presets = info.presets;
    if (limiting == Limiting::On) state->limiter = std::make_unique<PeakLimiter>();
    // The last note lies within the music, so the tail ends by kMaxLength + kMaxTail.
    int64_t lastNote = std::clamp<int64_t>(info.lastNoteTime, 0, info.length);
    state->quietFrom = FramesAt(info.length);
    state->cutAt = std::max(FramesAt(info.length), FramesAt(lastNote + kMaxTail));
    state->sequencer = std::make_unique<SmfSequencer>(state->image);
    return std::unique_ptr<MidiRender>(new MidiRender(std::move(state)));
}

size_t MidiRender::Render(float* out, size_t frames) {
    State& s = *m_state;
    if (s.rewound && !s.ended) {
        std::string error;
        if (!s.StartAgain(error)) {
            sys::DebugLog("midi", error);
            s.ended = true;
        }
    }
    size_t done = 0;
    while (done + kStep <= frames && !s.ended) {
        float* block = out + done * kRenderChannels;
        if (s.flushLeft > 0) {
            // Silence pushes the music's last frames out of the look-ahead.
            std::fill(block, block + kStep * kRenderChannels, 0.0f);
            s.limiter->Process(block, block, kStep);
            s.flushLeft -= kStep;
        } else if (s.synthFrames >= s.cutAt ||
                   (s.synthFrames >= s.quietFrom && fluid_synth_get_active_voice_count(s.synth->Get()) == 0)) {
            if (s.limiter && s.synthFrames > 0 && !s.flushing) {
                s.flushing = true;
                s.flushLeft = PeakLimiter::kLookAhead;
                continue;
            }
            s.ended = true;
            break;
        } else {
            s.sequencer->PlayUntil(s.synthFrames, s.synth->Get());
            fluid_synth_write_float(s.synth->Get(), kStep, block, 0, kRenderChannels, block, 1, kRenderChannels);
            if (s.limiter) s.limiter->Process(block, block, kStep);
            s.synthFrames += kStep;
        }
        done += kStep;
        s.frames += kStep;
    }
    return done;
}

bool MidiRender::Rewind(std::string&) {
    State& s = *m_state;
    // Nothing handed out yet: already at the start (a seekable source is
    // asked for position 0 each time it starts).
    if (s.frames == 0 && !s.ended) return true;
    // A fresh synthesiser holds no trace of what the old one played; it and
    // a sequencer from the start are made when the next frame is asked for.
    s.frames = 0;
    s.synthFrames = 0;
    s.flushLeft = 0;
    s.flushing = false;
    if (s.limiter) s.limiter->Reset();
    s.ended = false;
    s.rewound = true;
    return true;
}

int64_t MidiRender::FramesRendered() const { return m_state->frames; }
bool MidiRender::Ended() const { return m_state->ended; }
const std::vector<PresetId>& MidiRender::LoadedPresets() const { return m_state->synth->Pinned(); }

std::vector<float> RenderOffline(const SmfInfo& info, std::string* error, Limiting limiting) {
    std::string problem;
    std::unique_ptr<MidiRender> render = MidiRender::Create(info, problem, limiting);
    if (!render) {
        if (error) *error = problem;
        return {};
    }
    std::vector<float> samples;
    constexpr size_t kBlock = 4096;
    std::vector<float> block(kBlock * kRenderChannels);
    while (size_t frames = render->Render(block.data(), kBlock)) {
        samples.insert(samples.end(), block.begin(), block.begin() + frames * kRenderChannels);
    }
    return samples;
}

}  // namespace midi
