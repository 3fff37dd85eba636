// Hostile and huge files: times far beyond 32 bits of ticks or 64 bits of
// units, music longer than a WAV file holds, files larger than any MIDI file.
#include "platform/media/midi/SmfLimits.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "midi/MidiFixtures.h"
#include "support/base/ScratchFolder.h"
#include "platform/media/midi/SmfReader.h"
#include "platform/system/DebugLog.h"
#include "platform/system/Testing.h"

namespace midi {
namespace {

using fixtures::Bytes;
using fixtures::TrackBuilder;
using Kind = SmfError::Kind;

constexpr uint32_t kMaxDelta = 0x0FFF'FFFF;
constexpr int64_t kHour = 3600 * kUnitsPerSecond;
// At 1000 ticks a quarter and 100 us a quarter, a tick lasts one unit.
constexpr int kUnitDivision = 1000;
constexpr uint32_t kUnitTempo = 100;

Bytes Silence(uint32_t tempo, uint64_t ticks) { return TrackBuilder().Tempo(0, tempo).Rest(ticks).Build(); }

Bytes Deltas(int count, uint32_t tempo) {
    TrackBuilder track;
    track.Tempo(0, tempo);
    for (int i = 0; i < count; ++i) track.NoteOn(kMaxDelta, 0, 60, 100);
    return track.Build();
}

Bytes Format2(int tracks, const Bytes& track) {
    return fixtures::Smf(2, kUnitDivision, std::vector<Bytes>(tracks, track));
}

TEST(SmfLimits, HugeTimesAreRefusedOrReadWithASaneLength) {
    const Bytes hourTrack = Silence(kUnitTempo, kHour);
    // Each nearly 2^28 ticks of the slowest tempo at one tick a quarter: 4.5e16 units a track.
    const Bytes slowest = TrackBuilder().Tempo(0, 0xFF'FFFF).NoteOn(kMaxDelta, 0, 60, 100).Build();
    const Bytes slowestFormat2 = fixtures::Smf(2, 1, std::vector<Bytes>(300, slowest));
    const Bytes underLimit = fixtures::Smf(0, kUnitDivision, {Silence(kUnitTempo, kMaxLength)});
    const Bytes beyondLimit = fixtures::Smf(0, kUnitDivision, {Silence(kUnitTempo, kMaxLength + 1)});
    TrackBuilder noteAtTheEnd;
    noteAtTheEnd.Tempo(0, kUnitTempo).Rest(kMaxLength - 1).NoteOn(1, 0, 60, 100);
    struct Case {
        const char* name;
        Bytes bytes;
        int64_t length;  // -1: refused as too long
    } cases[] = {
        {"one delta near 2^28 at 120 bpm: 78 hours", fixtures::Smf(0, 480, {Deltas(1, 500'000)}), -1},
        {"20 such deltas at 1 us a quarter: more than 2^32 ticks, 0.54 s", fixtures::Smf(0, 10'000, {Deltas(20, 1)}),
         5'368'709},
        {"300 of them at the slowest tempo: beyond int64 units", fixtures::Smf(0, 1, {Deltas(300, 0xFF'FFFF)}), -1},
        {"format 2 of 300 tracks at the slowest tempo", slowestFormat2, -1},
        {"format 2 of five one-hour tracks", Format2(5, hourTrack), 5 * kHour},
        {"format 2 of seven one-hour tracks", Format2(7, hourTrack), -1},
        {"SMPTE, 24 frames of one tick, a delta near 2^28", fixtures::Smf(0, -24 << 8 | 1, {Deltas(1, 500'000)}), -1},
        {"just under the WAV limit", underLimit, kMaxLength},
        {"just under, a note at the very end", fixtures::Smf(0, kUnitDivision, {noteAtTheEnd.Build()}), kMaxLength},
        {"just beyond the WAV limit", beyondLimit, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmfInfo info;
        SmfError error;
        bool read = ParseSmf(c.bytes, info, error);
        if (c.length < 0) {
            EXPECT_FALSE(read);
            EXPECT_EQ(error.kind, Kind::TooLong) << error.text;
            continue;
        }
        ASSERT_TRUE(read) << error.text;
        EXPECT_EQ(info.length, c.length);
        EXPECT_LE(info.lastNoteTime, info.length);
        // Deltas of the image are split again where they would not fit: it tells the same length.
        SmfInfo image;
        ASSERT_TRUE(ParseSmf(info.image, image, error)) << error.text;
        EXPECT_EQ(image.length, info.length);
    }
}

TEST(SmfLimits, MusicTooLongForAWavFileIsRefusedWithOneLoggedError) {
    const Bytes beyond = fixtures::Smf(0, kUnitDivision, {Silence(kUnitTempo, kMaxLength + 1)});
    const ScratchFolder scratch;
    const std::string path = scratch / "beyond-the-wav-limit.mid";
    ASSERT_TRUE(fixtures::WriteFile(path, beyond));
    sys::testing::CaptureDebugLog(true);
    SmfInfo info;
    info.length = 123;
    SmfError error;
    EXPECT_FALSE(ReadSmf(path, info, error));
    std::vector<std::string> lines = sys::testing::CapturedDebugLines();
    sys::testing::CaptureDebugLog(false);
    EXPECT_EQ(error.kind, Kind::TooLong);
    // One second's rounding shows the two apart, as the window's caption would.
    EXPECT_EQ(error.text, "too long for a WAV file: 6:45:44 of music, at most 6:45:43");
    EXPECT_EQ(info.length, 123) << "info is untouched";
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("too long") != std::string::npos; }),
              1);
}

// A file of size bytes that starts with the scale and holds nothing else:
// made sparse, so that no test writes hundreds of megabytes.
std::string SparseFile(const ScratchFolder& folder, const std::string& name, off_t size) {
    std::string path = folder / name;
    EXPECT_TRUE(fixtures::WriteFile(path, fixtures::CMajorScale(0)));
    int fd = ::open(path.c_str(), O_WRONLY);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
    return path;
}

TEST(SmfLimits, FilesLargerThanAnyMidiFileAreRefusedUnread) {
    const auto bound = static_cast<off_t>(kMaxFileBytes);
    const ScratchFolder scratch;
    const std::string huge = SparseFile(scratch, "huge.mid", off_t{600} << 20);
    const std::string justBeyond = SparseFile(scratch, "just-beyond.mid", bound + 1);
    const std::string atTheBound = SparseFile(scratch, "at-the-bound.mid", bound);
    const std::string folder = scratch / "a-folder.mid";
    ::mkdir(folder.c_str(), 0700);
    struct Case {
        std::string path;
        Kind kind;
        std::string text;
    } cases[] = {
        {huge, Kind::TooLarge, "too large for a MIDI file: 600 MB, at most 64 MB"},
        {justBeyond, Kind::TooLarge, "too large for a MIDI file: 64 MB, at most 64 MB"},
        // A device tells no size: it is read up to the bound, no further.
        {"/dev/zero", Kind::TooLarge, "too large for a MIDI file: 64 MB, at most 64 MB"},
        {folder, Kind::Unreadable, "cannot read " + folder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SmfInfo info;
        SmfError error;
        EXPECT_FALSE(ReadSmf(c.path, info, error));
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_EQ(error.text, c.text);
    }
    // The bound itself is allowed: the scale, then zeros the reader forgives.
    SmfInfo info;
    SmfError error;
    EXPECT_TRUE(ReadSmf(atTheBound, info, error)) << error.text;
    EXPECT_EQ(info.length, fixtures::kScaleLength);
}

}  // namespace
}  // namespace midi
