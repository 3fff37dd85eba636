// Files other than MIDI convert as MIDI files do: their sound is recorded
// while they play, and a picture, when they have one, plays in the preview
// window meanwhile, as fast as the free-running card takes the sound.
#include <gtest/gtest.h>

#include "conversion/ConversionFixture.h"
#include "playback/ClipPlayer.h"
#include "support/base/WavFile.h"
#include "support/clips/TestClips.h"

namespace {

class ClipConversionTest : public ConversionFixture {};

TEST_F(ClipConversionTest, TheSoundOfAClipIsRecordedWhetherOrNotItHasAPicture) {
    const struct {
        const char* name;
        bool video;
    } cases[] = {{"clip.ogg", true}, {"sound.ogg", false}, {"sound.wav", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string clip = home.Home() + "/midi/" + c.name;
        clips::ClipShape shape;
        shape.seconds = 5.0;
        shape.video = c.video;
        const bool written = std::string(c.name).ends_with(".wav") ? clips::WriteWavClip(clip, shape.seconds)
                                                                   : clips::WriteOggClip(clip, shape);
        ASSERT_TRUE(written);
        const std::string stem = std::string(c.name).substr(0, std::string(c.name).find('.'));
        const std::string output = home.MusicFolder() + "/" + stem + ".wav";
        bool pictureShown = false;
        RunDialog([&](ConverterDialog& dlg) {
            Open(dlg, clip);
            ASSERT_NE(nullptr, g_pClipPlayer);
            win::testing::ClickCenter(Item(dlg, IDC_CONVERT));
            win::testing::PumpUntil([&] { return dlg.m_bConverting == 1; }, 2000);
            pictureShown = g_pClipPlayer->m_bVideoShown != FALSE;
            EXPECT_TRUE(WaitReady(dlg, 15000)) << "the end of the clip did not end the conversion";
            win::testing::RequestClose(dlg.GetSafeHwnd());
        });
        EXPECT_EQ(c.video, pictureShown);
        const WavFile wav = ReadWavFile(output);
        ASSERT_TRUE(wav.valid) << wav.problem;
        EXPECT_GE(wav.Seconds(), shape.seconds - 0.1);
        // The card runs free: the picture comes as fast as the sound, and the
        // end of both ends the recording.
        EXPECT_LE(wav.Seconds(), shape.seconds + 0.25) << "the recording waited for the picture";
        const std::vector<float> reference = clips::DecodeLeftChannel(clip);
        ASSERT_FALSE(reference.empty());
        EXPECT_GE(AlignedCorrelation(reference, LeftChannel(wav.samples), 64), 0.99);
    }
}

}  // namespace

namespace {

TEST_F(ClipConversionTest, AClipWhosePictureCannotBeDecodedIsRefusedAtOpenAndLeavesNothing) {
    const std::string clip = home.Home() + "/midi/clip.ogg";
    ASSERT_TRUE(clips::WriteOggClip(clip, clips::ClipShape{}));
    clips::HiddenDecoder missing("theoradec");
    RunDialog([&](ConverterDialog& dlg) {
        Open(dlg, clip);
        EXPECT_EQ(nullptr, g_pClipPlayer);
        EXPECT_EQ("SONOVELD", Text(dlg.GetSafeHwnd()));
        EXPECT_FALSE(IsWindowEnabled(Item(dlg, IDC_CONVERT)));
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    ASSERT_EQ(1u, session.boxes.size());
    EXPECT_EQ("Error", session.boxes[0].caption);
    EXPECT_EQ("Cannot open the file and get the total time. \nOr the file May be corrupt.", session.boxes[0].text);
}

}  // namespace
