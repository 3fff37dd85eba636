#include "platform/media/midi/SmfReader.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/media/midi/SmfFrameRate.h"
#include "platform/media/midi/SmfImage.h"
#include "platform/media/midi/SmfTrack.h"
#include "platform/media/midi/TempoMap.h"
#include "platform/system/DebugLog.h"

namespace midi {
namespace {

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
      if (pos + 8 + size > bytes.size()) return Fail(error, SmfError::Kind::Truncated, "truncated RMID data chunk");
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
  TrackParser(const uint8_t* data, size_t size, int number) : p_(data), end_(data + size), number_(number) {}

  bool Parse(SmfTrack& track, SmfError& error) {
    uint8_t running = 0;
    uint64_t tick = 0;
    while (p_ < end_) {
      uint32_t delta = 0;
      if (!ReadVlq(delta, tick, error)) return false;
      tick += delta;
      if (p_ >= end_) return Truncated(error);
      uint8_t status = *p_;
      if (status < 0x80) {
        // Running status: the previous channel status, which as players do we
        // keep across meta and sysex events in between.
        if (running == 0) return BadEvent(error, "data byte " + Hex(status) + " without a status", tick);
        status = running;
      } else {
        ++p_;
      }
      SmfEvent event;
      event.tick = tick;
      if (status < 0xF0) {
        running = status;
        int length = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
        if (end_ - p_ < length) return Truncated(error);
        event.bytes.push_back(status);
        for (int i = 0; i < length; ++i) {
          if (p_[i] >= 0x80) return BadEvent(error, "status " + Hex(p_[i]) + " inside a channel message", tick);
          event.bytes.push_back(p_[i]);
        }
        p_ += length;
        uint8_t kind = status & 0xF0;
        if (kind == 0x80 || kind == 0x90) {
          track.hasNotes = true;
          track.lastNoteTick = tick;
        }
        track.events.push_back(std::move(event));
        continue;
      }
      if (status == 0xFF) {
        if (p_ >= end_) return Truncated(error);
        uint8_t type = *p_++;
        uint32_t length = 0;
        if (!ReadVlq(length, tick, error)) return false;
        if (static_cast<size_t>(end_ - p_) < length) return Truncated(error);
        if (type == 0x2F) {
          track.endTick = tick;
          return true;  // what follows in the chunk is not played
        }
        if (type == 0x51) {
          // A tempo of zero or of the wrong size is ignored, not guessed at.
          if (length != 3) {
            p_ += length;
            continue;
          }
          uint32_t micros = (uint32_t{p_[0]} << 16) | (uint32_t{p_[1]} << 8) | p_[2];
          if (micros == 0) {
            p_ += length;
            continue;
          }
          track.tempos.push_back({tick, micros});
        }
        event.bytes = {0xFF, type};
        AppendVlq(event.bytes, length);
        event.bytes.insert(event.bytes.end(), p_, p_ + length);
        p_ += length;
        track.events.push_back(std::move(event));
        continue;
      }
      if (status == 0xF0 || status == 0xF7) {
        uint32_t length = 0;
        if (!ReadVlq(length, tick, error)) return false;
        if (static_cast<size_t>(end_ - p_) < length) return Truncated(error);
        event.bytes = {status};
        AppendVlq(event.bytes, length);
        event.bytes.insert(event.bytes.end(), p_, p_ + length);
        p_ += length;
        track.events.push_back(std::move(event));
        continue;
      }
      // System common and real-time messages have no place in a file; those
      // of known size are skipped. 0xF4 and 0xF5 are undefined: their size is
      // unknown, so nothing after them can be trusted.
      int length = status == 0xF2 ? 2 : (status == 0xF1 || status == 0xF3) ? 1 : 0;
      if (status == 0xF4 || status == 0xF5) return BadEvent(error, "unknown event " + Hex(status), tick);
      if (end_ - p_ < length) return Truncated(error);
      p_ += length;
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
  bool ReadVlq(uint32_t& value, uint64_t tick, SmfError& error) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
      if (p_ >= end_) return Truncated(error);
      uint8_t byte = *p_++;
      value = (value << 7) | (byte & 0x7F);
      if ((byte & 0x80) == 0) return true;
    }
    return BadEvent(error, "variable-length number longer than 4 bytes", tick);
  }
  bool Truncated(SmfError& error) {
    return Fail(error, SmfError::Kind::Truncated, "truncated track " + std::to_string(number_));
  }
  bool BadEvent(SmfError& error, const std::string& what, uint64_t tick) {
    return Fail(error, SmfError::Kind::BadEvent,
                what + " in track " + std::to_string(number_) + " at tick " + std::to_string(tick));
  }

  const uint8_t* p_;
  const uint8_t* end_;
  int number_;
};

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
    return Fail(error, SmfError::Kind::BadHeader, "unknown SMPTE time division " + Hex(static_cast<uint16_t>(division)));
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
    // each from the default tempo, so the length is their sum.
    int64_t start = 0;
    for (const SmfTrack& track : tracks) {
      TempoMap map(division, track.tempos);
      if (track.hasNotes) result.lastNoteTime = start + map.TimeAt(track.lastNoteTick);
      start += map.TimeAt(track.endTick);
    }
    result.length = start;
  } else {
    std::vector<TempoChange> all;
    for (const SmfTrack& track : tracks) all.insert(all.end(), track.tempos.begin(), track.tempos.end());
    TempoMap map(division, std::move(all));
    for (const SmfTrack& track : tracks) {
      result.length = std::max(result.length, map.TimeAt(track.endTick));
      if (track.hasNotes) result.lastNoteTime = std::max(result.lastNoteTime, map.TimeAt(track.lastNoteTick));
    }
  }
  result.image = BuildCleanImage(format, division, tracks);
  info = std::move(result);
  return true;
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
  } else if (IsRmid(bytes.data(), bytes.size())) {
    ok = UnwrapRmid(bytes, begin, end, error);
  }
  if (ok) ok = ParseSmfRange(bytes, begin, end, info, error);
  if (!ok) OutputDebugStringA(("midi: " + error.text + "\n").c_str());
  return ok;
}

bool ReadSmf(const std::string& path, SmfInfo& info, SmfError& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Fail(error, SmfError::Kind::Unreadable, "cannot open " + path);
    OutputDebugStringA(("midi: " + error.text + "\n").c_str());
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    Fail(error, SmfError::Kind::Unreadable, "cannot read " + path);
    OutputDebugStringA(("midi: " + error.text + "\n").c_str());
    return false;
  }
  if (!ParseSmf(bytes, info, error)) {
    OutputDebugStringA(("midi: refused " + path + "\n").c_str());
    return false;
  }
  return true;
}

bool LooksLikeMidi(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  uint8_t head[12] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  size_t got = static_cast<size_t>(in.gcount());
  return (got >= 4 && IdIs(head, "MThd")) || IsRmid(head, got);
}

}  // namespace midi
