/*
 * Builds Standard MIDI Files, and a few inputs that are deliberately not valid ones, as byte
 * vectors in memory. TrackBuilder calls append events to one buffer, each delta counting from the
 * event before, so the order of the calls sets the timing. Build frames a copy of that buffer as a
 * track chunk, and Smf puts the file header in front of the finished chunks. Fixtures with a
 * separate tempo track end both tracks on the same tick. Only WriteFile touches the disk.
 */
#include "midi/MidiFixtures.h"

#include <algorithm>
#include <fstream>

namespace midi::fixtures {
namespace {

void PutBig(Bytes& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
void PutLittle(Bytes& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

constexpr int kDivision = 480;
constexpr uint32_t kQuarter = kDivision;
const int kScaleKeys[8] = {60, 62, 64, 65, 67, 69, 71, 72};

// One note a beat, each held for most of the beat.
void NotesOnBeats(TrackBuilder& track, int beats, int firstKey) {
    // After the first note, a gap of 60 ticks and a note of 420 make 480, so onsets stay on the
    // beats. The last note ends 60 ticks before its beat does; callers fill that with
    // Build(kQuarter / 8).
    for (int i = 0; i < beats; ++i) {
        int key = firstKey + (i % 12);
        track.NoteOn(i == 0 ? 0 : kQuarter / 8, 0, key, 100).NoteOff(kQuarter * 7 / 8, 0, key);
    }
}

}  // namespace

// Groups of 7 bits are collected lowest first and written highest first, with the top bit set on
// all but the last: 480 splits into 0x60 and 3 and becomes 0x83 0x60. Zero still yields one byte,
// and five groups are enough for 32 bits.
void PutVlq(Bytes& out, uint32_t value) {
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = value & 0x7F;
        value >>= 7;
    } while (value != 0);
    while (n-- > 0) out.push_back(static_cast<uint8_t>(groups[n] | (n > 0 ? 0x80 : 0)));
}

TrackBuilder& TrackBuilder::Tempo(uint32_t delta, uint32_t micros) {
    PutVlq(m_events, delta);
    m_events.insert(m_events.end(), {0xFF, 0x51, 0x03});
    // The event holds three bytes, so a tempo above 16,777,215 us would lose its high bits.
    PutBig(m_events, micros, 3);
    return *this;
}
TrackBuilder& TrackBuilder::Text(uint32_t delta, const std::string& text) {
    PutVlq(m_events, delta);
    m_events.insert(m_events.end(), {0xFF, 0x01});
    PutVlq(m_events, static_cast<uint32_t>(text.size()));
    m_events.insert(m_events.end(), text.begin(), text.end());
    return *this;
}
// Channels count from 0 and are ORed into the status byte, here and in the note events; one above
// 15 would spill into the message type.
TrackBuilder& TrackBuilder::Program(uint32_t delta, int channel, int program) {
    PutVlq(m_events, delta);
    m_events.insert(m_events.end(), {static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(program)});
    return *this;
}
TrackBuilder& TrackBuilder::NoteOn(uint32_t delta, int channel, int key, int velocity) {
    PutVlq(m_events, delta);
    m_events.insert(m_events.end(),
                    {static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(key), static_cast<uint8_t>(velocity)});
    return *this;
}
TrackBuilder& TrackBuilder::NoteOff(uint32_t delta, int channel, int key) {
    PutVlq(m_events, delta);
    m_events.insert(m_events.end(), {static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(key), 0x40});
    return *this;
}
// Must follow a channel message that takes two data bytes: after NoteOn it is another note-on for
// the same channel.
TrackBuilder& TrackBuilder::Running(uint32_t delta, int data1, int data2) {
    PutVlq(m_events, delta);
    m_events.insert(m_events.end(), {static_cast<uint8_t>(data1), static_cast<uint8_t>(data2)});
    return *this;
}
TrackBuilder& TrackBuilder::Sysex(uint32_t delta, const Bytes& payload) {
    PutVlq(m_events, delta);
    m_events.push_back(0xF0);
    // The length leaves out the 0xF0 but counts the closing 0xF7, which the payload brings itself.
    PutVlq(m_events, static_cast<uint32_t>(payload.size()));
    m_events.insert(m_events.end(), payload.begin(), payload.end());
    return *this;
}
TrackBuilder& TrackBuilder::Raw(const Bytes& bytes) {
    m_events.insert(m_events.end(), bytes.begin(), bytes.end());
    return *this;
}

TrackBuilder& TrackBuilder::Rest(uint64_t ticks) {
    constexpr uint64_t kMaxDelta = 0x0FFF'FFFF;
    // Runs at least once, so a rest of 0 still writes an event. 0x10000000 ticks become two
    // events, with deltas 0x0FFFFFFF and 1.
    do {
        uint64_t step = std::min(ticks, kMaxDelta);
        Text(static_cast<uint32_t>(step), "");
        ticks -= step;
    } while (ticks > 0);
    return *this;
}

Bytes TrackBuilder::Build(uint32_t endDelta) const {
    // Working on a copy leaves the builder open for more events or another Build. The chunk length
    // includes the end-of-track event.
    Bytes body = m_events;
    PutVlq(body, endDelta);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    Bytes chunk = {'M', 'T', 'r', 'k'};
    PutBig(chunk, static_cast<uint32_t>(body.size()), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

Bytes Smf(int format, int division, const std::vector<Bytes>& tracks) {
    Bytes out = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    PutBig(out, static_cast<uint32_t>(format), 2);
    PutBig(out, static_cast<uint32_t>(tracks.size()), 2);
    // The cast keeps a negative division as its 16-bit two's complement pattern.
    PutBig(out, static_cast<uint16_t>(division), 2);
    for (const Bytes& track : tracks) out.insert(out.end(), track.begin(), track.end());
    return out;
}

Bytes CMajorScale(int format) {
    TrackBuilder notes;
    if (format == 0) notes.Tempo(0, 500'000);
    notes.Program(0, 0, 0);
    for (int i = 0; i < 8; ++i) {
        // Each note sounds from its beat for most of it, so onsets fall exactly on beats.
        notes.NoteOn(i == 0 ? 0 : kQuarter / 4, 0, kScaleKeys[i], 100).NoteOff(kQuarter * 3 / 4, 0, kScaleKeys[i]);
    }
    // The last 120 ticks complete the eighth beat: 3840 ticks, 4.0 s at 500,000 us a quarter.
    if (format == 0) return Smf(0, kDivision, {notes.Build(kQuarter / 4)});
    TrackBuilder tempo;
    tempo.Tempo(0, 500'000).Text(0, "C major scale");
    return Smf(1, kDivision, {tempo.Build(8 * kQuarter), notes.Build(kQuarter / 4)});
}

Bytes SpeedUp() {
    TrackBuilder tempo;
    // 90 bpm is 666,666.67 us a quarter; the file can hold only whole ones.
    tempo.Tempo(0, 666'667).Tempo(8 * kQuarter, 428'571);
    TrackBuilder notes;
    NotesOnBeats(notes, 24, 60);
    return Smf(1, kDivision, {tempo.Build(16 * kQuarter), notes.Build(kQuarter / 8)});
}

Bytes SlowDown() {
    TrackBuilder tempo;
    tempo.Tempo(0, 428'571).Tempo(8 * kQuarter, 1'000'000);
    TrackBuilder notes;
    NotesOnBeats(notes, 16, 48);
    return Smf(1, kDivision, {tempo.Build(8 * kQuarter), notes.Build(kQuarter / 8)});
}

Bytes AlmostOneMinute() {
    TrackBuilder track;
    // 97 ticks * 6,185,567 us / 10 is 59,999,999.9 us, a tenth of a microsecond short of a minute.
    track.Tempo(0, 6'185'567).NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60);
    return Smf(0, 10, {track.Build(1)});
}

Bytes ProgramChanges() {
    TrackBuilder track;
    // Channel 0 gets no program and the file no tempo, so both stay at their defaults.
    track.Program(0, 1, 48).Program(0, 2, 33);
    for (int beat = 0; beat < 6; ++beat) {
        // Tick 1440: the notes of beat 2 have just been released, so none is held across the
        // change.
        if (beat == 3) track.Program(0, 1, 73);
        track.NoteOn(0, 0, 60 + beat, 90).NoteOn(0, 1, 67 + beat, 80).NoteOn(0, 2, 36 + beat, 100);
        track.NoteOff(kQuarter, 0, 60 + beat).NoteOff(0, 1, 67 + beat).NoteOff(0, 2, 36 + beat);
    }
    return Smf(0, kDivision, {track.Build()});
}

Bytes ThreeMinutes() {
    TrackBuilder track;
    track.Tempo(0, 500'000);
    const int program[4] = {0, 48, 32, 73};
    for (int channel = 0; channel < 4; ++channel) track.Program(0, channel, program[channel]);
    for (int beat = 0; beat < 360; ++beat) {
        int root = 48 + kScaleKeys[beat % 8] - 60;
        for (int channel = 0; channel < 4; ++channel)
            track.NoteOn(0, channel, root + 12 * (channel % 2) + 4 * channel, 90);
        for (int channel = 0; channel < 4; ++channel) {
            // The key must repeat the note-on's expression exactly, or the note would hang. Only
            // channel 0 carries the delta, so all four end together.
            track.NoteOff(channel == 0 ? kQuarter : 0, channel, root + 12 * (channel % 2) + 4 * channel);
        }
    }
    return Smf(0, kDivision, {track.Build()});
}

Bytes RmiWrap(const Bytes& smf, bool oddSizedList) {
    Bytes info = {'L', 'I', 'S', 'T'};
    const char evenBody[] = "INFOINAM\x06\0\0\0scale\0";
    const char oddBody[] = "INFOINAM\x05\0\0\0scale";
    // The bodies contain zero bytes, so their length comes from sizeof, less the literal's own
    // terminator: 18 bytes even, 17 odd.
    Bytes list =
        oddSizedList ? Bytes(oddBody, oddBody + sizeof oddBody - 1) : Bytes(evenBody, evenBody + sizeof evenBody - 1);
    PutLittle(info, static_cast<uint32_t>(list.size()));
    info.insert(info.end(), list.begin(), list.end());
    if (list.size() & 1) info.push_back(0);

    Bytes data = {'d', 'a', 't', 'a'};
    PutLittle(data, static_cast<uint32_t>(smf.size()));
    data.insert(data.end(), smf.begin(), smf.end());
    if (smf.size() & 1) data.push_back(0);

    Bytes out = {'R', 'I', 'F', 'F'};
    // Pad bytes count here although the chunks' own sizes omit them; the 4 is the RMID tag.
    PutLittle(out, static_cast<uint32_t>(4 + info.size() + data.size()));
    out.insert(out.end(), {'R', 'M', 'I', 'D'});
    out.insert(out.end(), info.begin(), info.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes Truncated() {
    Bytes scale = CMajorScale(0);
    // Cuts inside the seventh note-on, leaving its delta and status without data bytes, while the
    // chunk header still states the full length.
    scale.resize(scale.size() - 20);
    return scale;
}

Bytes NotMidi() {
    const std::string text = "Shopping list:\n- milk\n- bread\n";
    return Bytes(text.begin(), text.end());
}

bool WriteFile(const std::string& path, const Bytes& bytes) {
    // A failed open stays in the stream's state through the write, so the final conversion reports
    // it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace midi::fixtures
