#include "platform/media/midi/SmfReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>

#include "platform/media/midi/SmfFrameRate.h"
#include "platform/media/midi/SmfImage.h"
#include "platform/media/midi/SmfLimits.h"
#include "platform/media/midi/SmfTrack.h"
#include "platform/media/midi/TempoMap.h"
#include "platform/system/DebugLog.h"

namespace midi {
namespace {

std::atomic<long> g_fileReads{0};

uint32_t Big32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint32_t Little32(const uint8_t* p) {
    return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}
bool IdIs(const uint8_t* p, const char* id) { return std::equal(p, p + 4, id); }

bool Fail(SmfError& error, SmfError::Kind kind, std::string text) {
    error.kind = kind;
    error.text = std::move(text);
    return false;
}

std::string Hex(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

// The SMF inside a RIFF RMID file: the payload of its "data" chunk.
bool UnwrapRmid(const std::vector<uint8_t>& bytes, size_t& begin, size_t& end, SmfError& error) {
    size_t riffEnd = std::min<size_t>(bytes.size(), 8 + size_t{Little32(&bytes[4])});
    size_t pos = 12;
    while (pos + 8 <= riffEnd) {
        size_t size = Little32(&bytes[pos + 4]);
        if (IdIs(&bytes[pos], "data")) {
            if (pos + 8 + size > bytes.size())
                return Fail(error, SmfError::Kind::Truncated, "truncated RMID data chunk");
            begin = pos + 8;
            end = begin + size;
            return true;
        }
        pos += 8 + size + (size & 1);  // RIFF chunks are padded to even sizes
    }
    return Fail(error, SmfError::Kind::NotMidi, "not a MIDI file (the RMID file holds no data chunk)");
}

class TrackParser {
public:
    TrackParser(const uint8_t* data, size_t size, int number) : m_p(data), m_end(data + size), m_number(number) {}

    bool Parse(SmfTrack& track, SmfError& error) {
        uint8_t running = 0;
        uint64_t tick = 0;
        track.bytes.reserve(static_cast<size_t>(m_end - m_p));  // never more than the chunk: deltas are dropped
        while (m_p < m_end) {
            uint32_t delta = 0;
            if (!ReadVlq(delta, tick, error)) return false;
            tick += delta;
            if (m_p >= m_end) return Truncated(error);
            uint8_t status = *m_p;
            if (status < 0x80) {
                // Running status: the previous channel status, which as players do we
                // keep across meta and sysex events in between.
                if (running == 0) return BadEvent(error, "data byte " + Hex(status) + " without a status", tick);
                status = running;
            } else {
                ++m_p;
            }
            if (status < 0xF0) {
                running = status;
                int length = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
                if (m_end - m_p < length) return Truncated(error);
                for (int i = 0; i < length; ++i) {
                    if (m_p[i] >= 0x80)
                        return BadEvent(error, "status " + Hex(m_p[i]) + " inside a channel message", tick);
                }
                size_t begin = track.bytes.size();
                track.bytes.push_back(status);
                track.bytes.insert(track.bytes.end(), m_p, m_p + length);
                m_p += length;
                AddEvent(track, tick, begin);
                uint8_t kind = status & 0xF0;
                if (kind == 0x80 || kind == 0x90) {
                    track.hasNotes = true;
                    track.lastNoteTick = tick;
                }
                continue;
            }
            if (status == 0xFF) {
                if (m_p >= m_end) return Truncated(error);
                uint8_t type = *m_p++;
                uint32_t length = 0;
                if (!ReadVlq(length, tick, error)) return false;
                if (static_cast<size_t>(m_end - m_p) < length) return Truncated(error);
                if (type == 0x2F) {
                    track.endTick = tick;
                    return true;  // what follows in the chunk is not played
                }
                if (type == 0x51) {
                    // A tempo of zero or of the wrong size is ignored, not guessed at.
                    if (length != 3) {
                        m_p += length;
                        continue;
                    }
                    uint32_t micros = (uint32_t{m_p[0]} << 16) | (uint32_t{m_p[1]} << 8) | m_p[2];
                    if (micros == 0) {
                        m_p += length;
                        continue;
                    }
                    track.tempos.push_back({tick, micros});
                }
                size_t begin = track.bytes.size();
                track.bytes.insert(track.bytes.end(), {0xFF, type});
                AppendVlq(track.bytes, length);
                track.bytes.insert(track.bytes.end(), m_p, m_p + length);
                m_p += length;
                AddEvent(track, tick, begin);
                continue;
            }
            if (status == 0xF0 || status == 0xF7) {
                uint32_t length = 0;
                if (!ReadVlq(length, tick, error)) return false;
                if (static_cast<size_t>(m_end - m_p) < length) return Truncated(error);
                size_t begin = track.bytes.size();
                track.bytes.push_back(status);
                AppendVlq(track.bytes, length);
                track.bytes.insert(track.bytes.end(), m_p, m_p + length);
                m_p += length;
                AddEvent(track, tick, begin);
                continue;
            }
            // System common and real-time messages have no place in a file; those
            // of known size are skipped. 0xF4 and 0xF5 are undefined: their size is
            // unknown, so nothing after them can be trusted.
            int length = status == 0xF2 ? 2 : (status == 0xF1 || status == 0xF3) ? 1 : 0;
            if (status == 0xF4 || status == 0xF5) return BadEvent(error, "unknown event " + Hex(status), tick);
            if (m_end - m_p < length) return Truncated(error);
            m_p += length;
        }
        // No end-of-track event: the track ends with its last event.
        track.endTick = tick;
        return true;
    }

    static void AppendVlq(std::vector<uint8_t>& out, uint32_t value) {
        uint8_t groups[5];
        int n = 0;
        do {
            groups[n++] = value & 0x7F;
            value >>= 7;
        } while (value != 0);
        while (n-- > 0) out.push_back(static_cast<uint8_t>(groups[n] | (n > 0 ? 0x80 : 0)));
    }

private:
    // A track's bytes come from a chunk of at most kMaxFileBytes, so offsets fit 32 bits.
    static void AddEvent(SmfTrack& track, uint64_t tick, size_t begin) {
        track.events.push_back({tick, static_cast<uint32_t>(begin), static_cast<uint32_t>(track.bytes.size() - begin)});
    }
    bool ReadVlq(uint32_t& value, uint64_t tick, SmfError& error) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            if (m_p >= m_end) return Truncated(error);
            uint8_t byte = *m_p++;
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0) return true;
        }
        return BadEvent(error, "variable-length number longer than 4 bytes", tick);
    }
    bool Truncated(SmfError& error) {
        return Fail(error, SmfError::Kind::Truncated, "truncated track " + std::to_string(m_number));
    }
    bool BadEvent(SmfError& error, const std::string& what, uint64_t tick) {
        return Fail(error, SmfError::Kind::BadEvent,
                    what + " in track " + std::to_string(m_number) + " at tick " + std::to_string(tick));
    }

    const uint8_t* m_p;
    const uint8_t* m_end;
    int m_number;
};

// h:mm:ss, the way the window shows a length; rounded up, a length just
// beyond the limit does not read as the limit.
std::string Clock(__int128 units, bool roundUp) {
    __int128 whole = (units + (roundUp ? kUnitsPerSecond - 1 : 0)) / kUnitsPerSecond;
    long long seconds = static_cast<long long>(std::min<__int128>(whole, 999'999'999));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

// The renderer's output is recorded into one WAV file, which cannot grow
// past 4 GiB; refusing here is kinder than a recording cut short.
bool TooLong(SmfError& error, int64_t length) {
    return Fail(error, SmfError::Kind::TooLong,
                "too long for a WAV file: " + Clock(length, true) + " of music, at most " + Clock(kMaxLength, false));
}

std::string Megabytes(uint64_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

bool TooLarge(SmfError& error, uint64_t size) {
    return Fail(error, SmfError::Kind::TooLarge,
                "too large for a MIDI file: " + Megabytes(size) + ", at most " + Megabytes(kMaxFileBytes));
}

bool ParseSmfRange(const std::vector<uint8_t>& bytes, size_t begin, size_t end, SmfInfo& info, SmfError& error) {
    const uint8_t* data = bytes.data() + begin;
    size_t size = end - begin;
    if (size < 8 || !IdIs(data, "MThd")) return Fail(error, SmfError::Kind::NotMidi, "not a MIDI file");
    uint32_t headerLength = Big32(data + 4);
    if (headerLength < 6) return Fail(error, SmfError::Kind::BadHeader, "MThd chunk shorter than 6 bytes");
    if (size < 8 + size_t{headerLength}) return Fail(error, SmfError::Kind::Truncated, "truncated MThd chunk");
    int format = (data[8] << 8) | data[9];
    int announced = (data[10] << 8) | data[11];
    int division = static_cast<int16_t>((data[12] << 8) | data[13]);
    if (format > 2) return Fail(error, SmfError::Kind::BadHeader, "unknown SMF format " + std::to_string(format));
    if (announced == 0) return Fail(error, SmfError::Kind::BadHeader, "the header announces no tracks");
    if (division == 0) return Fail(error, SmfError::Kind::BadHeader, "time division 0");
    if (division < 0 && !IsValidSmpte(division)) {
        return Fail(error, SmfError::Kind::BadHeader,
                    "unknown SMPTE time division " + Hex(static_cast<uint16_t>(division)));
    }

    std::vector<SmfTrack> tracks;
    size_t pos = 8 + size_t{headerLength};
    // Fewer than 8 bytes after the last chunk are a stray tail, which players
    // forgive; chunks with other ids are skipped.
    while (pos + 8 <= size && static_cast<int>(tracks.size()) < announced) {
        uint32_t chunkLength = Big32(data + pos + 4);
        bool isTrack = IdIs(data + pos, "MTrk");
        if (isTrack) {
            int number = static_cast<int>(tracks.size()) + 1;
            if (size - pos - 8 < chunkLength) {
                return Fail(error, SmfError::Kind::Truncated, "truncated track " + std::to_string(number));
            }
            SmfTrack track;
            if (!TrackParser(data + pos + 8, chunkLength, number).Parse(track, error)) return false;
            tracks.push_back(std::move(track));
        }
        if (size - pos - 8 < chunkLength) break;  // a foreign chunk cut short ends the file
        pos += 8 + size_t{chunkLength};
    }
    if (static_cast<int>(tracks.size()) < announced) {
        return Fail(error, SmfError::Kind::Truncated,
                    "truncated file: the header announces " + std::to_string(announced) + " tracks, " +
                        std::to_string(tracks.size()) + " found");
    }

    SmfInfo result;
    result.format = format;
    result.trackCount = static_cast<int>(tracks.size());
    result.division = division;
    if (format == 2) {
        // Format 2 holds independent patterns; we play them one after another,
        // each from the default tempo, so the length is their sum, rounded once
        // as the player's reading of the patterns laid end to end rounds it.
        unsigned __int128 start = 0;
        unsigned __int128 lastNote = 0;
        for (const SmfTrack& track : tracks) {
            TempoMap map(division, track.tempos);
            if (track.hasNotes) lastNote = start + map.ScaledTimeAt(track.lastNoteTick);
            start += map.ScaledTimeAt(track.endTick);
        }
        const TempoMap rounding(division, {});
        result.length = rounding.Rounded(start);
        result.lastNoteTime = rounding.Rounded(lastNote);
        if (result.length > kMaxLength) return TooLong(error, result.length);
    } else {
        std::vector<TempoChange> all;
        for (const SmfTrack& track : tracks) all.insert(all.end(), track.tempos.begin(), track.tempos.end());
        TempoMap map(division, std::move(all));
        for (const SmfTrack& track : tracks) {
            result.length = std::max(result.length, map.TimeAt(track.endTick));
            if (track.hasNotes) result.lastNoteTime = std::max(result.lastNoteTime, map.TimeAt(track.lastNoteTick));
        }
        if (result.length > kMaxLength) return TooLong(error, result.length);
    }
    result.image = BuildCleanImage(format, division, tracks);
    result.presets = CollectPresetSelections(format, tracks);
    info = std::move(result);
    return true;
}

// The whole file, or an error before anything is allocated for one larger
// than kMaxFileBytes. A pipe or a device tells no size: it is read no further
// than the bound.
bool ReadBounded(const std::string& path, std::vector<uint8_t>& bytes, SmfError& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Fail(error, SmfError::Kind::Unreadable, "cannot open " + path);
    ++g_fileReads;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    if (!ok) {
        Fail(error, SmfError::Kind::Unreadable, "cannot read " + path);
    } else if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
        ok = TooLarge(error, static_cast<uint64_t>(st.st_size));
    }
    constexpr size_t kChunk = 64 * 1024;
    // Room for the last, empty read too, so that the vector never grows twice its size.
    if (ok && S_ISREG(st.st_mode)) bytes.reserve(static_cast<size_t>(st.st_size) + kChunk);
    while (ok) {
        size_t used = bytes.size();
        if (used > kMaxFileBytes) {
            ok = TooLarge(error, used);  // it grew while we read it, or it tells no size
            break;
        }
        bytes.resize(used + kChunk);
        ssize_t got = 0;
        do {
            got = ::read(fd, bytes.data() + used, kChunk);
        } while (got < 0 && errno == EINTR);
        bytes.resize(used + static_cast<size_t>(std::max<ssize_t>(got, 0)));
        if (got < 0) ok = Fail(error, SmfError::Kind::Unreadable, "cannot read " + path);
        if (got <= 0) break;
    }
    ::close(fd);
    return ok;
}

bool IsRmid(const uint8_t* p, size_t size) { return size >= 12 && IdIs(p, "RIFF") && IdIs(p + 8, "RMID"); }

}  // namespace

bool ParseSmf(const std::vector<uint8_t>& bytes, SmfInfo& info, SmfError& error) {
    error = {};
    size_t begin = 0;
    size_t end = bytes.size();
    bool ok = true;
    if (bytes.empty()) {
        ok = Fail(error, SmfError::Kind::NotMidi, "not a MIDI file (the file is empty)");
    } else if (bytes.size() > kMaxFileBytes) {
        ok = TooLarge(error, bytes.size());
    } else if (IsRmid(bytes.data(), bytes.size())) {
        ok = UnwrapRmid(bytes, begin, end, error);
    }
    if (ok) ok = ParseSmfRange(bytes, begin, end, info, error);
    if (!ok) sys::DebugLog("midi", error.text);
    return ok;
}

bool ReadSmf(const std::string& path, SmfInfo& info, SmfError& error) {
    std::vector<uint8_t> bytes;
    if (!ReadBounded(path, bytes, error)) {
        sys::DebugLog("midi", error.text);
        return false;
    }
    if (!ParseSmf(bytes, info, error)) {
        sys::DebugLog("midi", "refused " + path);
        return false;
    }
    return true;
}

long SmfFileReads() { return g_fileReads; }

bool LooksLikeMidi(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    uint8_t head[12] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    size_t got = static_cast<size_t>(in.gcount());
    return (got >= 4 && IdIs(head, "MThd")) || IsRmid(head, got);
}

}  // namespace midi
