/*
 * Merges the tracks of a MIDI image into one run of synthesiser calls in tick order. The
 * constructor cuts the image into tracks and queues those that hold an event; PlayUntil then takes
 * the earliest entry, has PlayNext play it, and queues the track again once Advance has read the
 * next delta. A track has at most one entry in the queue, and ends by not being put back. The
 * tracks share one tempo state, so FrameOf holds only for ticks at or after the last tempo change.
 */
#include "platform/media/midi/SmfSequencer.h"

#include "platform/media/midi/RenderFormat.h"

namespace midi {
namespace {

uint32_t BigEndian(const uint8_t* p, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
    return value;
}

// The image's lengths and deltas are well formed (the reader wrote them);
// a cursor that ran off its chunk all the same just ends the track.
bool ReadVlq(const uint8_t*& at, const uint8_t* end, uint32_t& value) {
    value = 0;
    for (int i = 0; i < 5; ++i) {
        if (at >= end) return false;
        const uint8_t byte = *at++;
        value = value << 7 | (byte & 0x7F);
        if (!(byte & 0x80)) return true;
    }
    return false;
}

}  // namespace

SmfSequencer::SmfSequencer(const std::vector<uint8_t>& image) {
    const uint8_t* at = image.data();
    const uint8_t* end = image.data() + image.size();
    if (image.size() < 14) return;
    m_division = BigEndian(at + 12, 2);
    if (m_division == 0 || m_division >= 0x8000) m_division = 480;  // the image has ticks per quarter
    at += 14;
    while (end - at >= 8) {
        const uint32_t length = BigEndian(at + 4, 4);
        const uint8_t* data = at + 8;
        // The length is compared with the bytes left before it is added, so a chunk that claims
        // too much is cut at the image's end.
        const uint8_t* chunkEnd = static_cast<size_t>(end - data) < length ? end : data + length;
        m_tracks.push_back({data, chunkEnd, 0});
        at = chunkEnd;
    }
    for (uint32_t i = 0; i < m_tracks.size(); ++i) {
        if (Advance(m_tracks[i])) m_due.push({m_tracks[i].tick, i});
    }
}

bool SmfSequencer::Advance(Track& track) {
    uint32_t delta = 0;
    if (!ReadVlq(track.at, track.end, delta) || track.at >= track.end) return false;
    track.tick += delta;
    return true;
}

int64_t SmfSequencer::FrameOf(uint64_t tick) const {
    const unsigned __int128 sum = m_tempoSum + static_cast<unsigned __int128>(tick - m_tempoTick) * m_microsPerQuarter;
    const unsigned __int128 scale = static_cast<unsigned __int128>(m_division) * 1'000'000;
    // Rounded up, so that no event is due before its time: with 480 ticks and 500000 microseconds
    // to the quarter, tick 1 lies at 45.94 frames and gives 46, tick 480 gives exactly 22050.
    const unsigned __int128 frame = (sum * kRenderRate + scale - 1) / scale;
    return frame > INT64_MAX ? INT64_MAX : static_cast<int64_t>(frame);
}

void SmfSequencer::PlayUntil(int64_t frame, fluid_synth_t* synth) {
    while (!m_due.empty()) {
        const Due next = m_due.top();
        if (FrameOf(next.tick) > frame) return;
        m_due.pop();
        Track& track = m_tracks[next.track];
        // PlayNext leaves the cursor on the next delta, so Advance must follow it; a false from
        // either keeps the track out of the queue.
        if (PlayNext(track, synth) && Advance(track)) m_due.push({track.tick, next.track});
    }
}

bool SmfSequencer::PlayNext(Track& track, fluid_synth_t* synth) {
    const uint8_t* at = track.at;
    const uint8_t status = *at++;
    if (status < 0xF0) {
        // The image gives every channel message its status byte.
        const int length = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
        if (track.end - at < length) return false;
        const int channel = status & 0x0F;
        const int a = at[0];
        const int b = length > 1 ? at[1] : 0;
        track.at = at + length;
        switch (status & 0xF0) {
        case 0x80:
            fluid_synth_noteoff(synth, channel, a);
            break;
        case 0x90:
            fluid_synth_noteon(synth, channel, a, b);
            break;
        case 0xA0:
            fluid_synth_key_pressure(synth, channel, a, b);
            break;
        case 0xB0:
            fluid_synth_cc(synth, channel, a, b);
            break;
        case 0xC0:
            fluid_synth_program_change(synth, channel, a);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(synth, channel, a);
            break;
        case 0xE0:
            // The low seven bits come first: 0 and 64 give 8192, the wheel's centre.
            fluid_synth_pitch_bend(synth, channel, a | b << 7);
            break;
        default:
            break;
        }
        return true;
    }
    const bool meta = status == 0xFF;
    uint8_t type = 0;
    if (meta) {
        if (at >= track.end) return false;
        type = *at++;
    }
    uint32_t length = 0;
    if (!ReadVlq(at, track.end, length) || static_cast<size_t>(track.end - at) < length) return false;
    // The cursor moves first, so events with no case below, such as text, are skipped whole.
    track.at = at + length;
    if (meta && type == 0x2F) return false;
    if (meta && type == 0x51 && length == 3) {
        const uint32_t micros = BigEndian(at, 3);
        // A zero tempo would put all later ticks at one moment, so the old one stays.
        if (micros == 0) return true;
        // Closes the stretch under the old tempo, so it must come before the tick and tempo are
        // replaced: a first change at tick 960 adds 960 * 500000 = 480000000.
        m_tempoSum += static_cast<unsigned __int128>(track.tick - m_tempoTick) * m_microsPerQuarter;
        m_tempoTick = track.tick;
        m_microsPerQuarter = micros;
    } else if (status == 0xF0 && length > 0) {
        // The synthesiser takes the message without its F0 and closing F7.
        const int size = static_cast<int>(at[length - 1] == 0xF7 ? length - 1 : length);
        fluid_synth_sysex(synth, reinterpret_cast<const char*>(at), size, nullptr, nullptr, nullptr, 0);
    }
    return true;
}

}  // namespace midi
