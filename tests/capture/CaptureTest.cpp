/*
 * Drives the converter dialog against the virtual sound card and judges it from outside: by the
 * card's mixer, the settings store, the message boxes and the WAV files left behind. A test hands
 * RunDialog a function that works on the open dialog and, where the dialog would stay open,
 * requests its close; results needed later go into locals. A recording has a fixed order: build
 * the writer chain, run the graph, wait, stop it, remove the chain. With playback, the clip starts
 * only once the graph runs, and the result is compared with an offline render. The fixture resets
 * the line levels beforehand and compares COM object counts afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/AppFixture.h"
#include "midi/MidiFixtures.h"
#include "platform/audio/SoundCard.h"
#include "platform/audio/VirtualSoundCard.h"
#include "platform/com/Testing.h"
#include "platform/system/SettingsStore.h"
#include "platform/media/midi/MidiRender.h"
#include "platform/media/midi/SmfReader.h"
#include "platform/win/Controls.h"
#include "platform/win/Testing.h"
#include "playback/ClipPlayer.h"
#include "res/ResourceIds.h"
#include "support/base/WavFile.h"
#include "platform/audio/Testing.h"

namespace {

// These serve as mixer line numbers on device 0, as positions in the line list and as saved
// nCapturePinIndex values, so all three must keep the same order.
constexpr int kStereoMix = 0;
constexpr int kMicrophone = 1;
constexpr int kLineIn = 2;

// The call's result is dropped: false also comes back when the card leaves the flag unwritten.
bool LineEnabled(int line) {
    bool enabled = false;
    audio::OpenSoundCard().GetLineEnabled(0, line, &enabled);
    return enabled;
}

// The slider can only give levels from 0 to 1, so a read that writes nothing returns -1 and
// matches no expected level.
double LineLevel(int line) {
    double level = -1;
    audio::OpenSoundCard().GetLineLevel(0, line, &level);
    return level;
}

// The condition never holds, so the pump runs for the whole time instead of ending early.
void Wait(int ms) {
    win::testing::PumpUntil([] { return false; }, ms);
}

class CaptureTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        home.CreateMusicFolder();
        // The card's mixer outlives a run; every test starts from its defaults.
        for (int line : {kStereoMix, kMicrophone, kLineIn}) audio::OpenSoundCard().SetLineLevel(0, line, 1.0);
        // Counted after the base set-up and the first use of the card, so that objects these leave
        // alive do not look like leaks of the dialog.
        objectsBefore = com::testing::LiveObjectCount();
    }
    void TearDown() override {
        // Compared before the base class tears down, because the first count was taken after its
        // set-up.
        EXPECT_EQ(objectsBefore, com::testing::LiveObjectCount()) << "every COM object is released after the dialog";
        // Done after every test, though one alone unregisters the class: a test that ends early
        // must not leave it missing for the next.
        com::testing::RestoreClass(CLSID_WavDest);
        AppTest::TearDown();
    }

    // Records for `ms` into `path` as Convert and Stop will.
    HRESULT Record(ConverterDialog& dlg, const char* path, int ms) {
        // A failed build returns before the graph is run, and the caller sees the builder's own
        // code.
        const HRESULT hr = dlg.m_capture.BuildWriterChain(&dlg, path);
        if (FAILED(hr)) return hr;
        dlg.m_capture.m_pMC->Run();
        Wait(ms);
        // The graph is stopped before its writer filters are taken out, so they stay in place for
        // as long as it runs.
        dlg.m_capture.m_pMC->StopWhenReady();
        dlg.m_capture.RemoveWriterChain();
        return hr;
    }

    // Records the chosen line into `output` while `clip` plays to its end.
    void RecordWhilePlaying(ConverterDialog& dlg, const std::string& clip, const std::string& output) {
        // The path goes through the dialog's own fixed buffer; snprintf cuts one that is too long
        // and still terminates it. A failed ASSERT below leaves only this helper, so the caller's
        // function still goes on to request the close.
        std::snprintf(dlg.m_szMidiFile, sizeof dlg.m_szMidiFile, "%s", clip.c_str());
        ASSERT_TRUE(dlg.StartClipPlayer(dlg.m_szMidiFile));
        ASSERT_TRUE(SUCCEEDED(dlg.m_capture.BuildWriterChain(&dlg, output.c_str())));
        // Recording before playback keeps the clip's first notes. The silence this puts in front
        // is left to AlignedCorrelation.
        dlg.m_capture.m_pMC->Run();
        g_pClipPlayer->StartPlayback();
        // 15 seconds is a limit, not a fixed wait. EXPECT rather than ASSERT, so that after a
        // timeout the graph is still stopped and the chain removed.
        EXPECT_TRUE(win::testing::PumpUntil([] { return g_pClipPlayer->m_state == Stopped; }, 15000));
        // The graph records a little longer than the player plays, so sound still on its way
        // through the card is not cut off.
        Wait(300);
        dlg.m_capture.m_pMC->StopWhenReady();
        dlg.m_capture.RemoveWriterChain();
    }

    long objectsBefore = 0;
};

// How closely the recording follows an offline render of the same clip
// (silence gives 0).
double CorrelationWithRender(const std::string& clip, const std::string& recording) {
    const WavFile wav = ReadWavFile(recording);
    EXPECT_TRUE(wav.valid) << wav.problem;
    midi::SmfInfo info;
    midi::SmfError error;
    EXPECT_TRUE(midi::ReadSmf(clip, info, error)) << error.text;
    // Both sides are reduced to the left channel, so samples of one channel are compared with
    // samples of the same channel.
    const std::vector<float> reference = LeftChannel(midi::RenderOffline(info));
    const std::vector<float> recorded = LeftChannel(wav.samples);
    EXPECT_GE(recorded.size(), reference.size() / 2);
    // ASSERT cannot be used in a function that returns a value, so the conditions are tested again
    // here. The 0.0 fails the callers' limit of 0.99, and a fragment shorter than half the clip
    // cannot pass by matching a small part of it.
    if (!wav.valid || recorded.size() < reference.size() / 2) return 0.0;
    return AlignedCorrelation(reference, recorded, 64);
}

}  // namespace

TEST_F(CaptureTest, StartUpChoosesTheLoopBackLineAndSwitchesTheOthersOff) {
    // Differs from the fixture's 1.0, which would show as 200, so a slider at 50 proves that the
    // level was read from the card: 0.25 / 0.005 = 50.
    audio::OpenSoundCard().SetLineLevel(0, kStereoMix, 0.25);
    int slider = -1;
    RunDialog([&](ConverterDialog& dlg) {
        slider = static_cast<int>(SendDlgItemMessageA(dlg.GetSafeHwnd(), IDC_VOLUME, TBM_GETPOS, 0, 0));
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    EXPECT_TRUE(LineEnabled(kStereoMix));
    EXPECT_FALSE(LineEnabled(kMicrophone));
    EXPECT_FALSE(LineEnabled(kLineIn));
    EXPECT_EQ(50, slider) << "a level of 0.25 shows as 50";
    EXPECT_EQ(1, nSearchFlag);
    EXPECT_EQ(1, nSoundCaptureCount);
}

TEST_F(CaptureTest, EveryChangeOfTheSliderByMouseOrKeysSetsTheChosenLinesLevelAndTheCardKeepsIt) {
    // From 100 of 0..200, a page being a fifth of the range.
    const struct {
        const char* change;
        UINT key;  // 0: the thumb dragged to the channel's middle and released
        int position;
    } cases[] = {
        {"a drag of the thumb, released", 0, 100},
        {"Left", VK_LEFT, 99},
        {"Right", VK_RIGHT, 101},
        {"Page Up", VK_PRIOR, 60},
        {"Page Down", VK_NEXT, 140},
        {"Home", VK_HOME, 0},
        {"End", VK_END, 200},
    };
    RunDialog([&](ConverterDialog& dlg) {
        HWND h = dlg.GetSafeHwnd();
        HWND slider = GetDlgItem(h, IDC_VOLUME);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.change);
            // 0.35 would be position 70, where no case ends, so a level that the input failed to
            // change cannot pass.
            audio::OpenSoundCard().SetLineLevel(0, kStereoMix, 0.35);
            // The drag starts at 150 because it ends at 100 and has to move the thumb. The keys
            // start at 100, where a page of 200 / 5 = 40 leads to 60 or 140.
            SendMessageA(slider, TBM_SETPOS, TRUE, c.key == 0 ? 150 : 100);
            if (c.key == 0) {
                RECT thumb{}, channel{};
                SendMessageA(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
                SendMessageA(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
                POINT from{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
                // Takes from.y while both points are in the slider's coordinates; the mouse
                // helpers get the dialog window, so both are mapped only afterwards.
                POINT to{(channel.left + channel.right) / 2, from.y};
                MapWindowPoints(slider, h, &from, 1);
                MapWindowPoints(slider, h, &to, 1);
                win::testing::MouseDown(h, from.x, from.y);
                win::testing::MouseMove(h, to.x, to.y);
                win::testing::MouseUp(h, to.x, to.y);
            } else {
                SetFocus(slider);
                win::testing::PressKey(h, c.key);
            }
            win::testing::PumpIdle();
            const int position = static_cast<int>(SendMessageA(slider, TBM_GETPOS, 0, 0));
            if (c.key == 0) {
                // A drag lands on whole pixels, which need not fall exactly on a position, hence
                // the tolerance.
                EXPECT_NEAR(c.position, position, 2);
            } else {
                EXPECT_EQ(c.position, position);
            }
            // Computed from the position actually reached, so the drag's tolerance does not loosen
            // this check: a thumb at 101 must give 0.505.
            EXPECT_DOUBLE_EQ(position * 0.005, LineLevel(kStereoMix)) << "the level follows the slider";
        }
        win::testing::RequestClose(h);
    });
    // A card made afresh, as in the next run, reads the same mixer state.
    audio::VirtualSoundCard nextRun;
    double level = 0;
    nextRun.GetLineLevel(0, kStereoMix, &level);
    // Left by End, the last case: 200 * 0.005 = 1.0. Another case in last place would need another
    // value here.
    EXPECT_DOUBLE_EQ(1.0, level);
}

TEST_F(CaptureTest, ASavedLineOrDeviceTheCardDoesNotHaveGivesWayToTheLoopBackLine) {
    // The lines tried are too large, negative, the unsigned 32-bit form of -1, and 3, one past the
    // last line named above. In the last two the line itself exists and only the device is wrong.
    const char* saved[] = {
        "nSearchFlag=1\nnCapturePinIndex=99\n",
        "nSearchFlag=1\nnCapturePinIndex=-5\n",
        "nSearchFlag=1\nnCapturePinIndex=4294967295\n",
        "nSearchFlag=0\nnCapturePinIndex=3\n",
        // The saved line belonged to a device that is gone.
        "nSearchFlag=1\nnSoundCaptureIndex=3\nnCapturePinIndex=2\n",
        "nSearchFlag=1\nnSoundCaptureIndex=-1\nnCapturePinIndex=1\n",
    };
    for (const char* settings : saved) {
        // What the last run's wrong choice left in the card's mixer.
        audio::OpenSoundCard().SetLineEnabled(0, kStereoMix, false);
        audio::OpenSoundCard().SetLineEnabled(0, kMicrophone, true);
        home.WriteSettings(std::string("[Option]\n") + settings);
        // Both locals start with values the checks reject, so a dialog function that never ran
        // cannot pass.
        int selected = -1;
        bool lineListShown = true;
        RunDialog([&](ConverterDialog& dlg) {
            selected = static_cast<int>(dlg.GetDlgItem(IDC_LINE_LIST)->SendMessage(CB_GETCURSEL, 0, 0));
            lineListShown = dlg.GetDlgItem(IDC_LINE_LIST)->IsWindowVisible() != FALSE;
            win::testing::RequestClose(dlg.GetSafeHwnd());
        });
        EXPECT_EQ(kStereoMix, selected) << settings;
        EXPECT_FALSE(lineListShown) << "one device whose loop-back line is known: " << settings;
        EXPECT_TRUE(LineEnabled(kStereoMix)) << settings;
        EXPECT_FALSE(LineEnabled(kMicrophone)) << settings;
        EXPECT_FALSE(LineEnabled(kLineIn)) << settings;
        // Opened once the dialog has closed, so it reads what the dialog left behind. The default
        // of -1 makes a missing entry fail where 0 is expected.
        sys::SettingsStore store("Quillmoor", "tonecast");
        EXPECT_EQ(0, store.GetInt("Option", "nSoundCaptureIndex", -1)) << settings;
        EXPECT_EQ(kStereoMix, store.GetInt("Option", "nCapturePinIndex", -1)) << settings;
        EXPECT_EQ(1, store.GetInt("Option", "nSearchFlag", -1)) << settings;
    }
}

// Goes beyond the mixer state: the line that replaces the saved one must also carry the clip into
// the file.
TEST_F(CaptureTest, ASavedLineTheCardDoesNotHaveStillRecordsTheMusic) {
    home.WriteSettings("[Option]\nnSearchFlag=1\nnCapturePinIndex=4294967295\n");
    const std::string clip = home.Home() + "/scale.mid";
    ASSERT_TRUE(midi::fixtures::WriteFile(clip, midi::fixtures::CMajorScale(0)));
    const std::string output = home.Home() + "/scale.wav";
    RunDialog([&](ConverterDialog& dlg) {
        RecordWhilePlaying(dlg, clip, output);
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    EXPECT_GE(CorrelationWithRender(clip, output), 0.99);
}

TEST_F(CaptureTest, RecordingsWithNothingPlayingAreSilenceAndReuseTheCaptureFilter) {
    const std::string first = home.Home() + "/first.wav";
    RunDialog([&](ConverterDialog& dlg) {
        // Remembered to show that removing the writer chain leaves the capture filter alone: the
        // same pointer must still be there after two recordings.
        IBaseFilter* capture = dlg.m_capture.m_pCapture;
        ASSERT_NE(nullptr, capture);
        ASSERT_TRUE(SUCCEEDED(Record(dlg, first.c_str(), 700)));
        EXPECT_EQ(nullptr, dlg.m_capture.m_pWavDest);
        EXPECT_EQ(nullptr, dlg.m_capture.m_pFileWriter);
        // An empty output box records into the default file.
        ASSERT_TRUE(SUCCEEDED(Record(dlg, "", 300)));
        EXPECT_EQ(capture, dlg.m_capture.m_pCapture);
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    const WavFile wav = ReadWavFile(first);
    ASSERT_TRUE(wav.valid) << wav.problem;
    EXPECT_EQ(2, wav.channels);
    EXPECT_EQ(44100, wav.sampleRate);
    // The wait is not exact to the sample, so anything from 0.4 to 1.0 seconds passes.
    EXPECT_NEAR(0.7, wav.Seconds(), 0.3);
    // ASSERT stops at the first sample that is not zero; EXPECT could report one failure for each
    // sample.
    for (int16_t s : wav.samples) ASSERT_EQ(0, s) << "nothing played, so the loop-back line is silent";
    EXPECT_TRUE(ReadWavFile(home.Home() + "/tonecast.wav").valid);
}

TEST_F(CaptureTest, WithoutWavDestConvertSaysSoAndRecordsNothing) {
    // Must come before the chain is built, which is when the class is needed. TearDown registers
    // it again.
    com::testing::UnregisterClass(CLSID_WavDest);
    HRESULT hr = S_OK;
    RunDialog([&](ConverterDialog& dlg) {
        hr = dlg.m_capture.BuildWriterChain(&dlg, (home.Home() + "/none.wav").c_str());
        // Called after a failed build too, so it has to cope with a chain that was never
        // completed.
        dlg.m_capture.RemoveWriterChain();
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    EXPECT_EQ(E_NOINTERFACE, hr);
    ASSERT_EQ(1u, session.boxes.size());
    EXPECT_EQ("Error", session.boxes[0].caption);
    EXPECT_EQ("The program does not detect its file writer. Please install the program again!", session.boxes[0].text);
    // The missing class has to be noticed before the output file is created, or a stray file would
    // remain.
    EXPECT_FALSE(std::filesystem::exists(home.Home() + "/none.wav"));
}

// Runs with no settings written by the test, so the line comes from the normal search at start-up.
TEST_F(CaptureTest, TheLoopBackLineRecordsWhatThePlayerPlays) {
    const std::string clip = home.Home() + "/scale.mid";
    ASSERT_TRUE(midi::fixtures::WriteFile(clip, midi::fixtures::CMajorScale(0)));
    const std::string output = home.Home() + "/scale.wav";
    RunDialog([&](ConverterDialog& dlg) {
        RecordWhilePlaying(dlg, clip, output);
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    EXPECT_GE(CorrelationWithRender(clip, output), 0.99);
}

TEST_F(CaptureTest, NoCaptureDeviceEndsTheProgramWithItsMessage) {
    audio::testing::UnplugVirtualCard();
    // The function requests no close: the dialog has to end by itself. The card is plugged in
    // again before the first check, so a failed one cannot leave later tests without it.
    const int result = RunDialog([&](ConverterDialog&) {});
    audio::testing::ReplugVirtualCard();
    EXPECT_EQ(-1, result) << "the quit request ends the dialog";
    ASSERT_EQ(1u, session.boxes.size());
    EXPECT_EQ("No audio capture hardware!", session.boxes[0].caption);
    EXPECT_EQ(0u, session.boxes[0].text.find("There were no audio capture devices detected on this system.\r\n\r\n"));
    EXPECT_TRUE(session.boxes[0].type & MB_ICONERROR);
}
