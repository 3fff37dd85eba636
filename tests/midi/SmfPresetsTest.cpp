// The sounds a file selects, as the reader lists them for the renderer to
// load before the music plays.
#include <gtest/gtest.h>

#include "midi/MidiFixtures.h"
#include "platform/media/midi/SmfReader.h"

namespace midi {

// GoogleTest finds this by the namespace of its argument, so it has to stand in midi and not in
// the unnamed namespace below. The fields are widened to int because a stream prints a byte-sized
// integer as a character.
void PrintTo(const PresetSelection& s, std::ostream* out) {
    *out << "{channel " << int{s.channel} << ", bank " << int{s.bankMsb} << "/" << int{s.bankLsb} << ", program "
         << int{s.program} << "}";
}

namespace {

using fixtures::Bytes;
using fixtures::TrackBuilder;

// A bank select controller (CC0 or CC32) as a raw event with its delta.
Bytes Bank(uint32_t delta, int channel, int controller, int value) {
    // Raw takes the delta as part of the bytes, so it is written first. Bank(0, 2, 32, 1) gives 00
    // B2 20 01: delta 0, controller message on channel 2, controller 32, value 1. Values must stay
    // within 0 to 127, as a data byte has its top bit clear.
    Bytes bytes;
    fixtures::PutVlq(bytes, delta);
    bytes.insert(bytes.end(),
                 {static_cast<uint8_t>(0xB0 | channel), static_cast<uint8_t>(controller), static_cast<uint8_t>(value)});
    return bytes;
}

std::vector<PresetSelection> Selections(int format, const std::vector<Bytes>& tracks) {
    SmfInfo info;
    SmfError error;
    // A refused file fails the test here but does not stop it; the caller still gets whatever
    // presets info holds.
    EXPECT_TRUE(ParseSmf(fixtures::Smf(format, 480, tracks), info, error)) << error.text;
    return info.presets;
}

// expected is in ascending order of channel, bank MSB, bank LSB and program, not in playing order.
// The case that changes programs during the music plays 0/0/0, 8/1/48, 0/1/73 and 0/1/48, yet
// lists 8/1/48 last.
struct Case {
    const char* what;
    int format;
    std::vector<Bytes> tracks;
    std::vector<PresetSelection> expected;  // {channel, bank MSB, bank LSB, program}
};

TEST(SmfPresets, EverySelectionOfEveryChannelIsListedOnce) {
    // The General MIDI System On message without its leading F0 but with the closing F7.
    const Bytes gmOn = {0x7E, 0x7F, 0x09, 0x01, 0xF7};
    // Deltas add up within a track, and the merged cases depend on the sums. In the GM reset case
    // the reset comes at tick 960, while channel 10 starts notes at 0, 480 and 1440: the first two
    // play program 25 and the third program 0, so both are listed. In the case of the bank set in
    // another track, channel 6 plays its note at 960 and changes to program 50 only at 1920, so
    // its power-on program counts as well.
    const Case cases[] = {
        {"notes without a program change play the power-on program; channel 10 too",
         0,
         {TrackBuilder().NoteOn(0, 0, 60, 90).NoteOff(480, 0, 60).NoteOn(0, 9, 36, 90).NoteOff(240, 9, 36).Build()},
         {{0, 0, 0, 0}, {9, 0, 0, 0}}},
        {"a program change before the first note: only that program",
         0,
         {TrackBuilder().Program(0, 1, 40).NoteOn(0, 1, 60, 90).NoteOff(480, 1, 60).Build()},
         {{1, 0, 0, 40}}},
        {"programs changed during the music, each once; the bank held at each change (CC32 stays when CC0 changes)",
         0,
         {TrackBuilder()
              .NoteOn(0, 2, 60, 90)
              .NoteOff(480, 2, 60)
              .Raw(Bank(0, 2, 0, 8))
              .Raw(Bank(0, 2, 32, 1))
              .Program(0, 2, 48)
              .NoteOn(0, 2, 60, 90)
              .NoteOff(480, 2, 60)
              .Raw(Bank(0, 2, 0, 0))
              .Program(0, 2, 73)
              .NoteOn(0, 2, 60, 90)
              .NoteOff(480, 2, 60)
              .Program(0, 2, 48)
              .Build()},
         {{2, 0, 0, 0}, {2, 0, 1, 48}, {2, 0, 1, 73}, {2, 8, 1, 48}}},
        {"a bank select with no program change after it selects nothing",
         0,
         {TrackBuilder().Program(0, 3, 10).Raw(Bank(0, 3, 0, 5)).NoteOn(0, 3, 60, 90).NoteOff(480, 3, 60).Build()},
         {{3, 0, 0, 10}}},
        {"a note-on of velocity 0 is a note-off and sounds nothing",
         0,
         {TrackBuilder().NoteOn(0, 4, 60, 0).Program(480, 4, 20).NoteOn(0, 4, 60, 90).NoteOff(480, 4, 60).Build()},
         {{4, 0, 0, 20}}},
        {"format 1: the tracks are merged by time; a bank set in one track holds in another",
         1,
         {TrackBuilder().Raw(Bank(0, 5, 0, 2)).NoteOn(960, 6, 60, 90).NoteOff(480, 6, 60).Build(),
          TrackBuilder().Program(480, 5, 30).NoteOn(0, 5, 60, 90).NoteOff(480, 5, 60).Program(960, 6, 50).Build()},
         {{5, 2, 0, 30}, {6, 0, 0, 0}, {6, 0, 0, 50}}},
        {"format 1: at one tick the earlier track plays first",
         1,
         {TrackBuilder().NoteOn(0, 7, 60, 90).NoteOff(480, 7, 60).Build(), TrackBuilder().Program(0, 7, 11).Build()},
         {{7, 0, 0, 0}, {7, 0, 0, 11}}},
        {"format 2: the patterns follow each other, and a channel keeps its program into the next",
         2,
         {TrackBuilder().Program(0, 8, 19).NoteOn(0, 8, 60, 90).NoteOff(480, 8, 60).Build(),
          TrackBuilder().NoteOn(0, 8, 62, 90).NoteOff(480, 8, 62).Build()},
         {{8, 0, 0, 19}}},
        {"a GM reset puts every channel back on its power-on program, also for a later track's notes",
         1,
         {TrackBuilder().Sysex(960, gmOn).Build(), TrackBuilder()
                                                       .Program(0, 10, 25)
                                                       .NoteOn(0, 10, 60, 90)
                                                       .NoteOff(480, 10, 60)
                                                       .NoteOn(0, 10, 62, 90)
                                                       .NoteOff(480, 10, 62)
                                                       .NoteOn(480, 10, 64, 90)
                                                       .NoteOff(480, 10, 64)
                                                       .Build()},
         {{10, 0, 0, 0}, {10, 0, 0, 25}}},
        {"no notes and no program changes: nothing",
         0,
         {TrackBuilder().Tempo(0, 500'000).Text(480, "silence").Build()},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Comparing vectors checks order and repeats too: a selection listed twice fails just as a
        // missing one does.
        EXPECT_EQ(Selections(c.format, c.tracks), c.expected);
    }
}

TEST(SmfPresets, AFileThatSelectsEverythingIsListedNoFurtherThanTheBound) {
    // Every bank on every channel, three programs each: 6,144 selections.
    TrackBuilder track;
    // 16 channels times 128 banks times 3 programs. There is not a single note in the track, so
    // the program changes alone must fill the list.
    for (int channel = 0; channel < 16; ++channel) {
        for (int bank = 0; bank < 128; ++bank) {
            // The bank select comes before the programs because a bank counts only from the next
            // program change on.
            track.Raw(Bank(0, channel, 0, bank));
            for (int program = 0; program < 3; ++program) track.Program(0, channel, program);
        }
    }
    const std::vector<PresetSelection> selections = Selections(0, {track.Build()});
    // Going over the bound is no error: the file still parses, and the list stops at exactly this
    // size.
    EXPECT_EQ(selections.size(), kMaxPresetSelections);
    // Channel 0, bank 0, program 0 is both the first selection met and the lowest in order, so it
    // must head the list even when others are left out.
    EXPECT_EQ(selections.front(), (PresetSelection{0, 0, 0, 0}));
}

}  // namespace
}  // namespace midi
