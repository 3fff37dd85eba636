/*
 * Checks the MIDI file reader with files built in memory, so that expected lengths and error texts
 * can be worked out by hand. Times are in units of 100 ns, 10,000,000 to the second. MustParse and
 * MustRefuse run the parser for the tests and record a wrong outcome without stopping them.
 * Several tests parse twice: info.image, the file as the reader writes it out again, goes back
 * through MustParse and has to give the same length as the source. The last test reads from disk,
 * under names that contradict the content.
 */
#include "platform/media/midi/SmfReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unistd.h>

#include "midi/MidiFixtures.h"
#include "support/base/ScratchFolder.h"

namespace midi {
namespace {

using fixtures::Bytes;
using fixtures::TrackBuilder;

// A function that returns a value cannot use ASSERT, so a refusal is recorded with the reader's
// text and the caller goes on with whatever info holds.
SmfInfo MustParse(const Bytes& bytes) {
    SmfInfo info;
    SmfError error;
    EXPECT_TRUE(ParseSmf(bytes, info, error)) << error.text;
    return info;
}

SmfError MustRefuse(const Bytes& bytes) {
    SmfInfo info;
    SmfError error;
    EXPECT_FALSE(ParseSmf(bytes, info, error));
    return error;
}

// Rounds to the nearest unit instead of cutting off, since a product such as a length in seconds
// times 10,000,000 may land just below the whole number.
int64_t Units(double seconds) { return std::llround(seconds * kUnitsPerSecond); }

// Tracks of 1, 3 and 2 seconds at 120 bpm: the file lasts its longest.
Bytes LongestInTheMiddle() {
    std::vector<Bytes> tracks;
    // No tempo event is written, so the default of 500,000 microseconds a quarter applies: 6 beats
    // are 2880 ticks, 3 s. With the longest track in the middle, taking the first or the last
    // track's length would give 1 s or 2 s.
    for (uint32_t beats : {2, 6, 4}) {
        tracks.push_back(TrackBuilder().NoteOn(0, 0, 60, 100).NoteOff(beats * 480, 0, 60).Build());
    }
    return fixtures::Smf(1, 480, tracks);
}

struct LengthCase {
    const char* name;
    Bytes bytes;
    int64_t length;
    int64_t tolerance;  // one tick where the tempo cannot be stored exactly
};

TEST(SmfReader, LengthsFollowTheTempoMap) {
    // One tick at 140 bpm in 100 ns units, rounded up: 4,285,710 / 480 gives 8928, plus 1 is 8929.
    // A quarter at 140 bpm is 428,571.43 microseconds, but a tempo event stores whole
    // microseconds.
    const int64_t tick480At140 = 428'571 * 10 / 480 + 1;
    const LengthCase cases[] = {
        {"scale, format 0", fixtures::CMajorScale(0), fixtures::kScaleLength, 0},
        {"scale, format 1 with a tempo track", fixtures::CMajorScale(1), fixtures::kScaleLength, 0},
        {"scale inside RMID", fixtures::RmiWrap(fixtures::CMajorScale(0)), fixtures::kScaleLength, 0},
        {"scale inside RMID, after an odd-sized chunk and its pad byte",
         fixtures::RmiWrap(fixtures::CMajorScale(0), true), fixtures::kScaleLength, 0},
        {"format 1 whose longest track is the second of three", LongestInTheMiddle(), 3 * kUnitsPerSecond, 0},
        {"speeds up from 90 to 140 bpm", fixtures::SpeedUp(), Units(fixtures::kSpeedUpSeconds), tick480At140},
        {"slows down from 140 to 60 bpm", fixtures::SlowDown(), Units(fixtures::kSlowDownSeconds), tick480At140},
        {"59.9999999 s", fixtures::AlmostOneMinute(), fixtures::kAlmostOneMinuteLength, 0},
        {"three minutes", fixtures::ThreeMinutes(), 180 * kUnitsPerSecond, 0},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmfInfo info = MustParse(c.bytes);
        // A tolerance of 0 makes this an exact comparison.
        EXPECT_NEAR(info.length, c.length, c.tolerance);
        // The clean image must tell the same story to a second reading.
        SmfInfo again = MustParse(info.image);
        // Compared exactly even for the tempo changes: the tolerance covers the gap between the
        // ideal and the stored tempo, and the image has to keep the stored one.
        EXPECT_EQ(again.length, info.length);
        EXPECT_EQ(again.lastNoteTime, info.lastNoteTime);
    }
}

TEST(SmfReader, LastNoteTimeIsTheLastNoteOffNotTheTrackEnd) {
    // Scale: the last note-off at 7.75 beats of 0.5 s, the track ends at 8.
    EXPECT_EQ(MustParse(fixtures::CMajorScale(1)).lastNoteTime, 38'750'000);
}

TEST(SmfReader, Format2PlaysItsTracksOneAfterAnother) {
    // Each pattern starts again at 120 bpm: 2 s at 60 bpm, then 1 s at the default.
    Bytes first = TrackBuilder().Tempo(0, 1'000'000).NoteOn(0, 0, 60, 100).NoteOff(960, 0, 60).Build();
    // Has no tempo event of its own. If the first track's 60 bpm carried over, these two beats
    // would last 2 s and the total would be 4 s.
    Bytes second = TrackBuilder().NoteOn(0, 0, 64, 100).NoteOff(960, 0, 64).Build();
    SmfInfo info = MustParse(fixtures::Smf(2, 480, {first, second}));
    EXPECT_EQ(info.length, 3 * kUnitsPerSecond);
    EXPECT_EQ(info.lastNoteTime, 3 * kUnitsPerSecond);
    SmfInfo image = MustParse(info.image);
    // The image joins the patterns into a single track, with the tempo change between them kept,
    // or the length below would differ.
    EXPECT_EQ(image.trackCount, 1);
    EXPECT_EQ(image.length, info.length);
}

TEST(SmfReader, SmpteTimeIgnoresTempo) {
    struct Case {
        int8_t fps;
        int ticksPerFrame;
        uint32_t ticks;
        int64_t length;
    } cases[] = {
        {-25, 40, 3000, 3 * kUnitsPerSecond},
        {-24, 10, 480, 2 * kUnitsPerSecond},
        {-29, 4, 1200, 100'100'000},  // 29.97 frames a second: 300 frames last 10.01 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        // The high byte holds the negative frame rate and the low byte the ticks per frame. For
        // -25 and 40 that is 0xE7 and 0x28, 0xE728, which as a signed 16-bit number is -6360; the
        // sign marks the division as frame-based. Going through uint8_t keeps the sign bits of fps
        // out of the upper bits.
        int division = static_cast<int16_t>((static_cast<uint8_t>(c.fps) << 8) | c.ticksPerFrame);
        // The tempo of 240 bpm is there to be ignored. In the first case 3000 ticks at 25 x 40 =
        // 1000 ticks a second last 3 s whatever the tempo says.
        Bytes track = TrackBuilder().Tempo(0, 250'000).NoteOn(0, 0, 60, 100).NoteOff(c.ticks, 0, 60).Build();
        SmfInfo info = MustParse(fixtures::Smf(0, division, {track}));
        EXPECT_EQ(info.length, c.length);
        // The image converts to ticks per quarter, which the player understands.
        SmfInfo image = MustParse(info.image);
        EXPECT_GT(image.division, 0);
        EXPECT_EQ(image.length, c.length);
    }
}

TEST(SmfReader, RunningStatusSurvivesMetaAndSysexEvents) {
    // Note-ons whose status is carried across a text event and a sysex, then
    // note-offs given as note-ons of velocity 0, as many files do.
    TrackBuilder track;
    // The three Running calls write a delta and two data bytes but no status, so each depends on
    // the 0x90 of this first note-on still being in force.
    track.NoteOn(0, 0, 60, 100)
        .Text(0, "between")
        .Running(480, 62, 100)
        .Sysex(0, {0x7E, 0x7F, 0x09, 0x01, 0xF7})
        .Running(480, 60, 0)
        .Running(0, 62, 0);
    SmfInfo info = MustParse(fixtures::Smf(0, 480, {track.Build()}));
    // The note-ons of velocity 0 come 480 + 480 ticks after the start, two beats of 0.5 s, so 1 s.
    // A reader that did not count them as note-offs would miss this time.
    EXPECT_EQ(info.lastNoteTime, 10'000'000);
    // Every channel message carries its status in the image: no data byte
    // follows a meta or sysex event.
    SmfInfo image = MustParse(info.image);
    EXPECT_EQ(image.length, info.length);
    const Bytes& bytes = info.image;
    // The end of the text, the delta 480 as 0x83 0x60 (3 x 128 + 96), then key 62 at once. In the
    // image a status byte has to stand between the delta and the key, so this sequence must not be
    // found.
    const Bytes runningAfterText = {'b', 'e', 't', 'w', 'e', 'e', 'n', 0x83, 0x60, 62};
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), runningAfterText.begin(), runningAfterText.end()), bytes.end());
}

TEST(SmfReader, ForeignChunksAndAStrayTailAreSkipped) {
    Bytes scale = fixtures::CMajorScale(1);
    // A chunk of another kind between the two tracks, and one byte after the last.
    size_t secondTrack = 14 + 8 + ((scale[18] << 24) | (scale[19] << 16) | (scale[20] << 8) | scale[21]);
    // A well-formed chunk: four letters of id, a size of 3 and three data bytes. Its size is what
    // lets the reader step over it to the second track.
    Bytes junk = {'X', 'f', 'I', 'h', 0, 0, 0, 3, 1, 2, 3};
    scale.insert(scale.begin() + static_cast<long>(secondTrack), junk.begin(), junk.end());
    scale.push_back(0x2A);
    SmfInfo info = MustParse(scale);
    EXPECT_EQ(info.trackCount, 2);
    EXPECT_EQ(info.length, fixtures::kScaleLength);
    EXPECT_EQ(MustParse(info.image).trackCount, 2);
    // The id alone is searched for, so the foreign chunk must be left out of the image and not
    // copied along.
    EXPECT_EQ(std::search(info.image.begin(), info.image.end(), junk.begin(), junk.begin() + 4), info.image.end());
}

TEST(SmfReader, RefusesWhatItCannotReadWithAClearError) {
    using Kind = SmfError::Kind;
    Bytes scale = fixtures::CMajorScale(0);
    Bytes twoTracksOneFound = fixtures::CMajorScale(1);
    // Byte 21 is the lowest byte of the track's size and is enough while the track is shorter than
    // 256 bytes. The header still announces 2 tracks.
    twoTracksOneFound.resize(14 + 8 + twoTracksOneFound[21]);  // the first track only (short)
    Bytes format3 = scale;
    // Bytes 8 and 9 hold the format, high byte first.
    format3[9] = 3;
    // 0x60 is a delta of 96 ticks, which is where the error text gets its tick.
    Bytes f4 = fixtures::Smf(0, 96, {TrackBuilder().NoteOn(0, 0, 60, 100).Raw({0x60, 0xF4}).Build()});
    Bytes noStatus = fixtures::Smf(0, 96, {TrackBuilder().Running(0, 60, 100).Build()});
    // Four bytes with the top bit set announce a fifth, one more than a delta may have.
    Bytes longVlq = fixtures::Smf(0, 96, {TrackBuilder().Raw({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 1}).Build()});
    Bytes rmiWithoutData = fixtures::RmiWrap(scale);
    // Chunk ids are compared with their case, so changing one letter hides the chunk while the
    // sizes around it stay right.
    const Bytes dataId = {'d', 'a', 't', 'a'};
    *std::search(rmiWithoutData.begin(), rmiWithoutData.end(), dataId.begin(), dataId.end()) = 'D';  // not "data"
    struct Case {
        const char* name;
        Bytes bytes;
        Kind kind;
        std::string text;
    } cases[] = {
        {"empty", {}, Kind::NotMidi, "not a MIDI file (the file is empty)"},
        {"text", fixtures::NotMidi(), Kind::NotMidi, "not a MIDI file"},
        {"cut in its track", fixtures::Truncated(), Kind::Truncated, "truncated track 1"},
        {"a track missing", twoTracksOneFound, Kind::Truncated,
         "truncated file: the header announces 2 tracks, 1 found"},
        {"format 3", format3, Kind::BadHeader, "unknown SMF format 3"},
        {"undefined 0xF4", f4, Kind::BadEvent, "unknown event 0xF4 in track 1 at tick 96"},
        {"data byte first", noStatus, Kind::BadEvent, "data byte 0x3C without a status in track 1 at tick 0"},
        {"5-byte delta", longVlq, Kind::BadEvent, "variable-length number longer than 4 bytes in track 1 at tick 0"},
        {"RMID without data", rmiWithoutData, Kind::NotMidi, "not a MIDI file (the RMID file holds no data chunk)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmfError error = MustRefuse(c.bytes);
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_EQ(error.text, c.text);
    }
}

TEST(SmfReader, FilesAreRecognisedByTheirBytes) {
    const ScratchFolder scratch;
    const std::string& dir = scratch.Path();
    // The three names mislead on purpose: music without an extension, music called .txt, and plain
    // text called .mid.
    std::string mid = dir + "/scale-no-extension";
    std::string rmi = dir + "/scale.txt";
    std::string text = dir + "/list.mid";
    ASSERT_TRUE(fixtures::WriteFile(mid, fixtures::CMajorScale(0)));
    ASSERT_TRUE(fixtures::WriteFile(rmi, fixtures::RmiWrap(fixtures::CMajorScale(0))));
    ASSERT_TRUE(fixtures::WriteFile(text, fixtures::NotMidi()));
    EXPECT_TRUE(LooksLikeMidi(mid));
    EXPECT_TRUE(LooksLikeMidi(rmi));
    EXPECT_FALSE(LooksLikeMidi(text));
    EXPECT_FALSE(LooksLikeMidi(dir + "/missing.mid"));

    SmfInfo info;
    SmfError error;
    EXPECT_TRUE(ReadSmf(rmi, info, error)) << error.text;
    EXPECT_EQ(info.length, fixtures::kScaleLength);
    EXPECT_FALSE(ReadSmf(dir + "/missing.mid", info, error));
    // A file that cannot be opened has its own kind, apart from NotMidi for one that was read and
    // rejected.
    EXPECT_EQ(error.kind, SmfError::Kind::Unreadable);
}

}  // namespace
}  // namespace midi
