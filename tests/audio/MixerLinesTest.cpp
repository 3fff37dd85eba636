// The virtual card's device, its lines, their defaults and their persistence.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "AudioTestSupport.h"
#include "support/base/FileBytes.h"
#include "platform/audio/VirtualSoundCard.h"

namespace {

using audio::VirtualSoundCard;

class MixerLines : public ::testing::Test {
protected:
    // Holds the folder and file where the card keeps its mixer. As a fixture member it is made
    // before the card of each test and made anew for the next test.
    audiotest::StateFolder m_state;
};

TEST_F(MixerLines, OneDeviceWithThreeLinesAndTheDefaultsOfAFreshCard) {
    VirtualSoundCard card;
    ASSERT_EQ(card.CaptureDeviceCount(), 1);
    EXPECT_EQ(card.DeviceName(0), "Virtual Sound Card");
    EXPECT_TRUE(card.IsPresent(0));

    struct Expected {
        const char* name;
        bool enabled;
    };
    const Expected lines[] = {{"Stereo Mix", false}, {"Microphone", true}, {"Line In", false}};
    ASSERT_EQ(card.LineCount(0), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(lines[i].name);
        EXPECT_EQ(card.LineName(0, i), lines[i].name);
        // Starting from the opposite value makes a getter that returns S_OK without writing its
        // result fail the test.
        bool enabled = !lines[i].enabled;
        double level = 0;
        EXPECT_EQ(card.GetLineEnabled(0, i, &enabled), S_OK);
        EXPECT_EQ(card.GetLineLevel(0, i, &level), S_OK);
        EXPECT_EQ(enabled, lines[i].enabled);
        EXPECT_EQ(level, 1.0);
    }
}

TEST_F(MixerLines, BadIndicesAndPointersAreRefused) {
    VirtualSoundCard card;
    bool enabled;
    double level;
    struct Case {
        int device, line;
    };
    // The only device is 0 and its lines are 0 to 2, so these are the nearest bad values on both
    // sides of each range.
    for (const Case c : {Case{1, 0}, Case{-1, 0}, Case{0, 3}, Case{0, -1}}) {
        SCOPED_TRACE(testing::Message() << c.device << "/" << c.line);
        EXPECT_EQ(card.GetLineEnabled(c.device, c.line, &enabled), E_INVALIDARG);
        EXPECT_EQ(card.SetLineEnabled(c.device, c.line, true), E_INVALIDARG);
        EXPECT_EQ(card.GetLineLevel(c.device, c.line, &level), E_INVALIDARG);
        EXPECT_EQ(card.SetLineLevel(c.device, c.line, 0.5), E_INVALIDARG);
        EXPECT_EQ(card.LineName(c.device, c.line), "");
    }
    EXPECT_EQ(card.GetLineEnabled(0, 0, nullptr), E_POINTER);
    EXPECT_EQ(card.GetLineLevel(0, 0, nullptr), E_POINTER);
    // A NaN is refused and not clamped: it compares false with both limits, so clamping would let
    // it through.
    EXPECT_EQ(card.SetLineLevel(0, 0, std::nan("")), E_INVALIDARG);
    EXPECT_EQ(card.DeviceName(1), "");
    EXPECT_FALSE(card.IsPresent(1));
    EXPECT_EQ(card.CreateCaptureSource(1), nullptr);
}

TEST_F(MixerLines, LevelsAreClamped) {
    VirtualSoundCard card;
    double level = -1;
    // A level outside 0 to 1 is no error for the caller: the call succeeds and the nearest limit
    // is stored.
    ASSERT_EQ(card.SetLineLevel(0, 1, 1.5), S_OK);
    card.GetLineLevel(0, 1, &level);
    EXPECT_EQ(level, 1.0);
    ASSERT_EQ(card.SetLineLevel(0, 1, -0.5), S_OK);
    card.GetLineLevel(0, 1, &level);
    EXPECT_EQ(level, 0.0);
}

TEST_F(MixerLines, ChangesOutliveTheCard) {
    {
        // The block ends this card before the next one is made, so the values below can only have
        // come through the state file.
        VirtualSoundCard card;
        card.SetLineEnabled(0, 0, true);
        card.SetLineEnabled(0, 1, false);
        card.SetLineLevel(0, 0, 0.3);  // not exact in binary: must read back the same
        card.SetLineLevel(0, 2, 0.005);
    }
    VirtualSoundCard card;
    bool enabled[3];
    double level[3];
    for (int i = 0; i < 3; ++i) {
        card.GetLineEnabled(0, i, &enabled[i]);
        card.GetLineLevel(0, i, &level[i]);
    }
    EXPECT_TRUE(enabled[0]);
    EXPECT_FALSE(enabled[1]);
    EXPECT_FALSE(enabled[2]);
    EXPECT_EQ(level[0], 0.3);
    EXPECT_EQ(level[1], 1.0);
    EXPECT_EQ(level[2], 0.005);
}

TEST_F(MixerLines, AnUnreadableStateFileGivesTheDefaultsWhereItFails) {
    struct Case {
        const char* text;
        bool stereoMixEnabled;
        double stereoMixLevel;
    };
    // Each key fails by itself: "enabled=yes" falls back to off while the level beside it is still
    // read as 0.25. "0.5junk" is refused whole, not read as 0.5. For 2.5 the result 1.0 is both
    // the default and the upper limit.
    const Case cases[] = {
        {"\x01\x02 not a state file \xff", false, 1.0},
        {"[Stereo Mix]\nenabled=yes\nlevel=0.25\n", false, 0.25},
        {"[Stereo Mix]\nenabled=1\nlevel=2.5\n", true, 1.0},
        {"[Stereo Mix]\nenabled=1\nlevel=0.5junk\n", true, 1.0},
        {"", false, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::filesystem::create_directories(m_state.Path() + "/tonecast");
        {
            // The block closes the stream, which writes the text out before the card reads the
            // file.
            std::ofstream out(m_state.StateFile(), std::ios::binary | std::ios::trunc);
            out << c.text;
        }
        VirtualSoundCard card;
        bool enabled = !c.stereoMixEnabled;
        double level = -1;
        card.GetLineEnabled(0, 0, &enabled);
        card.GetLineLevel(0, 0, &level);
        EXPECT_EQ(enabled, c.stereoMixEnabled);
        EXPECT_EQ(level, c.stereoMixLevel);
        // None of the texts mentions the microphone, so it must keep its default of on whatever is
        // wrong elsewhere in the file.
        bool micEnabled = false;
        card.GetLineEnabled(0, 1, &micEnabled);
        EXPECT_TRUE(micEnabled);
    }
}

TEST_F(MixerLines, AChangeEditsTheFileKeepingWhatTheUserWroteAndACorruptFileIsKeptAside) {
    std::filesystem::create_directories(m_state.Path() + "/tonecast");
    // The only value the change below touches is enabled=0. Around it stand things a plain rewrite
    // would drop: a comment line, a comment after a value, a key the test made up and a whole
    // section of the same kind.
    const std::string mine = "# my card\n[Card]\npace=real-time ; slow machine\n\n[Stereo Mix]\nenabled=0\nnote=mine\n"
                             "[Elsewhere]\nkey=value\n";
    // The temporary stream is destroyed at the end of the statement, so the file is complete
    // before the card is made.
    std::ofstream(m_state.StateFile(), std::ios::binary | std::ios::trunc) << mine;
    {
        VirtualSoundCard card;
        card.SetLineEnabled(0, 0, true);
    }
    const std::string edited = ReadBytes(m_state.StateFile());
    for (const char* kept : {"# my card", "pace=real-time ; slow machine", "note=mine", "[Elsewhere]", "key=value"})
        EXPECT_NE(std::string::npos, edited.find(kept)) << kept << " was lost:\n" << edited;
    EXPECT_NE(std::string::npos, edited.find("enabled=1")) << edited;

    // A file that does not read is kept beside the new one, not lost.
    const std::string corrupt = std::string("[Card]\npace=real-time\n\0\x01", 24);
    // The text is 22 characters followed by a zero byte and 0x01, hence the explicit length of 24;
    // without it the string would end at the zero byte and read as a good file.
    std::ofstream(m_state.StateFile(), std::ios::binary | std::ios::trunc) << corrupt;
    {
        VirtualSoundCard card;
        card.SetLineLevel(0, 0, 0.5);
    }
    // The copy must match byte for byte, zero byte included, so that the user can still recover
    // the old file by hand.
    EXPECT_EQ(corrupt, ReadBytes(m_state.StateFile() + ".corrupt"));
    EXPECT_NE(std::string::npos, ReadBytes(m_state.StateFile()).find("level=0.5")) << ReadBytes(m_state.StateFile());
}

}  // namespace
