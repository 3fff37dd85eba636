#include "platform/media/midi/SmfImage.h"

#include <cstddef>

#include "platform/media/midi/SmfFrameRate.h"

namespace midi {
namespace {

constexpr uint32_t kMaxDelta = 0x0FFF'FFFF;  // what four VLQ bytes hold

void PutBig(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutVlq(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t groups[4];
    int n = 0;
    do {
        groups[n++] = value & 0x7F;
        value >>= 7;
    } while (value != 0 && n < 4);
    while (n-- > 0) out.push_back(static_cast<uint8_t>(groups[n] | (n > 0 ? 0x80 : 0)));
}

// Deltas grow when events are dropped or tracks are laid end to end; one
// longer than four VLQ bytes is split with empty text events.
void PutDelta(std::vector<uint8_t>& out, uint64_t delta) {
    while (delta > kMaxDelta) {
        PutVlq(out, kMaxDelta);
        out.insert(out.end(), {0xFF, 0x01, 0x00});
        delta -= kMaxDelta;
    }
    PutVlq(out, static_cast<uint32_t>(delta));
}

class TrackWriter {
public:
    explicit TrackWriter(std::vector<uint8_t>& out) : m_out(out) {
        m_out.insert(m_out.end(), {'M', 'T', 'r', 'k', 0, 0, 0, 0});
        m_start = m_out.size();
    }
    void Tempo(uint64_t tick, uint32_t micros) {
        PutDelta(m_out, tick - m_last);
        m_last = tick;
        m_out.insert(m_out.end(), {0xFF, 0x51, 0x03});
        PutBig(m_out, micros, 3);
    }
    void Event(uint64_t tick, const uint8_t* bytes, size_t size) {
        PutDelta(m_out, tick - m_last);
        m_last = tick;
        m_out.insert(m_out.end(), bytes, bytes + size);
    }
    void End(uint64_t tick) {
        PutDelta(m_out, tick - m_last);
        m_out.insert(m_out.end(), {0xFF, 0x2F, 0x00});
        uint32_t length = static_cast<uint32_t>(m_out.size() - m_start);
        for (int i = 0; i < 4; ++i) m_out[m_start - 4 + i] = static_cast<uint8_t>(length >> (8 * (3 - i)));
    }

private:
    std::vector<uint8_t>& m_out;
    size_t m_start = 0;
    uint64_t m_last = 0;
};

}  // namespace

std::vector<uint8_t> BuildCleanImage(int format, int division, const std::vector<SmfTrack>& tracks) {
    // The sequencer knows no SMPTE time: ticks per second become ticks per
    // quarter at a fixed tempo of one quarter per second (1.001 s for 29.97).
    const bool smpte = division < 0;
    uint16_t outDivision = static_cast<uint16_t>(division);
    uint32_t smpteTempo = 1'000'000;
    if (smpte) {
        SmpteRate rate = SmpteRateOf(division);
        outDivision = static_cast<uint16_t>(rate.framesPerSecond * rate.ticksPerFrame);
        if (rate.secondsNum == 1001) smpteTempo = 1'001'000;
    }
    const bool sequential = format == 2 && tracks.size() > 1;
    const size_t outTracks = sequential ? 1 : tracks.size();

    std::vector<uint8_t> out;
    // Each event's bytes and a delta of up to four bytes; split deltas may add a little.
    size_t estimate = 14 + 8 * tracks.size() + 16;
    for (const SmfTrack& track : tracks) estimate += 8 + 16 + track.bytes.size() + 4 * track.events.size();
    out.reserve(estimate);
    out.insert(out.end(), {'M', 'T', 'h', 'd', 0, 0, 0, 6});
    // A format 0 file with several tracks (which is invalid) plays as format 1.
    PutBig(out, outTracks > 1 ? 1 : 0, 2);
    PutBig(out, static_cast<uint32_t>(outTracks), 2);
    PutBig(out, outDivision, 2);

    auto writeEvents = [&](TrackWriter& writer, const SmfTrack& track, uint64_t offset) {
        for (const SmfEvent& event : track.events) {
            if (smpte && track.IsMeta(event, 0x51)) continue;  // tempo has no meaning in SMPTE time
            writer.Event(offset + event.tick, track.Data(event), event.size);
        }
    };

    if (sequential) {
        // Format 2: each pattern starts where the previous one ended, at the
        // default tempo unless it sets its own (its tick-0 tempo follows ours).
        TrackWriter writer(out);
        uint64_t offset = 0;
        for (const SmfTrack& track : tracks) {
            writer.Tempo(offset, smpte ? smpteTempo : 500'000);
            writeEvents(writer, track, offset);
            offset += track.endTick;
        }
        writer.End(offset);
        return out;
    }
    for (size_t i = 0; i < tracks.size(); ++i) {
        TrackWriter writer(out);
        if (smpte && i == 0) writer.Tempo(0, smpteTempo);
        writeEvents(writer, tracks[i], 0);
        writer.End(tracks[i].endTick);
    }
    return out;
}

}  // namespace midi
