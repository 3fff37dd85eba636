#include "platform/media/midi/SmfPresets.h"

#include <algorithm>
#include <array>
#include <functional>
#include <queue>
#include <set>

namespace midi {
namespace {

// A GM system on or off, GM2 on, GS reset or XG system on (device ids and
// numbers any: -1): every channel is back on its power-on sound.
bool IsReset(const SmfTrack& track, const SmfEvent& event) {
    const uint8_t* p = track.Data(event);
    if (event.size < 2 || p[0] != 0xF0) return false;
    size_t at = 1;
    while (at < event.size && (p[at] & 0x80)) ++at;  // the sysex length
    ++at;
    const auto starts = [&](std::initializer_list<int> pattern) {
        if (event.size - std::min<size_t>(at, event.size) < pattern.size()) return false;
        size_t i = at;
        for (int byte : pattern) {
            if (byte >= 0 && p[i] != byte) return false;
            ++i;
        }
        return true;
    };
    return starts({0x7E, -1, 0x09}) || starts({0x41, -1, 0x42, 0x12, 0x40, 0x00, 0x7F}) ||
           starts({0x43, -1, 0x4C, 0x00, 0x00, 0x7E, 0x00});
}

// What the synthesiser's channels hold as the sequencer feeds it the events.
class ChannelStates {
public:
    explicit ChannelStates(std::set<PresetSelection>& used) : m_used(used) {}

    void Play(const SmfTrack& track, const SmfEvent& event) {
        const uint8_t* p = track.Data(event);
        if (p[0] == 0xF0) {
            if (IsReset(track, event)) m_channels.fill(Channel{});
            return;
        }
        if (p[0] >= 0xF0 || event.size < 2) return;
        const uint8_t number = p[0] & 0x0F;
        Channel& channel = m_channels[number];
        switch (p[0] & 0xF0) {
        case 0x90:
            if (event.size >= 3 && p[2] > 0 && !channel.programmed) Use({number, 0, 0, 0});
            break;
        case 0xC0:
            Use({number, channel.msb, channel.lsb, p[1]});
            channel.programmed = true;
            break;
        case 0xB0:
            if (event.size >= 3 && p[1] == 0) channel.msb = p[2];
            if (event.size >= 3 && p[1] == 32) channel.lsb = p[2];
            break;
        default:
            break;
        }
    }

private:
    struct Channel {
        uint8_t msb = 0;
        uint8_t lsb = 0;
        bool programmed = false;
    };
    // A hostile file could select every bank of every channel; past the
    // bound the rest load as the music selects them.
    void Use(const PresetSelection& selection) {
        if (m_used.size() < kMaxPresetSelections) m_used.insert(selection);
    }
    std::set<PresetSelection>& m_used;
    std::array<Channel, 16> m_channels{};
};

}  // namespace

std::vector<PresetSelection> CollectPresetSelections(int format, const std::vector<SmfTrack>& tracks) {
    std::set<PresetSelection> used;
    ChannelStates channels(used);
    // One track, or tracks that follow each other: their order is the time order.
    if (tracks.size() == 1 || format == 2) {
        for (const SmfTrack& track : tracks) {
            for (const SmfEvent& event : track.events) channels.Play(track, event);
        }
        return {used.begin(), used.end()};
    }
    // The tracks merged by time, as the sequencer plays them: at one tick the
    // earlier track first, each in its own order.
    struct Cursor {
        uint64_t tick = 0;
        size_t track = 0;
        size_t event = 0;
        bool operator>(const Cursor& other) const {
            return tick != other.tick ? tick > other.tick : track > other.track;
        }
    };
    std::priority_queue<Cursor, std::vector<Cursor>, std::greater<Cursor>> next;
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (!tracks[i].events.empty()) next.push({tracks[i].events[0].tick, i, 0});
    }
    while (!next.empty()) {
        Cursor cursor = next.top();
        next.pop();
        const SmfTrack& track = tracks[cursor.track];
        channels.Play(track, track.events[cursor.event]);
        if (++cursor.event < track.events.size()) {
            cursor.tick = track.events[cursor.event].tick;
            next.push(cursor);
        }
    }
    return {used.begin(), used.end()};
}

}  // namespace midi
